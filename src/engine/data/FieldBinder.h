#pragma once

#include <cassert>
#include <concepts>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/BehaviourType.h"
#include "engine/core/EventList.h"
#include "engine/core/Node.h"
#include "engine/data/Json.h"
#include "engine/math/Curve.h"
#include "engine/math/Gradient.h"

namespace engine {

class Scene;

/// Where the node paths of a data file are resolved: from the roots of the scene being loaded
/// ("Level/Enemy"), or from the root of a prefab instance ("Body/Head"; "" is the root itself).
/// A path starting with "." is relative to the node that holds the field ("." itself, "./Arm").
struct PathScope {
    Scene* scene = nullptr;
    Node* root = nullptr;
    Node* Find(std::string_view path, Node& self) const;
};

/// One load in progress (a scene, or a prefab instance made at run time). Fields that name other nodes
/// are read once the whole tree exists, in the order they were met.
class LoadContext {
  public:
    void Defer(std::function<void()> fix) { deferred_.push_back(std::move(fix)); }
    /// Runs the deferred reads; a bad one throws DataError.
    void RunDeferred();
    /// Remembers a behaviour read from `json` (its file and pointer), for the checks of Finish.
    void Track(Behaviour& behaviour, const BehaviourType& type, const JsonView& json);
    /// Ends the load: runs the deferred reads, then checks every tracked behaviour's required fields
    /// and its type's whole-behaviour checks; the first fault throws DataError.
    void Finish();
    /// Keeps a document alive for the deferred reads that look into it.
    const JsonDocument& Keep(JsonDocument document);
    /// Prefabs being built, outermost first (to refuse a prefab that contains itself).
    std::vector<std::string> prefabs;
    /// With `holdRoot`, the first node built is kept inactive as `held` and the activity its data asks
    /// for is left in `heldActive`, for the caller to apply once the tree is whole.
    bool holdRoot = false;
    Node* held = nullptr;
    bool heldActive = true;
    /// Nodes being built, outermost first counted (prefab instances included); kept within
    /// kMaxDataDepth.
    int depth = 0;

  private:
    struct Tracked {
        Ref<Behaviour> behaviour;
        const BehaviourType* type;
        std::string file, pointer;
    };
    std::vector<std::function<void()>> deferred_;
    std::vector<Tracked> tracked_;
    std::vector<std::unique_ptr<JsonDocument>> documents_;
};

/// What a field read needs besides its JSON: the node of the behaviour and the scope of its paths.
/// `holder` is the behaviour whose fields (or whose records' fields) are read: a deferred read runs only
/// while it lives. Without a `load`, fields that name nodes are read at once.
struct FieldContext {
    Node* node = nullptr;
    PathScope scope;
    LoadContext* load = nullptr;
    Behaviour* holder = nullptr;
};

/// Limits of a number field, checked as it is read: a value outside them (or not finite) is a data
/// error naming the field.
struct Limits {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool minExcluded = false;

