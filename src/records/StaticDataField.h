#pragma once

#include <memory>

#include "engine/data/FieldBinder.h"
#include "records/StaticData.h"

namespace engine {

/// A settings record by the plain name of its file in the data folder: `"StaticData": "settings"`.
template <>
struct FieldCodec<std::shared_ptr<game::StaticData>> {
    static constexpr bool kDeferred = false;
    static void Read(std::shared_ptr<game::StaticData>& out, const JsonView& json, const FieldContext&);
};

}  // namespace engine
