#include "engine/data/Json.h"

#include <fstream>
#include <sstream>

#include "engine/math/Rotation.h"

namespace engine {

namespace {
std::string Describe(const nlohmann::json& value) {
    std::string text = value.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}
}  // namespace

std::string JsonView::Escape(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

void JsonView::Fail(std::string_view expected) const {
    throw DataError(file_ + ": " + Pointer() + ": expected " + std::string(expected) + ", got " +
                    Describe(*value_));
}

bool JsonView::Has(std::string_view key) const {
    return value_->is_object() && value_->find(key) != value_->end();
}

JsonView JsonView::operator[](std::string_view key) const {
    if (!value_->is_object()) Fail("an object with \"" + std::string(key) + "\"");
    auto it = value_->find(key);
    std::string pointer = pointer_ + "/" + Escape(key);
    if (it == value_->end())
        throw DataError(file_ + ": " + pointer + ": expected a value, but it is missing");
    return JsonView(*it, file_, pointer);
}

JsonView JsonView::operator[](size_t index) const {
    if (!value_->is_array()) Fail("an array");
    std::string pointer = pointer_ + "/" + std::to_string(index);
    if (index >= value_->size())
        throw DataError(file_ + ": " + pointer + ": expected an element, but the array has " +
                        std::to_string(value_->size()));
    return JsonView((*value_)[index], file_, pointer);
}

std::vector<JsonView> JsonView::Items() const {
    if (!value_->is_array()) Fail("an array");
    std::vector<JsonView> items;
    for (size_t i = 0; i < value_->size(); ++i)
        items.emplace_back((*value_)[i], file_, pointer_ + "/" + std::to_string(i));
    return items;
}

std::vector<std::pair<std::string, JsonView>> JsonView::Members() const {
    if (!value_->is_object()) Fail("an object");
    std::vector<std::pair<std::string, JsonView>> members;
    for (auto it = value_->begin(); it != value_->end(); ++it)
        members.emplace_back(it.key(), JsonView(it.value(), file_, pointer_ + "/" + Escape(it.key())));
    return members;
}

size_t JsonView::Size() const {
    return value_->is_array() || value_->is_object() ? value_->size() : 0;
}

float JsonView::Float() const {
    if (!value_->is_number()) Fail("a number");
    return value_->get<float>();
}

int JsonView::Int() const {
    if (!value_->is_number_integer()) {
        if (value_->is_number_float()) {
            double d = value_->get<double>();
            if (d == static_cast<double>(static_cast<long long>(d)) && d >= INT32_MIN && d <= INT32_MAX)
                return static_cast<int>(d);
        }
        Fail("an integer");
    }
    long long v = value_->get<long long>();
    if (v < INT32_MIN || v > INT32_MAX) Fail("an integer within 32 bits");
    return static_cast<int>(v);
}

bool JsonView::Bool() const {
    if (!value_->is_boolean()) Fail("true or false");
    return value_->get<bool>();
}

std::string JsonView::String() const {
    if (!value_->is_string()) Fail("a string");
    return value_->get<std::string>();
}

Vec2 JsonView::AsVec2() const {
    if (!value_->is_array() || value_->size() != 2) Fail("[x, y]");
    return {(*this)[0].Float(), (*this)[1].Float()};
}

Vec3 JsonView::AsVec3() const {
    if (!value_->is_array() || value_->size() != 3) Fail("[x, y, z]");
    return {(*this)[0].Float(), (*this)[1].Float(), (*this)[2].Float()};
}

Quat JsonView::AsQuat() const {
    if (value_->is_array() && value_->size() == 3) {
        return FromEuler(AsVec3());  // Euler degrees, applied z, then x, then y
    }
    if (!value_->is_array() || value_->size() != 4) Fail("[x, y, z, w] or Euler degrees [x, y, z]");
    Quat q((*this)[3].Float(), (*this)[0].Float(), (*this)[1].Float(), (*this)[2].Float());
    if (glm::length(q) < 1e-6f) Fail("a non-zero quaternion");
    return glm::normalize(q);
}

Color JsonView::AsColor() const {
    if (value_->is_string()) {
        std::string s = value_->get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            auto channel = [&](size_t i) {
                return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f;
            };
            return {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
        }
        Fail("a colour \"#rrggbb\" or \"#rrggbbaa\"");
    }
    if (!value_->is_array() || (value_->size() != 3 && value_->size() != 4))
        Fail("a colour [r, g, b] or [r, g, b, a]");
    return {(*this)[0].Float(), (*this)[1].Float(), (*this)[2].Float(),
            value_->size() == 4 ? (*this)[3].Float() : 1.0f};
}

JsonDocument JsonDocument::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(path + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

JsonDocument JsonDocument::Parse(std::string_view text, std::string name) {
    JsonDocument doc;
    doc.file_ = std::move(name);
    try {
        doc.root_ = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw DataError(doc.file_ + ": not valid JSON (byte " + std::to_string(e.byte) + ")");
    }
    return doc;
}

}  // namespace engine