    static Limits AtLeast(double min) { return {min}; }
    static Limits Above(double min) { return {min, std::numeric_limits<double>::infinity(), true}; }
    static Limits Between(double min, double max) { return {min, max}; }
    bool Allows(double value) const;
    /// "a number from 0 to 1", "a whole number of at least 1", "a number above 0".
    std::string Expected(bool whole) const;
};

/// The JSON of a field's value into `out`, as the codecs write it: vectors and quaternions as
/// [x, y, z(, w)], colours as [r, g, b, a], curves as [[time, value, in, out], ...]. Built once, in
/// FieldBinder.cpp, so that the files that list fields need only the JSON library's declarations.
void FieldJson(float value, nlohmann::json& out);
void FieldJson(int value, nlohmann::json& out);
void FieldJson(long long value, nlohmann::json& out);
void FieldJson(bool value, nlohmann::json& out);
void FieldJson(const std::string& value, nlohmann::json& out);
void FieldJson(const Vec2& value, nlohmann::json& out);
void FieldJson(const Vec3& value, nlohmann::json& out);
void FieldJson(const Quat& value, nlohmann::json& out);
void FieldJson(const Color& value, nlohmann::json& out);
void FieldJson(const Curve& value, nlohmann::json& out);
/// Makes `out` an empty array.
void FieldJsonArray(nlohmann::json& out);
/// Appends a null item to the array `out` and returns it, for the item's writer to fill.
nlohmann::json& FieldJsonAppend(nlohmann::json& out);

/// How a value of type V is read from JSON, and written back where it has a `Write`. `kDeferred`
/// values name nodes and are read after the tree is built.
template <class V, class = void>
struct FieldCodec;

/// A value kind whose codec can write it out as JSON.
template <class V>
concept WritableField = requires(const V& value, nlohmann::json& out) {
    FieldCodec<V>::Write(value, out);
};

/// The designer fields of one behaviour type or plain record type, listed once by its
/// `static void Fields(FieldBinder& b)`: `b.Field("MaxHealth", &Point::MaxHealth);`. Serves loading,
/// checking and writing values out. Field kinds: float, int, bool, std::string, Vec2, Vec3, Quat, Color,
/// Curve, Gradient, enums (by name with a list of names, or by number), Ref<Node> and Ref<Behaviour type>
/// (by node path), plain records that list their fields, std::vector of any of these, and EventList.
/// Values behind setters or with readers of their own go through `Property` (read only).
///
/// The owner a binder reads into is a `Behaviour` for behaviour types (their fields may belong to a
/// base class) and exactly the listed type for plain records.
class FieldBinder {
  public:
    using Reader = std::function<void(void* owner, const JsonView&, const FieldContext&)>;
    /// Empty for fields that are only read (setters, readers of their own, kinds without a writer).
    using Writer = std::function<void(const void* owner, nlohmann::json& out)>;
    /// Whether a required list may hold empty entries (a list of renderers where some are gone).
    enum class Holes { Refused, Allowed };
    /// What is missing from a required field ("none is set", "entry 2 is empty"), or "" when it is set.
    using Presence = std::function<std::string(const Behaviour&, Holes)>;
    struct Entry {
        std::string name;
        Reader read;
        Writer write;
        Presence presence;  // for references of behaviours and lists of them
        bool required = false;
        Holes holes = Holes::Refused;
    };

    /// Rules of the field just listed: `b.Field("Animator", &EnemyActor::Animator).Required()`.
    class Rules {
      public:
        Rules(FieldBinder& binder, size_t index) : binder_(&binder), index_(index) {}
        /// A reference that must name an object once the load is complete; a list must hold at least
        /// one entry and, unless holes are allowed, no empty one. Only for a behaviour's references and
        /// their lists.
        Rules& Required(Holes holes = Holes::Refused);

      private:
        FieldBinder* binder_;
        size_t index_;
    };

    template <class T, class V>
    Rules Field(std::string name, V T::*member) {
        // Only the member's place depends on T: reading and writing go through one function per value
        // kind, so that every field listed costs its file little to build.
        size_t index = AddMember(
            std::move(name), std::is_base_of_v<Behaviour, T>, FieldCodec<V>::kDeferred,
            [member](void* owner) -> void* { return &(OwnerAs<T>(owner).*member); }, &ReadValue<V>,
            ValueWriterOf<V>());
        if constexpr (std::is_base_of_v<Behaviour, T> && (IsReference<V>::value || IsReferenceList<V>::value))
            entries_[index].presence = [member](const Behaviour& b, Holes holes) {
                return Missing(static_cast<const T&>(b).*member, holes);
            };
        return Rules(*this, index);
    }

    /// A check run on every behaviour of type T once its load is complete (every node and reference in
    /// place): `check` returns "expected …, got …" about `field`, or "" when the behaviour is fine.
    template <class T>
    void Check(std::string field, std::function<std::string(const T&)> check) {
        static_assert(std::is_base_of_v<Behaviour, T>, "checks belong to behaviours");
        checks_.push_back({std::move(field), [check = std::move(check)](const Behaviour& b) {
                               return check(static_cast<const T&>(b));
                           }});
    }

