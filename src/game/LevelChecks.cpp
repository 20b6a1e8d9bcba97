#include "game/LevelChecks.h"

#include <cmath>
#include <string_view>

#include "actors/EnemyActor.h"
#include "actors/Player.h"
#include "actors/Point.h"
#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/data/SceneFiles.h"
#include "game/Game.h"
#include "records/StaticData.h"

namespace game {

namespace {

// The orbit starts at the enemy's facing angle, so the start point must lie on that line; and its
// radius is the start point's distance from the enemy, which must leave room to fly around.
constexpr float kOnTheLine = 0.01f;
constexpr float kMinOrbitRadius = 1.0f;
constexpr float kOnTheGround = 0.001f;

std::string Number(float value) {
    return engine::FormatFixed(value, 2);
}

class Checker {
  public:
    explicit Checker(std::string file) : file_(std::move(file)) {}

    void Fail(const engine::Node& object, std::string_view field, std::string_view expected,
              std::string_view got) {
        faults_.push_back(file_ + ": " + object.Path() + ": " + std::string(field) + ": expected " +
                          std::string(expected) + ", got " + std::string(got));
    }
    template <class R>
    bool Required(const engine::Node& object, std::string_view field, const R& reference) {
        if (!reference) Fail(object, field, "a reference", "none");
        return static_cast<bool>(reference);
    }
    /// Every entry set; with `nonEmpty`, at least one.
    template <class R>
    bool RequiredList(const engine::Node& object, std::string_view field, const std::vector<R>& list,
                      bool nonEmpty = true) {
        if (nonEmpty && list.empty()) {
            Fail(object, field, "at least one entry", "an empty list");
            return false;
        }
        bool whole = true;
        for (size_t i = 0; i < list.size(); ++i)
            whole = Required(object, std::string(field) + "[" + std::to_string(i) + "]", list[i]) && whole;
        return whole;
    }
    std::vector<std::string> Faults() { return std::move(faults_); }

  private:
    std::string file_;
    std::vector<std::string> faults_;
};

void CheckSceneData(Checker& check, const Game& game) {
    const engine::Node& object = game.node();
    const SceneData& data = game.SceneData;
    check.Required(object, "SceneData.Player", data.Player);
    check.RequiredList(object, "SceneData.Enemies", data.Enemies);
    check.Required(object, "SceneData.AnimatorCamera", data.AnimatorCamera);
    check.Required(object, "SceneData.CinetimaticCamera", data.CinetimaticCamera);
    check.Required(object, "SceneData.GameplayCamera", data.GameplayCamera);
    check.Required(object, "SceneData.BeginVirtualCamera", data.BeginVirtualCamera);
    check.Required(object, "SceneData.AnimeFX", data.AnimeFX);
    if (!(data.MinY < data.MaxY))
        check.Fail(object, "SceneData.MinY",
                   "a lower orbit limit below SceneData.MaxY (" + Number(data.MaxY) + ")", Number(data.MinY));
}

void CheckStartPoint(Checker& check, const EnemyActor& enemy) {
    const engine::Node& body = enemy.node();
    engine::Vec3 local = body.InverseTransformPoint(enemy.StartPoint->Position());
    float radius = std::hypot(local.x, local.z);
    if (std::abs(local.x) > kOnTheLine || local.z <= 0)
        check.Fail(body, "StartPoint",
                   "a start point in front of the enemy, on its facing line (its local +z axis)",
                   "one at local x " + Number(local.x) + ", z " + Number(local.z));
    else if (radius < kMinOrbitRadius)
        check.Fail(body, "StartPoint",
                   "a start point at least " + Number(kMinOrbitRadius) + " from the enemy's centre",
                   Number(radius));
}

void CheckPoint(Checker& check, const Point& point, bool combos) {
    const engine::Node& object = point.node();
    check.Required(object, "Target", point.Target);
    check.Required(object, "ParticleTarget", point.ParticleTarget);
    check.Required(object, "TargetSprite", point.TargetSprite);
    check.Required(object, "BarRender", point.BarRender);
    check.Required(object, "BodyTargetRigidbody", point.BodyTargetRigidbody);
    check.Required(object, "dotText", point.dotText);
    check.Required(object, "angleText", point.angleText);
    check.Required(object, "CutPart", point.CutPart);
    check.Required(object, "View", point.View);
    if (combos && !point.LockView) check.Fail(object, "LockView", "a cover (combo strikes shake it)", "none");
}

void CheckEnemy(Checker& check, const EnemyActor& enemy, bool combos) {
    const engine::Node& body = enemy.node();
    if (std::abs(body.Position().y) > kOnTheGround)
        check.Fail(body, "position", "an enemy standing at height 0",
                   "a height of " + Number(body.Position().y));
    check.Required(body, "Animator", enemy.Animator);
    check.Required(body, "Puppet", enemy.Puppet);
    check.Required(body, "MidPoint", enemy.MidPoint);
    check.Required(body, "HitTargetCollider", enemy.HitTargetCollider);
    check.Required(body, "PreAttackFX", enemy.PreAttackFX);
    if (check.Required(body, "StartPoint", enemy.StartPoint)) CheckStartPoint(check, enemy);
    // An enemy without points cannot be struck, but it is a level a designer may try out.
    if (check.RequiredList(body, "Points", enemy.Points, false))
        for (const auto& point : enemy.Points) CheckPoint(check, *point, combos);
}

}  // namespace

std::vector<std::string> CheckLevel(const Game& game, const StaticData* settings) {
    const engine::Scene* scene = game.node().GetScene();
    // Named as every other data fault is: by the file the designer edits.
    Checker check(engine::SceneFiles::Path(scene ? scene->Name() : game.node().Name()));
    CheckSceneData(check, game);
    const bool combos = settings && settings->EnableCombo;
    for (const auto& enemy : game.SceneData.Enemies)
        if (enemy) CheckEnemy(check, *enemy, combos);
    return check.Faults();
}

}  // namespace game
