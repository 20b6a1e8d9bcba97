#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/math/Color.h"
#include "engine/math/Types.h"

namespace engine {

/// Named shader values that one renderer draws with on top of its materials ("_Color", "_Fill"), so that
/// renderers sharing a material can differ. A plain value: copies are independent.
class PropertyBlock {
  public:
    using Value = std::variant<float, Color, Vec4>;

    void SetFloat(std::string_view name, float value) { Set(name, value); }
    void SetColor(std::string_view name, Color value) { Set(name, value); }
    void SetVector(std::string_view name, Vec4 value) { Set(name, value); }

    /// The value under `name`, or `fallback` when there is none or it holds another kind.
    float GetFloat(std::string_view name, float fallback = 0) const { return Get(name, fallback); }
    Color GetColor(std::string_view name, Color fallback = Color::White()) const {
        return Get(name, fallback);
    }
    Vec4 GetVector(std::string_view name, Vec4 fallback = Vec4(0)) const { return Get(name, fallback); }

    bool Has(std::string_view name) const { return values_.find(name) != values_.end(); }
    bool Empty() const { return values_.empty(); }
    void Clear() { values_.clear(); }
    const std::map<std::string, Value, std::less<>>& Values() const { return values_; }

    friend bool operator==(const PropertyBlock&, const PropertyBlock&) = default;

  private:
    template <class V>
    void Set(std::string_view name, V value) {
        auto it = values_.find(name);
        if (it == values_.end())
            values_.emplace(std::string(name), value);
        else
            it->second = value;
    }
    template <class V>
    V Get(std::string_view name, V fallback) const {
        auto it = values_.find(name);
        if (it == values_.end()) return fallback;
        const V* v = std::get_if<V>(&it->second);
        return v ? *v : fallback;
    }

    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
