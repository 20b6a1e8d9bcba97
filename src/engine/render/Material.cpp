/*
 * Routes "_Color" to the `color` member and other keys to the property block, so the main colour
 * has one home.
 */
#include "engine/render/Material.h"

namespace engine {

namespace {
constexpr std::string_view kMainColor = "_Color";
}

void Material::SetColor(std::string_view key, Color value) {
    if (key == kMainColor)
        color = value;
    else
        properties.SetColor(key, value);
}

Color Material::GetColor(std::string_view key) const {
    return key == kMainColor ? color : properties.GetColor(key);
}

std::shared_ptr<Material> Material::Instance() const {
    // The property block is copied by value, so edits stay separate.
    auto copy = std::make_shared<Material>(*this);
    copy->name = name + " (Instance)";
    return copy;
}

}  // namespace engine
