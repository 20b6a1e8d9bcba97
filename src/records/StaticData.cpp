#include "records/StaticData.h"

#include "engine/core/Scene.h"
#include "engine/data/DataDirectory.h"
#include "engine/render/MaterialField.h"
#include "records/StaticDataField.h"

#include <filesystem>
#include <utility>

namespace game {

namespace {

template <class V>
using Member = V StaticData::*;

// The plain members by their designer names; curves, the level list, the UI and materials follow.
const std::pair<const char*, Member<float>> kFloats[] = {
    {"TimeToWinLevel", &StaticData::TimeToWinLevel},
    {"FlyToStartPointSpeed", &StaticData::FlyToStartPointSpeed},
    {"FlyToNextStartPointSpeed", &StaticData::FlyToNextStartPointSpeed},
    {"CurveValueToAttack", &StaticData::CurveValueToAttack},
    {"FlyToAttackPointSpeed", &StaticData::FlyToAttackPointSpeed},
    {"FlyToPreAttackPointSpeed", &StaticData::FlyToPreAttackPointSpeed},
    {"PlayerRotationSpeed", &StaticData::PlayerRotationSpeed},
    {"PlayerRotateAroundSpeed", &StaticData::PlayerRotateAroundSpeed},
    {"FlySinPower", &StaticData::FlySinPower},
    {"FlySinSpeed", &StaticData::FlySinSpeed},
    {"FlySideSpeedDown", &StaticData::FlySideSpeedDown},
    {"FlySideSpeed", &StaticData::FlySideSpeed},
    {"PuppetPinHitWeight", &StaticData::PuppetPinHitWeight},
    {"PlayerAttackEnemyAnimatorSpeed", &StaticData::PlayerAttackEnemyAnimatorSpeed},
    {"AttackWaitComboTime", &StaticData::AttackWaitComboTime},
    {"AttackWaitTime", &StaticData::AttackWaitTime},
    {"PreAttackWaitTime", &StaticData::PreAttackWaitTime},
    {"EnemyDelayForAttack", &StaticData::EnemyDelayForAttack},
    {"EnemyPreAttackWaitTime", &StaticData::EnemyPreAttackWaitTime},
    {"DotAttack", &StaticData::DotAttack},
    {"Dot2Attack", &StaticData::Dot2Attack},
    {"PuppetHitForce", &StaticData::PuppetHitForce},
    {"Damage", &StaticData::Damage},
    {"ReloadTime", &StaticData::ReloadTime},
    {"UpSpeed", &StaticData::UpSpeed},
    {"MaxAngle", &StaticData::MaxAngle},
    {"MaxAttackAngle", &StaticData::MaxAttackAngle},
    {"AnimationSmoothSpeed", &StaticData::AnimationSmoothSpeed},
    {"AttackFXStartScale", &StaticData::AttackFXStartScale},
    {"AttackFXScaleStep", &StaticData::AttackFXScaleStep},
    {"Stress", &StaticData::Stress},
    {"TraumaExponent", &StaticData::TraumaExponent},
    {"ShakeDelay", &StaticData::ShakeDelay},
    {"Force", &StaticData::Force},
    {"Radius", &StaticData::Radius},
};
const std::pair<const char*, Member<bool>> kBools[] = {
    {"RecordingMode", &StaticData::RecordingMode},
    {"EnableCombo", &StaticData::EnableCombo},
};
const std::pair<const char*, Member<engine::Vec3>> kVectors[] = {
    {"AttackTargetOffset", &StaticData::AttackTargetOffset},
    {"MaximumAngularShake", &StaticData::MaximumAngularShake},
    {"MaximumTranslationShake", &StaticData::MaximumTranslationShake},
};
const std::pair<const char*, Member<engine::Curve>> kCurves[] = {
    {"FlyToStartPointCurve", &StaticData::FlyToStartPointCurve},
    {"FlyToAttackPointCurve", &StaticData::FlyToAttackPointCurve},
    {"FlyToPreAttackPointCurve", &StaticData::FlyToPreAttackPointCurve},
};

bool Known(std::string_view key) {
    for (auto& [name, m] : kFloats)
        if (key == name) return true;
    for (auto& [name, m] : kBools)
        if (key == name) return true;
    for (auto& [name, m] : kVectors)
        if (key == name) return true;
    for (auto& [name, m] : kCurves)
        if (key == name) return true;
    return key == "Levels" || key == "UI" || key == "EnemyDeadMaterial";
}

}  // namespace

StaticData StaticData::FromJson(const engine::JsonView& json, const std::string& directory) {
    if (!json.IsObject()) json.Fail("an object of settings");
    for (auto& [key, value] : json.Members())
        if (!Known(key)) value.Fail("a known setting (\"" + key + "\" is not one)");

    StaticData data;
    for (auto& [name, member] : kFloats) data.*member = json.Float(name, data.*member);
    for (auto& [name, member] : kBools) data.*member = json.Bool(name, data.*member);
    for (auto& [name, member] : kVectors)
        if (json.Has(name)) data.*member = json[name].AsVec3();
    for (auto& [name, member] : kCurves)
        if (json.Has(name)) data.*member = engine::Curve::FromJson(json[name]);
    if (json.Has("CurveValueToAttack") && (data.CurveValueToAttack < 0 || data.CurveValueToAttack > 1))
        json["CurveValueToAttack"].Fail("a number from 0 to 1");

    if (json.Has("Levels")) {
        engine::JsonView levels = json["Levels"];
        std::string name = levels.String();
        if (!engine::SceneManager::IsPlainName(name)) levels.Fail("the plain name of a level list file");
        data.Levels = std::make_shared<game::Levels>(
            game::Levels::Load((std::filesystem::path(directory) / (name + ".json")).string()));
    }
    if (json.Has("UI")) {
        engine::JsonView ui = json["UI"];
        data.UI = ui.String();
        if (!engine::SceneManager::IsPlainName(data.UI)) ui.Fail("the plain name of a prefab");
    }
    if (json.Has("EnemyDeadMaterial"))
        data.EnemyDeadMaterial = engine::ReadMaterial(json["EnemyDeadMaterial"]);
    return data;
}

StaticData StaticData::Load(const std::string& path) {
    engine::JsonDocument document = engine::JsonDocument::Load(path);
    return FromJson(document.Root(), std::filesystem::path(path).parent_path().string());
}

}  // namespace game

namespace engine {

void FieldCodec<std::shared_ptr<game::StaticData>>::Read(std::shared_ptr<game::StaticData>& out,
                                                         const JsonView& json, const FieldContext&) {
    std::string name = json.String();
    if (!SceneManager::IsPlainName(name)) json.Fail("the plain name of a settings file");
    out = std::make_shared<game::StaticData>(game::StaticData::Load(DataDirectory() + "/" + name + ".json"));
}

}  // namespace engine