    /// A number field with limits: `b.Field("ReloadTime", &StaticData::ReloadTime, Limits::AtLeast(0))`.
    template <class T, class V>
    requires(std::is_arithmetic_v<V> && !std::is_same_v<V, bool>) void Field(std::string name, V T::*member,
                                                                             Limits limits) {
        Add(
            std::move(name),
            [member, limits](void* owner, const JsonView& json, const FieldContext& context) {
                V& value = OwnerAs<T>(owner).*member;
                // A number beyond what the member holds is outside its limits too (never converted).
                CheckHeld(json, limits, static_cast<double>(std::numeric_limits<V>::lowest()),
                          static_cast<double>(std::numeric_limits<V>::max()), std::is_integral_v<V>);
                FieldCodec<V>::Read(value, json, context);
                if (!limits.Allows(static_cast<double>(value)))
                    json.Fail(limits.Expected(std::is_integral_v<V>));
            },
            WriterOf<T>(member));
    }

    /// A field of several numbers with limits on each: a vector's components (`[x, y, z]`), a list's
    /// entries: `b.Field("size", &BoxCollider::size, Limits::Between(0, kMaxExtent))`.
    template <class T, class V>
    requires(!std::is_arithmetic_v<V> && !FieldCodec<V>::kDeferred) void Field(std::string name, V T::*member,
                                                                               Limits limits) {
        Add(
            std::move(name),
            [member, limits](void* owner, const JsonView& json, const FieldContext& context) {
                CheckNumbers(json, limits);
                FieldCodec<V>::Read(OwnerAs<T>(owner).*member, json, context);
            },
            WriterOf<T>(member));
    }

    /// An enum field read and written by name (`names[i]` is the value i), or read by number within the list.
    template <class T, class E>
    requires std::is_enum_v<E>
    void Field(std::string name, E T::*member, std::vector<std::string> names) {
        Add(
            std::move(name),
            [member, names](void* owner, const JsonView& json, const FieldContext&) {
                OwnerAs<T>(owner).*member = static_cast<E>(ReadEnumIndex(json, names));
            },
            [member, names](const void* owner, nlohmann::json& out) {
                auto index = static_cast<size_t>(OwnerAs<T>(owner).*member);
                if (index < names.size())
                    FieldJson(names[index], out);
                else
                    FieldJson(static_cast<long long>(index), out);
            });
    }

    /// A field handed to a setter (`b.Property("positions", &LineRenderer::SetPositions)`), read through
    /// the codec of the setter's parameter type.
    template <class T, class V>
    void Property(std::string name, void (T::*setter)(V)) {
        using Value = std::remove_cvref_t<V>;
        Add(std::move(name), [setter](void* owner, const JsonView& json, const FieldContext& context) {
            auto apply = [setter, json, context](T& target) {
                Value value{};
                FieldCodec<Value>::Read(value, json, context);
                (target.*setter)(std::move(value));
            };
            if constexpr (FieldCodec<Value>::kDeferred)
                Later<T>(owner, context, apply);
            else
                apply(OwnerAs<T>(owner));
        });
    }

    /// The same with limits on each number (the value itself, or each of a vector's components), checked
    /// as a member field's are: for values whose owner must hear of every change.
    template <class T, class V>
    requires(!FieldCodec<std::remove_cvref_t<V>>::kDeferred) void Property(std::string name,
                                                                           void (T::*setter)(V),
                                                                           Limits limits) {
        using Value = std::remove_cvref_t<V>;
        Add(std::move(name),
            [setter, limits](void* owner, const JsonView& json, const FieldContext& context) {
                CheckNumbers(json, limits);
                Value value{};
                FieldCodec<Value>::Read(value, json, context);
                (OwnerAs<T>(owner).*setter)(std::move(value));
            });
    }

