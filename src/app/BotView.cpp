/*
 * Builds the bot's picture of the game after a frame from the interface, the level's settings, the
 * scene nodes and the world's components. Look takes what needs only the interface first, and goes
 * on to the settings, the fighter and the enemy when a level is being played. States and timers
 * come from components, positions and facings from nodes, and the size of a volume from its
 * collider's shape. What is absent leaves its field at the header's default.
 */
#include "app/BotView.h"

#include <algorithm>

#include "actors/EnemyActor.h"
#include "actors/Player.h"
#include "actors/Point.h"
#include "app/PlayedLevel.h"
#include "ecs/World.h"
#include "enemies/HitCollider.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Rect.h"
#include "records/Components.h"
#include "records/RuntimeData.h"
#include "records/StaticData.h"
#include "screens/Screens.h"
#include "screens/UI.h"

namespace app {

namespace {

// How far a volume reaches from its centre, in world units: a bounding sphere.
float Reach(const engine::Collider& volume) {
    // Absolute, since a mirrored node has a negative scale. The largest axis keeps the sphere on
    // the large side: a scale of (1, -3, 2) grows by 3.
    const engine::Vec3 scale = glm::abs(volume.node().LossyScale());
    const float grow = std::max({scale.x, scale.y, scale.z});
    if (auto* sphere = dynamic_cast<const engine::SphereCollider*>(&volume)) return sphere->radius() * grow;
    // Half the diagonal reaches the corners: a box of 2 x 2 x 1 at scale 1 has a diagonal of 3 and
    // a reach of 1.5.
    if (auto* box = dynamic_cast<const engine::BoxCollider*>(&volume))
        return glm::length(box->size() * scale) * 0.5f;
    if (auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&volume))
        return std::max(capsule->height() * 0.5f, capsule->radius()) * grow;
    // A mesh reaches as far as its farthest point; one without points, or a collider of another
    // shape, counts as 0.
    float far = 0;
    if (auto* mesh = dynamic_cast<const engine::MeshCollider*>(&volume))
        for (const engine::Vec3& p : mesh->points()) far = std::max(far, glm::length(p * scale));
    return far;
}

std::optional<engine::Vec2> NextButton(game::UI& ui) {
    for (game::NextLevelScreen* screen : {static_cast<game::NextLevelScreen*>(ui.WinScreen.Get()),
                                          static_cast<game::NextLevelScreen*>(ui.LoseScreen.Get())}) {
        engine::Button* button = screen ? screen->NextLevelButton.Get() : nullptr;
        if (button && button->node().ActiveInHierarchy()) return button->rect().ScreenRect().Center();
    }
    return std::nullopt;
}

// The rule the markers show: a foot once no foot is lost, the head once at most two points are left.
bool MayStrike(const game::Point& point, const game::EnemyActor& enemy, const ecs::World& world) {
    switch (point.PointType) {
        case game::PointType::Foot:
            return !world.Has<game::FootCutFlag>(enemy.Entity);
        case game::PointType::LeftHand:
        case game::PointType::RightHand:
            return true;
        case game::PointType::Head:
            return enemy.Points.size() <= 2;
    }
    return false;
}

void LookAtFighter(const PlayedLevel& level, game::Player& player, SeenFighter& seen) {
    ecs::World& world = *level.world;
    const ecs::Entity e = level.FighterEntity();
    seen.attacking = world.Has<game::AttackFlag>(e);
    seen.pointChosen = world.Has<game::SetPointFlag>(e);
    seen.comboOpen = world.Has<game::ComboFlag>(e);
    seen.dead = world.Has<game::DeadFlag>(e);
    // Has is asked first so that AddOrGet finds the component there and the look adds nothing to
    // the world.
    if (world.Has<game::PolarCoordinates>(e)) seen.orbit = world.AddOrGet<game::PolarCoordinates>(e);
    seen.steerable = seen.orbit && world.Has<game::Controllabe>(e) && !world.Has<game::MoveFlag>(e) &&
                     !world.Has<game::MoveToStartPointFlag>(e) && !seen.dead;

    const engine::Node& root = player.node();
    seen.position = root.Position();
    seen.volumeCentre = seen.position;
    // The volume with the greatest reach stands for the whole fighter; without one the centre
    // stays at the root and the reach at 0.
    for (engine::Collider* volume : root.GetAll<engine::Collider>())
        if (Reach(*volume) > seen.reach) {
            seen.reach = Reach(*volume);
            seen.volumeCentre = root.TransformPoint(volume->center());
        }
    if (engine::Node* aim = player.AimPoint.Get()) {
        // Only the rotation is undone, so the offset stays in world units and can be turned to
        // another spot on the orbit.
        const engine::Quat toRoot = glm::inverse(root.Rotation());
        seen.aimOffset = toRoot * (aim->Position() - seen.position);
        seen.aimForward = toRoot * aim->Forward();
    }
}

void LookAtEnemy(const PlayedLevel& level, game::EnemyActor& actor, SeenEnemy& seen) {
    ecs::World& world = *level.world;
    const ecs::Entity e = actor.Entity;
    seen.actor = engine::Ref<game::EnemyActor>(actor);
    seen.engaged = world.Has<game::ReadyFlag>(e) && !world.Has<game::DeadFlag>(e);
    // An empty optional says there is no timer, which differs from a timer that stands at 0.
    if (world.Has<game::ReloadTime>(e)) seen.reloadLeft = world.AddOrGet<game::ReloadTime>(e).delayForAttack;
    seen.committed = world.Has<game::AttackEvent>(e);
    if (world.Has<game::Delay>(e)) seen.windUpLeft = world.AddOrGet<game::Delay>(e).time;

    for (const engine::Ref<game::Point>& ref : actor.Points) {
        game::Point* point = ref.Get();
        engine::Node* target = point ? point->Target.Get() : nullptr;
        // A point without a target has no position to aim at and is left out, yet MayStrike still
        // counts it, since it looks at the actor's own list.
        if (!target) continue;
        engine::Node* marker = point->View.Get();
        seen.points.push_back({ref, point->PointType == game::PointType::Head,
                               marker ? marker->ActiveInHierarchy() : MayStrike(*point, actor, world),
                               target->Position(), target->Forward()});
    }
    // Volumes that are switched off are listed too, with live false; a node with several colliders
    // gives one entry for each.
    for (game::HitCollider* deadly : actor.node().GetAllInChildren<game::HitCollider>(true))
        for (engine::Collider* volume : deadly->node().GetAll<engine::Collider>())
            seen.volumes.push_back({volume->node().TransformPoint(volume->center()), Reach(*volume),
                                    volume->IsActiveAndEnabled()});
}

}  // namespace

BotView BotView::Look() {
    BotView view;
    game::UI* ui = PlayedLevel::Ui();
    if (ui) {
        view.nextButton = NextButton(*ui);
        if (engine::Joystick* stick = ui->Joystick.Get()) view.stickRange = stick->handleRange;
    }
    const std::optional<PlayedLevel> level = PlayedLevel::Find();
    if (!level) return view;
    view.inLevel = true;
    view.state = level->runtime->GameState;
    view.dotAttack = level->settings->DotAttack;
    view.dot2Attack = level->settings->Dot2Attack;
    view.orbitSpeed = level->settings->FlySideSpeed;
    if (game::Player* player = level->Fighter()) LookAtFighter(*level, *player, view.fighter);
    game::EnemyActor* enemy = level->CurrentEnemy();
    // With the entity gone there are no components to read, so the enemy stays at its defaults.
    if (enemy && level->world->IsAlive(enemy->Entity)) LookAtEnemy(*level, *enemy, view.enemy);
    return view;
}

}  // namespace app
