#pragma once

#include <memory>
#include <string>

#include "engine/math/Curve.h"
#include "engine/math/Types.h"
#include "records/Levels.h"

namespace engine {
class FieldBinder;
class JsonView;
class Material;
}  // namespace engine

namespace game {

/// The designer's settings record: every gameplay constant. The defaults are those of a new record.
struct StaticData {
    bool RecordingMode = false;
    std::shared_ptr<game::Levels> Levels;
    std::string UI;  // the prefab the one UI object is made from
    float TimeToWinLevel = 1;
    float FlyToStartPointSpeed = 1;
    float FlyToNextStartPointSpeed = 1;
    engine::Curve FlyToStartPointCurve;
    float CurveValueToAttack = 0.6f;
    float FlyToAttackPointSpeed = 2;
    engine::Curve FlyToAttackPointCurve;
    float FlyToPreAttackPointSpeed = 2;
    engine::Curve FlyToPreAttackPointCurve;
    float PlayerRotationSpeed = 1;
    float PlayerRotateAroundSpeed = 4;
    float FlySinPower = 1;
    float FlySinSpeed = 4;
    float FlySideSpeedDown = 4;
    float FlySideSpeed = 10;
    engine::Vec3 AttackTargetOffset{0, 0, 0};
    float PuppetPinHitWeight = 0.4f;
    float PlayerAttackEnemyAnimatorSpeed = 1;
    float AttackWaitComboTime = 1.8f;
    float AttackWaitTime = 0.2f;
    float PreAttackWaitTime = 0.2f;
    bool EnableCombo = false;
    std::shared_ptr<engine::Material> EnemyDeadMaterial;
    float EnemyDelayForAttack = 3;
    float EnemyPreAttackWaitTime = 1;
    float DotAttack = 0.8f;
    float Dot2Attack = 0.25f;
    float PuppetHitForce = 500;
    float Damage = 1;
    float ReloadTime = 3;
    float UpSpeed = 3;
    float MaxAngle = 45;
    float MaxAttackAngle = 90;
    float AnimationSmoothSpeed = 0.4f;
    float AttackFXStartScale = 0.2f;
    float AttackFXScaleStep = 0.15f;
    float Stress = 100;
    float TraumaExponent = 1;
    float ShakeDelay = 1;
    engine::Vec3 MaximumAngularShake{5, 5, 5};
    engine::Vec3 MaximumTranslationShake{0.75f, 0.75f, 0.75f};
    float Force = 0;
    float Radius = 0;

    /// Reads a settings file; members left out keep their defaults, and a value that would break play
    /// (a flight that never ends, a negative reload) is a data error naming the field. "Levels" names a
    /// level list file beside the settings file ("levels" → levels.json); "UI" names the UI prefab.
    static StaticData Load(const std::string& path);
    static StaticData FromJson(const engine::JsonView& json);

    static void Fields(engine::FieldBinder& b);
};

}  // namespace game
