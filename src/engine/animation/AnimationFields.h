#pragma once

#include <memory>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/data/FieldBinder.h"

namespace engine {

/// A controller by the plain name of its file, data/animations/<name>.json; null is none. A bad name
/// or a missing file throws DataError at `json`; a bad controller file names that file.
std::shared_ptr<const AnimatorController> ReadController(const JsonView& json);

/// A clip: inline (`{"length": 1, "loop": true, "tracks": [...], "events": [...]}`, the clip format of
/// controller files), or the plain name of a clip file data/animations/<name>.json whose root is one
/// clip; null is none.
std::shared_ptr<const AnimationClip> ReadClip(const JsonView& json);

template <>
struct FieldCodec<std::shared_ptr<const AnimationClip>> {
    static constexpr bool kDeferred = false;
    static void Read(std::shared_ptr<const AnimationClip>& out, const JsonView& json, const FieldContext&) {
        out = ReadClip(json);
    }
};

}  // namespace engine
