/*
 * Checks a level's scene and gathers its faults as text instead of stopping at the first.
 * CheckLevel makes one Checker and passes it down from the scene data to each enemy and on to each
 * of its points, and all of them add to the same list, which is handed out at the end. Null
 * enemies, start points and points are skipped before the deeper checks, because those dereference
 * what they are given.
 */
#include "game/LevelChecks.h"

#include <cmath>
#include <string_view>

#include "actors/EnemyActor.h"
#include "actors/Player.h"
#include "actors/Point.h"
#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/data/FieldBinder.h"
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

// Collects the faults of one scene file. The Required methods both record a fault and return
// whether the reference was there, so a caller may use or ignore the result.
class Checker {
  public:
    explicit Checker(std::string file) : file_(std::move(file)) {}

    void Fail(const engine::Node& object, std::string_view field, std::string_view expected,
              std::string_view got) {
        faults_.push_back(file_ + ": " + object.Path() + ": " + std::string(field) + ": expected " +
                          std::string(expected) + ", got " + std::string(got));
    }
    /// The references the behaviour's field list marks required, checked as loading checks them, for
    /// levels made in code as well as from data. False when one is missing.
    template <class B>
    bool RequiredFields(const B& behaviour) {
        bool whole = true;
        const engine::FieldBinder fields = engine::FieldBinder::Of<B>();
        for (const engine::FieldBinder::Entry& entry : fields.Entries()) {
            if (!entry.required) continue;
            // An empty text means the field is filled. Otherwise the text says what is missing,
            // and the branches below depend on its exact wording.
            const std::string missing = entry.presence(behaviour, entry.holes);
            if (missing.empty()) continue;
            whole = false;
            // In "entry 2 is empty" the number starts at index 6 and the next space is at index 7,
            // so substr(6, 1) gives "2" and a field named Points is reported as Points[2].
            if (missing.starts_with("entry "))  // "entry 2 is empty"
                Fail(behaviour.node(), entry.name + "[" + missing.substr(6, missing.find(' ', 6) - 6) + "]",
                     "a reference", "none");
            else if (missing == "the list is empty")
                Fail(behaviour.node(), entry.name, "at least one entry", "an empty list");
            else
                Fail(behaviour.node(), entry.name, "a reference", "none");
        }
        return whole;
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
        // The loop below finds nothing wrong with an empty list, so that case needs its own test.
        if (nonEmpty && list.empty()) {
            Fail(object, field, "at least one entry", "an empty list");
            return false;
        }
        bool whole = true;
        // Required stands to the left of && so that it runs for every entry. With the operands
        // swapped, the first missing entry would keep the later ones from being reported.
        for (size_t i = 0; i < list.size(); ++i)
            whole = Required(object, std::string(field) + "[" + std::to_string(i) + "]", list[i]) && whole;
        return whole;
    }
    // Moves the list out of the checker, so call it once, after the last check.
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
    // Written as a negated "less than" so that equal limits fail, and a NaN limit fails too.
    if (!(data.MinY < data.MaxY))
        check.Fail(object, "SceneData.MinY",
                   "a lower orbit limit below SceneData.MaxY (" + Number(data.MaxY) + ")", Number(data.MinY));
}

void CheckStartPoint(Checker& check, const EnemyActor& enemy) {
    const engine::Node& body = enemy.node();
    // In the enemy's own space its facing line is the +z axis, whichever way it is turned. A start
    // point at local x 0, z 3 passes with radius 3; x 0.5, z 3 is off the line; x 0, z 0.6 is on
    // the line but nearer than the minimum of 1.
    engine::Vec3 local = body.InverseTransformPoint(enemy.StartPoint->Position());
    // Local y is left out, so a start point high above the enemy gains no distance from its
    // height.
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
    check.RequiredFields(point);
    // Read as a body or a puppet bone's body, a property the field list cannot mark required.
    check.Required(object, "BodyTargetRigidbody", point.BodyTargetRigidbody);
    if (combos && !point.LockView) check.Fail(object, "LockView", "a cover (combo strikes shake it)", "none");
}

void CheckEnemy(Checker& check, const EnemyActor& enemy, bool combos) {
    const engine::Node& body = enemy.node();
    // A height of up to 0.001 above or below 0 still counts as standing on the ground.
    if (std::abs(body.Position().y) > kOnTheGround)
        check.Fail(body, "position", "an enemy standing at height 0",
                   "a height of " + Number(body.Position().y));
    check.RequiredFields(enemy);
    if (enemy.StartPoint) CheckStartPoint(check, enemy);
    for (const auto& point : enemy.Points)
        if (point) CheckPoint(check, *point, combos);
}

}  // namespace

std::vector<std::string> CheckLevel(const Game& game, const StaticData* settings) {
    // A game node that belongs to no scene lends its own name to the file path instead.
    const engine::Scene* scene = game.node().GetScene();
    // Named as every other data fault is: by the file the designer edits.
    Checker check(engine::SceneFiles::Path(scene ? scene->Name() : game.node().Name()));
    CheckSceneData(check, game);
    // Without settings, combos count as off and no covers are asked for.
    const bool combos = settings && settings->EnableCombo;
    // Empty entries were already reported by CheckSceneData, so they are passed over here.
    for (const auto& enemy : game.SceneData.Enemies)
        if (enemy) CheckEnemy(check, *enemy, combos);
    return check.Faults();
}

}  // namespace game
