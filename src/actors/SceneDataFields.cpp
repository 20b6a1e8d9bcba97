/*
 * Binds the members of the scene record to the names under which scene data sets them. The names
 * are plain strings, so renaming a member leaves existing data readable as long as its string
 * stays the same. No field here is marked Required.
 */
#include "records/SceneData.h"

#include "actors/EnemyActor.h"
#include "actors/Player.h"
#include "engine/animation/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/data/FieldBinder.h"
#include "engine/render/ParticleEffect.h"

namespace game {

// Beside the scene objects that the scene record refers to.
void SceneData::Fields(engine::FieldBinder& b) {
    b.Field("Player", &SceneData::Player);
    b.Field("MinY", &SceneData::MinY);
    b.Field("MaxY", &SceneData::MaxY);
    b.Field("Enemies", &SceneData::Enemies);
    b.Field("AnimatorCamera", &SceneData::AnimatorCamera);
    b.Field("CinetimaticCamera", &SceneData::CinetimaticCamera);
    b.Field("GameplayCamera", &SceneData::GameplayCamera);
    b.Field("BeginVirtualCamera", &SceneData::BeginVirtualCamera);
    b.Field("AnimeFX", &SceneData::AnimeFX);
}

}  // namespace game
