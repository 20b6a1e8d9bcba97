#pragma once

#include <initializer_list>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Types.h"

namespace engine {

/// A bad data file: the message names the file, the JSON pointer and what was expected,
/// e.g. `data/scenes/level03.json: /nodes/4/Point/MaxHealth: expected a number, got "ten"`.
class DataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// The deepest nesting of arrays and objects a data file may have, and of nodes in a tree built from
/// data (prefab instances included): deeper data is refused with a DataError, so that nothing that
/// walks it can run out of stack.
inline constexpr int kMaxDataDepth = 256;

/// A place in a loaded JSON document that knows its file and pointer, for error messages.
/// Reading a value of the wrong kind, or a required member that is missing, throws DataError.
class JsonView {
  public:
    JsonView(const nlohmann::json& value, std::string file, std::string pointer = "")
        : value_(&value), file_(std::move(file)), pointer_(std::move(pointer)) {}

    const nlohmann::json& Raw() const { return *value_; }
    const std::string& File() const { return file_; }
    const std::string& Pointer() const { return pointer_.empty() ? root_ : pointer_; }

    bool IsObject() const;
    bool IsArray() const;
    bool IsNull() const;
    bool Has(std::string_view key) const;
    /// A required member; throws DataError when missing or when this is not an object.
    JsonView operator[](std::string_view key) const;
    /// An array element; throws DataError when outside the array.
    JsonView operator[](size_t index) const;
    /// Elements of an array (throws DataError when this is not an array).
    std::vector<JsonView> Items() const;
    /// Members of an object in document order of the library (sorted by key).
    std::vector<std::pair<std::string, JsonView>> Members() const;
    size_t Size() const;

    /// A number within the range of a float (an integer too); anything else throws DataError.
    float Float() const;
    /// A whole number within 32 bits (1 and 1.0 alike); a fraction or a larger number throws DataError.
    int Int() const;
    bool Bool() const;
    std::string String() const;
    Vec2 AsVec2() const;    // [x, y]
    Vec3 AsVec3() const;    // [x, y, z]
    Quat AsQuat() const;    // [x, y, z, w], or [x, y, z] as Euler degrees
    Color AsColor() const;  // [r, g, b] or [r, g, b, a], or "#rrggbb[aa]"

    /// Optional members with a default.
    float Float(std::string_view key, float fallback) const {
        return Has(key) ? (*this)[key].Float() : fallback;
    }
    int Int(std::string_view key, int fallback) const { return Has(key) ? (*this)[key].Int() : fallback; }
    bool Bool(std::string_view key, bool fallback) const { return Has(key) ? (*this)[key].Bool() : fallback; }
    std::string String(std::string_view key, std::string fallback) const {
        return Has(key) ? (*this)[key].String() : fallback;
    }

    /// Throws DataError at the first member of this object whose key is not in `keys`, listing them as
    /// the keys of `what` ("a node").
    void ExpectKeys(std::initializer_list<std::string_view> keys, std::string_view what) const;

    /// Throws DataError "file: pointer: expected <what>, got <this value>"; a long or deep value is
    /// quoted by its first characters only.
    [[noreturn]] void Fail(std::string_view expected) const;

  private:
    static std::string Escape(std::string_view key);
    const nlohmann::json* value_;
    std::string file_;
    std::string pointer_;
    inline static const std::string root_ = "/";
};

/// A JSON file read whole. Missing or unparsable files, numbers beyond a double and nesting deeper than
/// kMaxDataDepth throw DataError naming the file.
/// The document is held behind a pointer so that this header needs only the library's declarations.
class JsonDocument {
  public:
    static JsonDocument Load(const std::string& path);
    static JsonDocument Parse(std::string_view text, std::string name);
    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;
    ~JsonDocument();
    JsonView Root() const { return JsonView(*root_, file_); }
    const std::string& File() const { return file_; }

  private:
    JsonDocument();
    std::unique_ptr<nlohmann::json> root_;
    std::string file_;
};

}  // namespace engine
