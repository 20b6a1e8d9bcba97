/*
 * Readies a strikeable spot for play, carries the physical side of a hit and runs the health bar.
 * Start has to run before AnimateBar, because it fills BarBlock from the bar's renderer and
 * AnimateBar then changes only "_Fill" in that block before handing it back. Fields binds the
 * scene data behind all this: members marked Required are used without a null test, while optional
 * ones such as LockView are tested first.
 */
#include "actors/Point.h"

#include <cmath>

#include "actors/BodyParts.h"
#include "actors/EnemyActor.h"
#include "ecs/World.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/data/FieldBinder.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/PuppetBodyField.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "records/Components.h"
#include "records/Helpers.h"

namespace game {

void Point::Start() {
    block = engine::PropertyBlock();
    BarBlock = engine::PropertyBlock();
    if (render) render->GetPropertyBlock(block);
    BarRender->GetPropertyBlock(BarBlock);
    ParticleTarget->SetActive(false);
    TargetSprite->SetActive(false);
    if (LockView) LockView->node().SetActive(true);
    View->SetActive(false);
    // The entity gets a reference back to this point, so code that holds only the entity can reach
    // the scene object.
    ecs::World& world = Helpers::OwnEntity(Entity, "attack point '" + node().Name() + "'");
    world.AddOrGet<PointRef>(Entity).value = engine::Ref<Point>(this);
}

void Point::Hit(engine::Vec3 force) {
    BodyTargetRigidbody->AddForce(force, engine::ForceMode::Impulse);
    if (DistortionObject && DistortionObject->node().ActiveSelf())
        DistortionObject->Hit(force, engine::Vec3(0));
    if (LockView && LockView->node().ActiveSelf()) {
        auto* cover = LockView->node().Get<engine::Renderer>();
        // A cover whose renderer is missing or disabled is left alone, even while its node is
        // active.
        if (cover && cover->enabled()) LockView->Fracture();
    }
}

void Point::AnimateBar(float from, float to) {
    // The routine runs on after this call returns, so it captures its own reference and its own
    // copy of `value`, which `mutable` lets it carry from frame to frame.
    engine::Ref<Point> self(this);
    float value = from;
    engine::App::Current().StartRoutine(*this, [self, value, to]() mutable {
        Point& point = *self;
        float step = 5 * engine::Time::DeltaTime();
        // The last step lands exactly on `to`, which the `!=` below relies on to finish. From 10
        // to 7 with 0.02 s frames the step is 0.1, so the bar takes about 30 frames. With `from`
        // equal to `to`, the fill is written once and the routine ends.
        value = std::abs(to - value) <= step ? to : value + (to > value ? step : -step);
        point.BarBlock.SetFloat("_Fill", value / point.MaxHealth);
        point.BarRender->SetPropertyBlock(point.BarBlock);
        return value != to;
    });
}

void Point::Fields(engine::FieldBinder& b) {
    // The health bar's fill and the tint divide by it.
    b.Field("MaxHealth", &Point::MaxHealth, engine::Limits::Above(0));
    // The limit above judges a value that was given; this check also catches a MaxHealth left at
    // its default of 0.
    b.Check<Point>("MaxHealth", [](const Point& point) {
        return point.MaxHealth > 0 ? ""
                                   : "expected " + engine::Limits::Above(0).Expected(false) + ", got none";
    });
    b.Field("Health", &Point::Health);
    b.Field("Target", &Point::Target).Required();
    b.Field("ParticleHit", &Point::ParticleHit);
    b.Field("ParticleDied", &Point::ParticleDied);
    b.Field("ParticleTarget", &Point::ParticleTarget).Required();
    b.Field("render", &Point::render);
    b.Field("Color", &Point::Color);
    b.Field("Root", &Point::Root);
    b.Field("TargetSprite", &Point::TargetSprite).Required();
    b.Field("BarRender", &Point::BarRender).Required();
    b.Field("DistortionObject", &Point::DistortionObject);
    engine::BodyField(b, "BodyTargetRigidbody", &Point::BodyTargetRigidbody);
    b.Field("LockView", &Point::LockView);
    b.Field("dotText", &Point::dotText).Required();
    b.Field("angleText", &Point::angleText).Required();
    b.Field("CutPart", &Point::CutPart).Required();
    b.Field("PointType", &Point::PointType, PointTypeNames());
    b.Field("View", &Point::View).Required();
    b.Field("SphereRenderers", &Point::SphereRenderers);
    b.Field("GoodColor", &Point::GoodColor);
    b.Field("BadColor", &Point::BadColor);
}

}  // namespace game
