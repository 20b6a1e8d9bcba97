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

/// "" when behaviours on `node` answer every event of `clip` (or of every clip of `controller`), else
/// "expected …, got …" naming the first event none answers: a load check, so that a misspelt event
/// is found when its scene loads rather than when the clip plays.
std::string UnansweredEvent(const Node& node, const AnimationClip* clip);
std::string UnansweredEvent(const Node& node, const AnimatorController* controller);

template <>
struct FieldCodec<std::shared_ptr<const AnimationClip>> {
    static constexpr bool kDeferred = false;
    static void Read(std::shared_ptr<const AnimationClip>& out, const JsonView& json, const FieldContext&) {
        out = ReadClip(json);
    }
};

}  // namespace engine