    /// When a field's reader runs: at once, or once the whole tree exists (for readers that resolve
    /// node paths).
    enum class When { Now, AfterTree };

    /// A field with its own reader, for values no codec covers (a controller by name, bones with paths).
    /// The reader throws DataError through `json.Fail` for bad data.
    template <class T>
    void Property(std::string name, std::function<void(T&, const JsonView&, const FieldContext&)> read,
                  When when = When::Now) {
        Add(std::move(name), [read = std::move(read), when](void* owner, const JsonView& json,
                                                            const FieldContext& context) {
            if (when == When::AfterTree)
                Later<T>(owner, context, [read, json, context](T& target) { read(target, json, context); });
            else
                read(OwnerAs<T>(owner), json, context);
        });
    }

    const std::vector<Entry>& Entries() const { return entries_; }
    const Entry* Find(std::string_view name) const;
    /// Throws DataError, at `file` and `pointer` (where `behaviour` was read), for the first required
    /// field left empty or the first failed check.
    void CheckLoaded(const Behaviour& behaviour, const std::string& file, const std::string& pointer) const;

    /// The binder of a registered type (empty when the type lists no fields).
    static FieldBinder Of(const BehaviourType& type);
    /// The binder of a type with `static void Fields(FieldBinder&)`.
    template <class T>
    static FieldBinder Of() {
        FieldBinder binder;
        T::Fields(binder);
        return binder;
    }
    /// Reads the members of `json` into `behaviour`, skipping the keys in `skip`; a member that is not a
    /// field of the type throws DataError listing the fields.
    void Read(Behaviour& behaviour, const JsonView& json, const FieldContext& context,
              const std::string& typeName, std::initializer_list<std::string_view> skip) const;
    /// The same for a plain record at `record`, of the type that listed these fields.
    void ReadRecord(void* record, const JsonView& json, const FieldContext& context,
                    const std::string& typeName, std::initializer_list<std::string_view> skip = {}) const;
    /// The record's writable fields into `out`, as a JSON object by field name.
    void WriteRecord(const void* record, nlohmann::json& out) const;

    static int ReadEnumIndex(const JsonView& json, const std::vector<std::string>& names);
    /// Every number in `json` (itself, or each number of its arrays, as in [x, y, z]) within `limits` and
    /// the range of a float; else DataError naming the limits. Other values are left to their reader.
    static void CheckNumbers(const JsonView& json, const Limits& limits);
    /// A number in `json` outside [lowest, max] (what the member holds) fails with `limits`' message.
    static void CheckHeld(const JsonView& json, const Limits& limits, double lowest, double max, bool whole);

