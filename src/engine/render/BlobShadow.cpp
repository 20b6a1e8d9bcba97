/*
 * Works out how a blob shadow widens and fades with height, and keeps it listed in Graphics while
 * it is enabled.
 */
#include "engine/render/BlobShadow.h"

#include <algorithm>

#include "engine/data/FieldBinder.h"
#include "engine/render/Graphics.h"

namespace engine {

float BlobShadow::RadiusAt(float height) const {
    // The test avoids dividing by zero. With the defaults, height 6 gives a rise of 0.5 and a
    // radius of 0.6 × 1.3 = 0.78.
    const float rise = fadeHeight > 0 ? std::clamp(height / fadeHeight, 0.0f, 1.0f) : 0.0f;
    return radius * (1 + 0.6f * rise);
}

float BlobShadow::StrengthAt(float height) const {
    if (height < 0 || fadeHeight <= 0 || height >= fadeHeight) return 0;
    // With the defaults, height 6 gives 0.55 × 0.5 = 0.275.
    return std::clamp(strength, 0.0f, 1.0f) * (1 - height / fadeHeight);
}

void BlobShadow::OnEnable() {
    graphics_.Join(*this);
}

void BlobShadow::OnDisable() {
    graphics_.Leave(*this);
}

void BlobShadow::Fields(FieldBinder& b) {
    b.Field("radius", &BlobShadow::radius);
    b.Field("strength", &BlobShadow::strength);
    b.Field("fadeHeight", &BlobShadow::fadeHeight);
}

}  // namespace engine
