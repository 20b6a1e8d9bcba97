/*
 * Parses JSON text into a document and hands out views that check a value's kind and range as it
 * is read. Parse first scans the raw text for nesting, then lets the library build the tree while
 * KeyWatch follows its events and refuses repeated keys. A JsonView points into that tree, so the
 * document must outlive its views; a step down to a member or element gives a new view with a
 * longer JSON pointer. A reader that finds the wrong kind of value ends in Fail, which quotes the
 * value in shortened form.
 */
#include "engine/data/Json.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "engine/math/Rotation.h"

namespace engine {

namespace {

constexpr size_t kQuoteLength = 40;

// Compact JSON; a string cut short inside a character gets a replacement character for its rest.
std::string Dump(const nlohmann::json& value) {
    // The library's default handler throws on invalid UTF-8, which would replace the DataError
    // being built with a library exception.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Writes `value` as compact JSON until `out` is longer than `limit`: the quote of a bad value never
// walks (or recurses through) more of it than it shows.
void Sketch(const nlohmann::json& value, std::string& out, size_t limit) {
    if (out.size() > limit) return;
    if (value.is_array() || value.is_object()) {
        bool object = value.is_object();
        out += object ? '{' : '[';
        bool first = true;
        for (auto it = value.begin(); it != value.end() && out.size() <= limit; ++it) {
            if (!first) out += ',';
            first = false;
            // A key is written whole, so `out` can run well past `limit`; Describe trims the
            // excess.
            if (object) out += Dump(it.key()) + ':';
            Sketch(it.value(), out, limit);
        }
        out += object ? '}' : ']';
    } else if (value.is_string()) {
        // The string is cut before it is dumped, so a very long one costs no more than `limit`
        // bytes of work.
        out += Dump(value.get_ref<const std::string&>().substr(0, limit));
    } else {
        out += Dump(value);
    }
}

std::string Describe(const nlohmann::json& value) {
    std::string text;
    Sketch(value, text, kQuoteLength);
    // Exactly 40 bytes pass whole; a text of 60 becomes its first 37 bytes plus "...", 40 again.
    if (text.size() > kQuoteLength) text = text.substr(0, kQuoteLength - 3) + "...";
    return text;
}

// The byte at which arrays and objects nest deeper than kMaxDataDepth, if they do. Brackets inside
// strings do not count; the parser judges everything else.
std::optional<size_t> TooDeep(std::string_view text) {
    // Works on the raw text before the parser runs, so a tree that is too deep is never built.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so the quote in \" does not end the string. A backslash
            // at the very end only moves `i` past the text, which ends the loop.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 256, the 257th bracket still open is the one reported.
            if (++depth > kMaxDataDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

// A key as a JSON pointer's step: "~" as "~0", "/" as "~1".
std::string EscapeKey(std::string_view key) {
    // Characters are replaced one at a time, so "a/b~c" becomes "a~1b~0c" and the "~" of an
    // inserted "~1" is not escaped again.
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

// Follows the parse to know where it is, so that a key given twice in one object is refused with its
// JSON pointer: the library would keep the last value silently.
class KeyWatch {
  public:
    // Keeps only a reference: the name must outlive the parse.
    explicit KeyWatch(const std::string& file) : file_(file) {}

    bool operator()(int, nlohmann::json::parse_event_t event, const nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                places_.emplace_back().object = event == Event::object_start;
                break;
            case Event::key: {
                Place& object = places_.back();
                // Stored before the duplicate check so that Pointer() ends in the repeated key:
                // {"a":1,"a":2} is reported at "/a".
                object.key = parsed.get<std::string>();
                if (!object.keys.insert(object.key).second)
                    throw DataError(file_ + ": " + Pointer() +
                                    ": expected each key once in its object, got \"" + object.key +
                                    "\" twice");
                break;
            }
            case Event::object_end:
            case Event::array_end:
                // The closed container is itself a value of its parent, so it is popped before
                // Next moves the parent on. In [[1],2] the inner array's end takes the outer index
                // from 0 to 1.
                places_.pop_back();
                Next();
                break;
            case Event::value:
                Next();
                break;
        }
        // False would make the library drop what it has just parsed.
        return true;
    }

  private:
    struct Place {
        bool object = false;
        std::set<std::string, std::less<>> keys;
        std::string key;   // in an object: the member being read
        size_t index = 0;  // in an array: the element being read
    };
    // A value is whole: an array moves on to its next element.
    void Next() {
        // An object needs no step, as its next key event overwrites `key`; at the root there is no
        // enclosing place at all.
        if (!places_.empty() && !places_.back().object) ++places_.back().index;
    }
    std::string Pointer() const {
        std::string pointer;
        for (const Place& place : places_)
            pointer += "/" + (place.object ? EscapeKey(place.key) : std::to_string(place.index));
        return pointer;
    }

    const std::string& file_;
    std::vector<Place> places_;
};

}  // namespace

std::string JsonView::Escape(std::string_view key) {
    return EscapeKey(key);
}

// It never returns, so code after a failed check can rely on the value having the right kind.
// Pointer() rather than pointer_ makes the root show as "/" instead of nothing.
void JsonView::Fail(std::string_view expected) const {
    throw DataError(file_ + ": " + Pointer() + ": expected " + std::string(expected) + ", got " +
                    Describe(*value_));
}

void JsonView::ExpectKeys(std::initializer_list<std::string_view> keys, std::string_view what) const {
    if (!value_->is_object()) Fail(std::string(what));
    for (auto it = value_->begin(); it != value_->end(); ++it) {
        if (std::find(keys.begin(), keys.end(), it.key()) != keys.end()) continue;
        std::string list;
        for (std::string_view key : keys) list += (list.empty() ? "" : ", ") + std::string(key);
        // Uses pointer_, which is empty at the root, so a bad key there reads "/foo" and not
        // "//foo".
        throw DataError(file_ + ": " + pointer_ + "/" + Escape(it.key()) + ": expected a key of " +
                        std::string(what) + " (" + list + "), got \"" + it.key() + "\"");
    }
}

// A member that is null still counts as present, so the readers with a fallback refuse it instead
// of using the fallback. Anything but an object has no members, and there the fallback applies.
bool JsonView::Has(std::string_view key) const {
    return value_->is_object() && value_->find(key) != value_->end();
}

JsonView JsonView::operator[](std::string_view key) const {
    if (!value_->is_object()) Fail("an object with \"" + std::string(key) + "\"");
    auto it = value_->find(key);
    // Built before the lookup is judged, so the error for a missing member names the place where
    // it was expected.
    std::string pointer = pointer_ + "/" + Escape(key);
    if (it == value_->end())
        throw DataError(file_ + ": " + pointer + ": expected a value, but it is missing");
    return JsonView(*it, file_, pointer);
}

JsonView JsonView::operator[](size_t index) const {
    if (!value_->is_array()) Fail("an array");
    std::string pointer = pointer_ + "/" + std::to_string(index);
    // Must come before the access below: the library does not check the index of a const array.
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

// The key in each pair is the plain one, while the view's pointer holds the escaped form:
// "Body/Sword" is returned as it stands but appears as "Body~1Sword" in errors.
std::vector<std::pair<std::string, JsonView>> JsonView::Members() const {
    if (!value_->is_object()) Fail("an object");
    std::vector<std::pair<std::string, JsonView>> members;
    for (auto it = value_->begin(); it != value_->end(); ++it)
        members.emplace_back(it.key(), JsonView(it.value(), file_, pointer_ + "/" + Escape(it.key())));
    return members;
}

// The library gives a size of 1 for a string or number; here only containers have a size.
size_t JsonView::Size() const {
    return value_->is_array() || value_->is_object() ? value_->size() : 0;
}

float JsonView::Float() const {
    if (!value_->is_number()) Fail("a number");
    // Read as a double first so that the range can be judged before narrowing: 1e39 is a fine
    // double but lies beyond FLT_MAX, about 3.4e38.
    double d = value_->get<double>();
    // Beyond a float the conversion is undefined; non-finite values never come from a file.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) Fail("a number within the range of a float");
    return static_cast<float>(d);
}

int JsonView::Int() const {
    // Each kind is range-checked before it is converted: nothing wraps or overflows on the way.
    if (value_->is_number_unsigned()) {
        if (value_->get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)) Fail("an integer within 32 bits");
        return static_cast<int>(value_->get<uint64_t>());
    }
    if (value_->is_number_integer()) {
        int64_t v = value_->get<int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) Fail("an integer within 32 bits");
        return static_cast<int>(v);
    }
    if (!value_->is_number_float()) Fail("an integer");
    double d = value_->get<double>();
    // 1.5 stops here; 1e10 is whole, so it passes and is refused by the range check below, as
    // infinity would be.
    if (d != std::trunc(d)) Fail("an integer");  // NaN included
    if (d < INT32_MIN || d > INT32_MAX) Fail("an integer within 32 bits");
    return static_cast<int>(d);
}

bool JsonView::Bool() const {
    if (!value_->is_boolean()) Fail("true or false");
    return value_->get<bool>();
}

std::string JsonView::String() const {
    if (!value_->is_string()) Fail("a string");
    return value_->get<std::string>();
}

// The shape is judged here with the whole array quoted, while a bad element fails in Float under
// its own pointer, such as "/position/1".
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
    // The constructor takes w first but the file puts it last, hence index 3 in front: [0, 0, 0,
    // 1] is the identity.
    Quat q((*this)[3].Float(), (*this)[0].Float(), (*this)[1].Float(), (*this)[2].Float());
    // A length this close to zero holds no usable rotation. Other lengths are accepted and scaled
    // to 1, so [0, 0, 0, 2] reads as the identity.
    if (glm::length(q) < 1e-6f) Fail("a non-zero quaternion");
    return glm::normalize(q);
}

Color JsonView::AsColor() const {
    if (value_->is_string()) {
        std::string s = value_->get<std::string>();
        // The digits are checked up front because stoi would throw its own exception on "zz" and
        // accept forms such as "+f".
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            auto channel = [&](size_t i) {
                // Two hex digits starting at `i`: "#ff8000" gives 255/255 = 1, 128/255 = about
                // 0.502 and 0, with alpha 1 as no fourth pair is given.
                return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f;
            };
            return {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
        }
        Fail("a colour \"#rrggbb\" or \"#rrggbbaa\"");
    }
    if (!value_->is_array() || (value_->size() != 3 && value_->size() != 4))
        Fail("a colour [r, g, b] or [r, g, b, a]");
    // Array channels are taken as they are, with no clamp to 0..1.
    return {(*this)[0].Float(), (*this)[1].Float(), (*this)[2].Float(),
            value_->size() == 4 ? (*this)[3].Float() : 1.0f};
}

bool JsonView::IsObject() const {
    return value_->is_object();
}

bool JsonView::IsArray() const {
    return value_->is_array();
}

bool JsonView::IsNull() const {
    return value_->is_null();
}

JsonDocument::JsonDocument() : root_(std::make_unique<nlohmann::json>()) {}
// Defaulted here because destroying the held tree needs the library's full type. A move passes on
// the heap pointer, so the tree stays put and views into it remain valid.
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;
JsonDocument::~JsonDocument() = default;

JsonDocument JsonDocument::Load(const std::string& path) {
    // Binary mode leaves line endings alone, so byte positions in errors match the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(path + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

JsonDocument JsonDocument::Parse(std::string_view text, std::string name) {
    JsonDocument doc;
    // Set before anything can fail: the errors below name it and KeyWatch refers to it during the
    // parse.
    doc.file_ = std::move(name);
    if (auto at = TooDeep(text))
        throw DataError(doc.file_ + ": expected arrays and objects nested at most " +
                        std::to_string(kMaxDataDepth) + " deep, got deeper at byte " + std::to_string(*at));
    // A DataError thrown by KeyWatch passes both handlers, as it is not a library exception.
    // parse_error derives from the library's exception and so has to be caught first.
    try {
        *doc.root_ = nlohmann::json::parse(text, KeyWatch(doc.file_));
    } catch (const nlohmann::json::parse_error& e) {
        throw DataError(doc.file_ + ": not valid JSON (byte " + std::to_string(e.byte) + ")");
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double ("1e400"): the library names it in its message.
        std::string what = e.what();
        // Takes what follows the first quote and drops a closing one, so '1e400' in the message
        // yields 1e400. Without a quote the whole message is shown.
        auto quote = what.find('\'');
        std::string number = quote == std::string::npos ? "" : what.substr(quote + 1);
        if (!number.empty() && number.back() == '\'') number.pop_back();
        throw DataError(doc.file_ + ": expected a number within the range of a double, got " +
                        (number.empty() ? what : number.substr(0, kQuoteLength)));
    }
    return doc;
}

}  // namespace engine