  private:
    template <class T>
    static T& OwnerAs(void* owner) {
        if constexpr (std::is_base_of_v<Behaviour, T>)
            return static_cast<T&>(*static_cast<Behaviour*>(owner));
        else
            return *static_cast<T*>(owner);
    }
    template <class T>
    static const T& OwnerAs(const void* owner) {
        return OwnerAs<T>(const_cast<void*>(owner));
    }
    // Runs `read` once the tree of the load exists, while the holder lives; at once without a load.
    template <class T, class F>
    static void Later(void* owner, const FieldContext& context, F read) {
        if (!context.load) return read(OwnerAs<T>(owner));
        Behaviour* holder = context.holder;
        if constexpr (std::is_base_of_v<Behaviour, T>) holder = &OwnerAs<T>(owner);
        assert(holder && "a record read during a load belongs to a behaviour");
        Ref<Behaviour> alive(holder);
        context.load->Defer([alive, owner, read] {
            if (alive.Get()) read(OwnerAs<T>(owner));
        });
    }
    // Where a member lies in its owner, and how a value of its kind is read and written.
    using Locate = std::function<void*(void* owner)>;
    using ValueReader = void (*)(void* value, const JsonView& json, const FieldContext& context);
    using ValueWriter = void (*)(const void* value, nlohmann::json& out);
    template <class V>
    static void ReadValue(void* value, const JsonView& json, const FieldContext& context) {
        FieldCodec<V>::Read(*static_cast<V*>(value), json, context);
    }
    template <class V>
    static ValueWriter ValueWriterOf() {
        if constexpr (WritableField<V>)
            return [](const void* value, nlohmann::json& out) {
                FieldCodec<V>::Write(*static_cast<const V*>(value), out);
            };
        else
            return nullptr;
    }
    // A member field: read at once or, when `deferred`, once the tree exists (as `Later`).
    size_t AddMember(std::string name, bool ownerIsBehaviour, bool deferred, Locate locate, ValueReader read,
                     ValueWriter write);
    template <class T, class V>
    static Writer WriterOf(V T::*member) {
        if constexpr (WritableField<V>)
            return [member](const void* owner, nlohmann::json& out) {
                FieldCodec<V>::Write(OwnerAs<T>(owner).*member, out);
            };
        else
            return nullptr;
    }
    template <class V>
    struct IsReference : std::false_type {};
    template <class V>
    struct IsReference<Ref<V>> : std::true_type {};
    template <class V>
    struct IsReferenceList : std::false_type {};
    template <class V>
    struct IsReferenceList<std::vector<Ref<V>>> : std::true_type {};
    template <class V>
    static std::string Missing(const Ref<V>& ref, Holes) {
        return ref ? "" : "none is set";
    }
    template <class V>
    static std::string Missing(const std::vector<Ref<V>>& list, Holes holes) {
        if (list.empty()) return "the list is empty";
        if (holes == Holes::Refused)
            for (size_t i = 0; i < list.size(); ++i)
                if (!list[i]) return "entry " + std::to_string(i) + " is empty";
        return "";
    }

