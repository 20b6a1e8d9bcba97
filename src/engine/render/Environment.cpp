/*
 * Lists the designer's settings for sky, fog, sun, ambient and rim light, and refuses a sun
 * direction without length. While enabled, the environment is listed in Graphics.
 */
#include "engine/render/Environment.h"

#include "engine/data/FieldBinder.h"
#include "engine/render/Graphics.h"

namespace engine {

// Graphics::CurrentEnvironment takes the first active entry in enable order, so a second
// environment has no effect while an earlier one is still active.
void Environment::OnEnable() {
    graphics_.Join(*this);
}

void Environment::OnDisable() {
    graphics_.Leave(*this);
}

void Environment::Fields(FieldBinder& b) {
    b.Field("skyTop", &Environment::skyTop);
    b.Field("skyHorizon", &Environment::skyHorizon);
    b.Field("fogStart", &Environment::fogStart);
    b.Field("fogEnd", &Environment::fogEnd);
    b.Field("sunDirection", &Environment::sunDirection);
    b.Field("sunColor", &Environment::sunColor);
    b.Field("ambientSky", &Environment::ambientSky);
    b.Field("ambientGround", &Environment::ambientGround);
    b.Field("rimColor", &Environment::rimColor);
    b.Field("rimStrength", &Environment::rimStrength);
    b.Field("rimPower", &Environment::rimPower);
    b.Field("groundHeight", &Environment::groundHeight);
    // Normalised where it is used: a zero direction would light everything with NaN.
    b.Check<Environment>("sunDirection", [](const Environment& e) -> std::string {
        // Only the direction counts, so [0, -2, 0] passes, while a vector of length 1e-6 or less
        // is refused along with zero.
        if (glm::length(e.sunDirection) > 1e-6f) return "";
        return "expected a direction of some length, got [0, 0, 0]";
    });
}

}  // namespace engine
