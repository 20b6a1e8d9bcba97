#pragma once

#include <string>

#include "engine/data/FieldBinder.h"
#include "engine/render/Material.h"

namespace engine {

/// A material from data: `{"shader": "Standard", "color": [r, g, b, a], "renderQueue": 2000,
/// "floats": {"_Fill": 1}, "colors": {"_Emission": [1, 0, 0]}}` (all optional), or the plain name of a
/// file data/materials/<name>.json holding such an object.
MaterialPtr ReadMaterial(const JsonView& json);

template <>
struct FieldCodec<MaterialPtr> {
    static constexpr bool kDeferred = false;
    static void Read(MaterialPtr& out, const JsonView& json, const FieldContext&) {
        out = ReadMaterial(json);
    }
};

}  // namespace engine
