/*
 * On a pointer press, casts a ray from the main camera through the pointer and pushes the rigid
 * body it hits, then plays the optional effect at the hit point.
 */
#include "enemies/PuppetHit.h"

#include <limits>

#include "engine/core/App.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/data/FieldBinder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"

namespace game {

void PuppetHit::Update() {
    if (!engine::Input::PointerPressed()) return;
    engine::Camera* camera = engine::Camera::Main();
    // Checked only after a press, so a scene with no main camera runs until the first one.
    if (!camera) throw engine::SceneError("the puppet pusher '" + node().Name() + "' needs a main camera");
    engine::Ray ray = camera->ScreenPointToRay(engine::Input::PointerPosition());
    engine::RaycastHit hit;
    if (!engine::App::Current().Get<engine::Physics>().Raycast(ray.origin, ray.direction,
                                                               std::numeric_limits<float>::infinity(),
                                                               engine::kDefaultRaycastLayers, hit))
        return;
    engine::Rigidbody* body = hit.collider->node().Get<engine::Rigidbody>();
    if (!body) return;  // a volume without a body of its own: nothing, not even the effect

    // The radial push spreads from the hit point and uses Radius. The straight one ignores Radius
    // and follows the camera's forward axis, not the ray, so a press near the screen's edge pushes
    // the same way as one at its centre.
    if (ExplosionForce)
        body->AddExplosionForce(Force, hit.point, Radius);
    else
        body->AddForce(camera->node().Forward() * Force, engine::ForceMode::Impulse);
    if (HitFX) {
        HitFX->node().SetPosition(hit.point);
        HitFX->Play();
    }
}

void PuppetHit::Fields(engine::FieldBinder& b) {
    b.Field("Force", &PuppetHit::Force);
    b.Field("ExplosionForce", &PuppetHit::ExplosionForce);
    b.Field("Radius", &PuppetHit::Radius);
    b.Field("HitFX", &PuppetHit::HitFX);
}

}  // namespace game
