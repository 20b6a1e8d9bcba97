/*
 * Reads a scene's references and orbit limits from a JSON object. Unknown keys are looked for
 * first; then the members are read into a local value that replaces the output only at the end, so
 * an exception on the way leaves the output as it was.
 */
#include "records/SceneData.h"

#include "enemies/EnemyActor.h"
#include "engine/animation/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/ParticleEffect.h"
#include "player/Player.h"

namespace engine {

namespace {
// An absent key is no error here: the member keeps its default.
template <class V>
void ReadMember(V& out, const JsonView& json, std::string_view key, const FieldContext& context) {
    if (json.Has(key)) FieldCodec<V>::Read(out, json[key], context);
}
}  // namespace

void FieldCodec<game::SceneData>::Read(game::SceneData& out, const JsonView& json,
                                       const FieldContext& context) {
    // Keep this list in step with the reads below: a key missing here is refused, and one missing
    // there is accepted but ignored.
    static constexpr std::string_view kKeys[] = {"Player",         "MinY",
                                                 "MaxY",           "Enemies",
                                                 "AnimatorCamera", "CinetimaticCamera",
                                                 "GameplayCamera", "BeginVirtualCamera",
                                                 "AnimeFX"};
    if (!json.IsObject()) json.Fail("an object of scene references");
    // Catches misspelt keys, which ReadMember would pass over as absent. The comparison is
    // case-sensitive, so "minY" is refused.
    for (auto& [key, value] : json.Members())
        if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys))
            value.Fail(
                "a scene reference (Player, MinY, MaxY, Enemies, AnimatorCamera, CinetimaticCamera, "
                "GameplayCamera, BeginVirtualCamera, AnimeFX)");
    game::SceneData read;
    ReadMember(read.Player, json, "Player", context);
    ReadMember(read.MinY, json, "MinY", context);
    ReadMember(read.MaxY, json, "MaxY", context);
    ReadMember(read.Enemies, json, "Enemies", context);
    ReadMember(read.AnimatorCamera, json, "AnimatorCamera", context);
    ReadMember(read.CinetimaticCamera, json, "CinetimaticCamera", context);
    ReadMember(read.GameplayCamera, json, "GameplayCamera", context);
    ReadMember(read.BeginVirtualCamera, json, "BeginVirtualCamera", context);
    ReadMember(read.AnimeFX, json, "AnimeFX", context);
    out = std::move(read);
}

}  // namespace engine
