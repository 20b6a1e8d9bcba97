/*
 * Turns a death event on the player's entity into a limp body, effects and a loss event. The death
 * event is removed in the same pass, so it is handled once, while DeadFlag is left on the entity.
 */
#include "game/PlayerDeadSystem.h"

#include "actors/Player.h"
#include "actors/Ragdoll.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Node.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleEffect.h"

namespace game {

void PlayerDeadSystem::Run() {
    for (auto [entity, ref, dead] : *_filter) {
        Player& player = *ref.value;
        player.Ragdoll->Enable();
        player.SwordLeft->SetParent(nullptr, true);  // the swords fall on their own
        player.SwordRight->SetParent(nullptr, true);
        for (auto& fx : player.DeadFX) fx->Play();
        // The camera looks at the ragdoll's first body, not at the player's own node.
        _sceneData->BeginVirtualCamera->LookAt =
            engine::Ref<engine::Node>(engine::At(player.Ragdoll->Rigidbodies, 0)->node());

        _world->AddOrGet<DeadFlag>(entity);
        _world->AddOrGet<LoseEvent>(entity);
        _world->Del<DeadEvent>(entity);
        // Either component may be absent at death, hence the test before each removal.
        if (_world->Has<Direction>(entity)) _world->Del<Direction>(entity);
        if (_world->Has<PolarCoordinates>(entity)) _world->Del<PolarCoordinates>(entity);
    }
}

}  // namespace game
