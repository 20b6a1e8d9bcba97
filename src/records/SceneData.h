#pragma once

#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Animator;
class FieldBinder;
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

    /// In a scene file: `{"Player": "Level/Player", "MinY": 1, "Enemies": [...], ...}`.
    static void Fields(engine::FieldBinder& b);
};

}  // namespace game
