#pragma once

#include <memory>

#include "engine/data/FieldBinder.h"
#include "engine/render/Mesh.h"

namespace engine {

/// A mesh from data, made by one of the Mesh builders: `{"box": [x, y, z]}`, `{"sphere": r}`,
/// `{"capsule": [r, h]}` (h at least 2r) or `{"quad": [w, h]}`, sizes in world units and above 0;
/// null is no mesh. Anything else throws DataError naming file and pointer.
std::shared_ptr<Mesh> ReadMesh(const JsonView& json);

template <>
struct FieldCodec<std::shared_ptr<Mesh>> {
    static constexpr bool kDeferred = false;
    static void Read(std::shared_ptr<Mesh>& out, const JsonView& json, const FieldContext&) {
        out = ReadMesh(json);
    }
};

}  // namespace engine
