#include "engine/tween/ShakePosition.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

Vec3 RandomDirection() {
    float z = Random::Value() * 2 - 1;
    float angle = Random::Value() * glm::two_pi<float>();
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

// The back-swing of the previous jolt, turned by up to `randomness` degrees about a random axis.
Vec3 NextDirection(Vec3 previous, float randomness) {
    Vec3 back = -previous;
    Vec3 axis = glm::cross(back, RandomDirection());
    if (glm::dot(axis, axis) < 1e-8f) return back;
    float angle = glm::radians((Random::Value() * 2 - 1) * randomness);
    return glm::normalize(glm::angleAxis(angle, glm::normalize(axis)) * back);
}

class ShakePositionTween : public Tween {
  public:
    ShakePositionTween(Node& node, float duration, std::vector<Vec3> offsets, bool snapping)
        : node_(node),
          start_(node.LocalPosition()),
          duration_(duration),
          offsets_(std::move(offsets)),
          snapping_(snapping) {}

    bool Step(float dt) override {
        Node* node = node_.Get();
        if (!node) return false;
        elapsed_ += dt;
        if (elapsed_ >= duration_) {
            node->SetLocalPosition(start_);
            return false;
        }
        // Straight segments from jolt to jolt, all of equal length; the last one returns to the start.
        float segment = duration_ / static_cast<float>(offsets_.size());
        size_t i = std::min(static_cast<size_t>(elapsed_ / segment), offsets_.size() - 1);
        float f = (elapsed_ - segment * static_cast<float>(i)) / segment;
        Vec3 from = i == 0 ? Vec3(0) : offsets_[i - 1];
        Vec3 p = start_ + glm::mix(from, offsets_[i], f);
        node->SetLocalPosition(snapping_ ? glm::round(p) : p);
        return true;
    }

    void Complete() override {
        if (Node* node = node_.Get()) node->SetLocalPosition(start_);
    }

  private:
    Ref<Node> node_;
    Vec3 start_;
    float duration_;
    float elapsed_ = 0;
    std::vector<Vec3> offsets_;  // jolts relative to the start; the last is zero
    bool snapping_;
};

}  // namespace

TweenHandle ShakePosition(Node& node, float duration, Vec3 strength, int vibrato, float randomness,
                          bool snapping, bool fadeOut) {
    Tweens& tweens = App::Current().Get<Tweens>();
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    if (!(duration > 0)) duration = 0;  // a negative or not-a-number duration ends at the first step
    // Bounded before the conversion: a huge duration or vibrato set in code costs kMaxJolts at most.
    const float wanted = static_cast<float>(vibrato) * duration;
    int jolts = wanted >= 2 ? static_cast<int>(std::min(wanted, static_cast<float>(kMaxJolts))) : 2;
    std::vector<Vec3> offsets;
    Vec3 direction = RandomDirection();
    for (int i = 0; i < jolts - 1; ++i) {
        float scale = fadeOut ? 1 - static_cast<float>(i) / static_cast<float>(jolts - 1) : 1;
        offsets.push_back(direction * strength * scale);
        direction = NextDirection(direction, randomness);
    }
    offsets.push_back(Vec3(0));
    return tweens.Add(std::make_shared<ShakePositionTween>(node, duration, std::move(offsets), snapping));
}

TweenHandle ShakePosition(Node& node, float duration, float strength, int vibrato, float randomness,
                          bool snapping, bool fadeOut) {
    return ShakePosition(node, duration, Vec3(strength), vibrato, randomness, snapping, fadeOut);
}

}  // namespace engine
