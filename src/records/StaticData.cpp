/*
 * Turns a JSON settings file into a StaticData record and checks it on the way. Load parses the
 * file and hands its root to FromJson, which rejects unknown names first and then lets the binder
 * fill a default-made record through the table in Fields. Two settings go through readers of their
 * own: one loads a second file, the other checks a name. The codec at the end lets a field of
 * another record name a settings file, and so leads back into Load.
 */
#include "records/StaticData.h"

#include <filesystem>

#include "engine/core/Scene.h"
#include "engine/data/DataDirectory.h"
#include "engine/data/FieldBinder.h"
#include "engine/render/MaterialField.h"
#include "records/StaticDataField.h"

namespace game {

namespace {

using engine::Limits;

// The level list by the plain name of its file beside the settings file.
void ReadLevels(StaticData& data, const engine::JsonView& json, const engine::FieldContext&) {
    // The name is checked before it becomes part of a path, so the setting picks a file by name
    // and not by path.
    std::string name = json.String();
    if (!engine::SceneManager::IsPlainName(name)) json.Fail("the plain name of a level list file");
    // The directory comes from the file being read, not from DataDirectory(): "levels" in
    // a/b/settings.json loads a/b/levels.json.
    std::filesystem::path directory = std::filesystem::path(json.File()).parent_path();
    data.Levels = std::make_shared<game::Levels>(game::Levels::Load((directory / (name + ".json")).string()));
}

// Checks the form of the name and stores it; whether such a prefab exists is not looked up here.
void ReadUi(StaticData& data, const engine::JsonView& json, const engine::FieldContext&) {
    data.UI = json.String();
    if (!engine::SceneManager::IsPlainName(data.UI)) json.Fail("the plain name of a prefab");
}

}  // namespace

// One row per setting: its JSON name, its member and, where given, the accepted range. FromJson
// tells known names from unknown ones by the same table, so a member without a row cannot be set
// from a file.
void StaticData::Fields(engine::FieldBinder& b) {
    // A flight's speed is progress per second: at 0 it never arrives. Rates are smoothing rates per second.
    const Limits flight = Limits::Above(0);
    const Limits rate = Limits::AtLeast(0);
    const Limits seconds = Limits::AtLeast(0);
    const Limits fraction = Limits::Between(0, 1);
    // The range of a dot product of two unit vectors: 1 for the same direction, 0 at a right
    // angle, -1 for opposite ones. The default 0.8 is an angle of about 37 degrees, 0.25 one of
    // about 76.
    const Limits alignment = Limits::Between(-1, 1);

    b.Field("RecordingMode", &StaticData::RecordingMode);
    // A Property row hands the JSON to a reader function, here because a name has to become a
    // loaded list. Without this setting Levels stays null.
    b.Property<StaticData>("Levels", ReadLevels);
    b.Property<StaticData>("UI", ReadUi);
    b.Field("TimeToWinLevel", &StaticData::TimeToWinLevel);
    b.Field("FlyToStartPointSpeed", &StaticData::FlyToStartPointSpeed, flight);
    b.Field("FlyToNextStartPointSpeed", &StaticData::FlyToNextStartPointSpeed, flight);
    b.Field("FlyToStartPointCurve", &StaticData::FlyToStartPointCurve);
    b.Field("CurveValueToAttack", &StaticData::CurveValueToAttack, fraction);
    b.Field("FlyToAttackPointSpeed", &StaticData::FlyToAttackPointSpeed, flight);
    b.Field("FlyToAttackPointCurve", &StaticData::FlyToAttackPointCurve);
    b.Field("FlyToPreAttackPointSpeed", &StaticData::FlyToPreAttackPointSpeed, flight);
    b.Field("FlyToPreAttackPointCurve", &StaticData::FlyToPreAttackPointCurve);
    b.Field("PlayerRotationSpeed", &StaticData::PlayerRotationSpeed, rate);
    b.Field("PlayerRotateAroundSpeed", &StaticData::PlayerRotateAroundSpeed, rate);
    b.Field("FlySinPower", &StaticData::FlySinPower);
    b.Field("FlySinSpeed", &StaticData::FlySinSpeed);
    b.Field("FlySideSpeedDown", &StaticData::FlySideSpeedDown, rate);
    b.Field("FlySideSpeed", &StaticData::FlySideSpeed, rate);
    b.Field("AttackTargetOffset", &StaticData::AttackTargetOffset);
    b.Field("PuppetPinHitWeight", &StaticData::PuppetPinHitWeight, fraction);
    b.Field("PlayerAttackEnemyAnimatorSpeed", &StaticData::PlayerAttackEnemyAnimatorSpeed, rate);
    b.Field("AttackWaitComboTime", &StaticData::AttackWaitComboTime);
    b.Field("AttackWaitTime", &StaticData::AttackWaitTime);
    b.Field("PreAttackWaitTime", &StaticData::PreAttackWaitTime, seconds);
    b.Field("EnableCombo", &StaticData::EnableCombo);
    b.Field("EnemyDeadMaterial", &StaticData::EnemyDeadMaterial);
    b.Field("EnemyDelayForAttack", &StaticData::EnemyDelayForAttack, seconds);
    b.Field("EnemyPreAttackWaitTime", &StaticData::EnemyPreAttackWaitTime, seconds);
    b.Field("DotAttack", &StaticData::DotAttack, alignment);
    b.Field("Dot2Attack", &StaticData::Dot2Attack, alignment);
    b.Field("PuppetHitForce", &StaticData::PuppetHitForce, Limits::AtLeast(0));
    // No point could ever be struck down without damage.
    b.Field("Damage", &StaticData::Damage, Limits::Above(0));
    b.Field("ReloadTime", &StaticData::ReloadTime, seconds);
    b.Field("UpSpeed", &StaticData::UpSpeed);
    b.Field("MaxAngle", &StaticData::MaxAngle);
    b.Field("MaxAttackAngle", &StaticData::MaxAttackAngle);
    b.Field("AnimationSmoothSpeed", &StaticData::AnimationSmoothSpeed, rate);
    b.Field("AttackFXStartScale", &StaticData::AttackFXStartScale, Limits::AtLeast(0));
    b.Field("AttackFXScaleStep", &StaticData::AttackFXScaleStep);
    b.Field("Stress", &StaticData::Stress, Limits::AtLeast(0));
    b.Field("TraumaExponent", &StaticData::TraumaExponent);
    b.Field("ShakeDelay", &StaticData::ShakeDelay, seconds);
    b.Field("MaximumAngularShake", &StaticData::MaximumAngularShake);
    b.Field("MaximumTranslationShake", &StaticData::MaximumTranslationShake);
    b.Field("Force", &StaticData::Force);
    b.Field("Radius", &StaticData::Radius);
}

StaticData StaticData::FromJson(const engine::JsonView& json) {
    if (!json.IsObject()) json.Fail("an object of settings");
    const engine::FieldBinder fields = engine::FieldBinder::Of<StaticData>();
    // Names are checked before values are read, so a misspelt setting is an error and does not
    // quietly leave a default in place.
    for (auto& [key, value] : json.Members())
        if (!fields.Find(key)) value.Fail("a known setting (\"" + key + "\" is not one)");
    StaticData data;
    fields.ReadRecord(&data, json, {}, "StaticData");
    return data;
}

StaticData StaticData::Load(const std::string& path) {
    // The parsed document lives at least until the end of this expression, which covers the whole
    // of FromJson.
    return FromJson(engine::JsonDocument::Load(path).Root());
}

}  // namespace game

namespace engine {

void FieldCodec<std::shared_ptr<game::StaticData>>::Read(std::shared_ptr<game::StaticData>& out,
                                                         const JsonView& json, const FieldContext&) {
    std::string name = json.String();
    if (!SceneManager::IsPlainName(name)) json.Fail("the plain name of a settings file");
    // A new record is made for each field read, so two fields naming the same file do not share
    // one.
    out = std::make_shared<game::StaticData>(game::StaticData::Load(DataDirectory() + "/" + name + ".json"));
}

}  // namespace engine