    size_t Add(std::string name, Reader read, Writer write = nullptr);
    void ReadMembers(void* owner, const JsonView& json, const FieldContext& context,
                     const std::string& typeName, std::initializer_list<std::string_view> skip) const;
    std::vector<Entry> entries_;
    struct NamedCheck {
        std::string field;
        std::function<std::string(const Behaviour&)> check;  // "expected …, got …", or "" when fine
    };
    std::vector<NamedCheck> checks_;
};

/// A type's C++ name without namespaces ("Collider"), for messages.
std::string PlainTypeName(const std::type_info& type);
/// A registered name of a behaviour type, for messages ("Point"), or its plain C++ name.
std::string BehaviourTypeName(const std::type_info& type);
/// A registered name of a record type ("ReloadTime"), or its plain C++ name.
std::string RecordTypeName(const std::type_info& type);
/// Resolves a node path read from `json` (a string, or null for no node) in `context`'s scope.
/// A path that names no node throws DataError.
Node* ReadNodePath(const JsonView& json, const FieldContext& context);
/// A node's path from its root as JSON into `out`, or null for no node.
void WriteNodePath(const Node* node, nlohmann::json& out);

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_same_v<V, float> || std::is_same_v<V, int> ||
                                      std::is_same_v<V, bool> || std::is_same_v<V, std::string>>> {
    static constexpr bool kDeferred = false;
    static void Read(V& out, const JsonView& json, const FieldContext&) {
        if constexpr (std::is_same_v<V, float>) out = json.Float();
        if constexpr (std::is_same_v<V, int>) out = json.Int();
        if constexpr (std::is_same_v<V, bool>) out = json.Bool();
        if constexpr (std::is_same_v<V, std::string>) out = json.String();
    }
    static void Write(const V& value, nlohmann::json& out) { FieldJson(value, out); }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_same_v<V, Vec2> || std::is_same_v<V, Vec3> ||
                                      std::is_same_v<V, Quat> || std::is_same_v<V, Color> ||
                                      std::is_same_v<V, Curve> || std::is_same_v<V, Gradient>>> {
    static constexpr bool kDeferred = false;
    static void Read(V& out, const JsonView& json, const FieldContext&) {
        if constexpr (std::is_same_v<V, Vec2>) out = json.AsVec2();
        if constexpr (std::is_same_v<V, Vec3>) out = json.AsVec3();
        if constexpr (std::is_same_v<V, Quat>) out = json.AsQuat();
        if constexpr (std::is_same_v<V, Color>) out = json.AsColor();
        if constexpr (std::is_same_v<V, Curve>) out = Curve::FromJson(json);
        if constexpr (std::is_same_v<V, Gradient>) out = Gradient::FromJson(json);
    }
    static void Write(const V& value, nlohmann::json& out) requires(!std::is_same_v<V, Gradient>) {
        FieldJson(value, out);
    }
};

/// An enum without names is read as its number.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr bool kDeferred = false;
    static void Read(E& out, const JsonView& json, const FieldContext&) { out = static_cast<E>(json.Int()); }
    static void Write(const E& value, nlohmann::json& out) { FieldJson(static_cast<long long>(value), out); }
};

template <>
struct FieldCodec<Ref<Node>> {
    static constexpr bool kDeferred = true;
    static void Read(Ref<Node>& out, const JsonView& json, const FieldContext& context) {
        out = Ref<Node>(ReadNodePath(json, context));
    }
    /// The node's path from its root, or null once it is gone.
    static void Write(const Ref<Node>& value, nlohmann::json& out) { WriteNodePath(value.Get(), out); }
};

/// A behaviour by the path of its node: the first behaviour of that type there.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Behaviour, T>>> {
    static constexpr bool kDeferred = true;
    static void Read(Ref<T>& out, const JsonView& json, const FieldContext& context) {
        Node* node = ReadNodePath(json, context);
        T* found = node ? node->Get<T>() : nullptr;
        if (node && !found) json.Fail("the path of a node with a " + BehaviourTypeName(typeid(T)));
        out = Ref<T>(found);
    }
    /// The path of the behaviour's node, or null once it is gone.
    static void Write(const Ref<T>& value, nlohmann::json& out) {
        T* behaviour = value.Get();
        WriteNodePath(behaviour ? &behaviour->node() : nullptr, out);
    }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static constexpr bool kDeferred = FieldCodec<V>::kDeferred;
    static void Read(std::vector<V>& out, const JsonView& json, const FieldContext& context) {
        if (!json.IsArray()) json.Fail("an array");
        std::vector<V> read;
        for (const JsonView& item : json.Items()) FieldCodec<V>::Read(read.emplace_back(), item, context);
        out = std::move(read);
    }
    static void Write(const std::vector<V>& values, nlohmann::json& out) requires WritableField<V> {
        FieldJsonArray(out);
        for (const V& value : values) FieldCodec<V>::Write(value, FieldJsonAppend(out));
    }
};

/// A plain record (not a behaviour) that lists its fields, as a JSON object of them: members left out
/// keep the record's defaults. Its fields that name nodes wait for the tree on their own.
template <class R>
    struct FieldCodec < R,
    std::enable_if_t < !std::is_base_of_v<Behaviour, R> && requires(FieldBinder & b) {
    R::Fields(b);
} >> {
    static constexpr bool kDeferred = false;
    static void Read(R & out, const JsonView& json, const FieldContext& context) {
        if (!json.IsObject()) json.Fail("an object of " + RecordTypeName(typeid(R)) + " fields");
        out = R{};
        FieldBinder::Of<R>().ReadRecord(&out, json, context, RecordTypeName(typeid(R)));
    }
    static void Write(const R& value, nlohmann::json& out) {
        FieldBinder::Of<R>().WriteRecord(&value, out);
    }
};

/// `[{"target": "Body/Sword", "method": "Enable"}, ...]`, with an optional `"type": "Weapon"` to call
/// one behaviour rather than every behaviour of the node that has the method.
template <>
struct FieldCodec<EventList> {
    static constexpr bool kDeferred = true;
    static void Read(EventList& out, const JsonView& json, const FieldContext& context);
};

}  // namespace engine
