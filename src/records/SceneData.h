#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/data/FieldBinder.h"

namespace engine {
class Animator;
class Node;
class ParticleEffect;
class VirtualCamera;
}  // namespace engine

namespace game {

class EnemyActor;
class Player;

/// References to the objects of one level scene, set in the scene; never written during play.
struct SceneData {
    engine::Ref<game::Player> Player;
    float MinY = 0;  // limits of the orbit's height
    float MaxY = 0;
    std::vector<engine::Ref<EnemyActor>> Enemies;  // in the order they are fought
    engine::Ref<engine::Animator> AnimatorCamera;
    engine::Ref<engine::Node> CinetimaticCamera;
    engine::Ref<engine::Node> GameplayCamera;
    engine::Ref<engine::VirtualCamera> BeginVirtualCamera;  // carries the shakes
    engine::Ref<engine::ParticleEffect> AnimeFX;
};

}  // namespace game

namespace engine {

/// The scene record of the level driver: `{"Player": "Level/Player", "MinY": 1, "Enemies": [...], ...}`.
template <>
struct FieldCodec<game::SceneData> {
    static constexpr bool kDeferred = true;
    static void Read(game::SceneData& out, const JsonView& json, const FieldContext& context);
};

}  // namespace engine
