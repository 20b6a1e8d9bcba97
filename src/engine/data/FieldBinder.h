#pragma once

#include <functional>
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
    /// Keeps a document alive for the deferred reads that look into it.
    const JsonDocument& Keep(JsonDocument document);
    /// Prefabs being built, outermost first (to refuse a prefab that contains itself).
    std::vector<std::string> prefabs;
    /// With `holdRoot`, the first node built is kept inactive as `held` and the activity its data asks
    /// for is left in `heldActive`, for the caller to apply once the tree is whole.
    bool holdRoot = false;
    Node* held = nullptr;
    bool heldActive = true;

  private:
    std::vector<std::function<void()>> deferred_;
    std::vector<std::unique_ptr<JsonDocument>> documents_;
};

/// What a field read needs besides its JSON: the node of the behaviour and the scope of its paths.
struct FieldContext {
    Node* node = nullptr;
    PathScope scope;
    LoadContext* load = nullptr;
};

/// How a value of type V is read from JSON. `kDeferred` values name nodes and are read after the tree
/// is built.
template <class V, class = void>
struct FieldCodec;

/// The designer fields of one behaviour type, listed once by `static void Fields(FieldBinder& b)`:
/// `b.Field("MaxHealth", &Point::MaxHealth);`. Serves loading and checking of scenes and prefabs.
/// Field kinds: float, int, bool, std::string, Vec2, Vec3, Quat, Color, Curve, Gradient, enums (by
/// name with a list of names, or by number), Ref<Node> and Ref<Behaviour type> (by node path),
/// std::vector of any of these, and EventList. Values behind setters or with readers of their own go
/// through `Property`.
class FieldBinder {
  public:
    using Reader = std::function<void(Behaviour&, const JsonView&, const FieldContext&)>;
    struct Entry {
        std::string name;
        Reader read;
    };

    template <class T, class V>
    void Field(std::string name, V T::*member) {
        static_assert(std::is_base_of_v<Behaviour, T>, "fields belong to behaviours");
        Add(std::move(name), [member](Behaviour& b, const JsonView& json, const FieldContext& context) {
            if constexpr (FieldCodec<V>::kDeferred) {
                Ref<Behaviour> owner(b);
                context.load->Defer([owner, member, json, context] {
                    if (Behaviour* alive = owner.Get())
                        FieldCodec<V>::Read(static_cast<T&>(*alive).*member, json, context);
                });
            } else {
                FieldCodec<V>::Read(static_cast<T&>(b).*member, json, context);
            }
        });
    }

    /// An enum field read by name (`names[i]` is the value i) or by number within the list.
    template <class T, class E>
    requires std::is_enum_v<E>
    void Field(std::string name, E T::*member, std::vector<std::string> names) {
        Add(std::move(name), [member, names](Behaviour& b, const JsonView& json, const FieldContext&) {
            static_cast<T&>(b).*member = static_cast<E>(ReadEnumIndex(json, names));
        });
    }

    /// A field handed to a setter (`b.Property("positions", &LineRenderer::SetPositions)`), read through
    /// the codec of the setter's parameter type.
    template <class T, class V>
    void Property(std::string name, void (T::*setter)(V)) {
        static_assert(std::is_base_of_v<Behaviour, T>, "fields belong to behaviours");
        using Value = std::remove_cvref_t<V>;
        Add(std::move(name), [setter](Behaviour& b, const JsonView& json, const FieldContext& context) {
            auto apply = [setter, json, context](Behaviour& target) {
                Value value{};
                FieldCodec<Value>::Read(value, json, context);
                (static_cast<T&>(target).*setter)(std::move(value));
            };
            if constexpr (FieldCodec<Value>::kDeferred) {
                Ref<Behaviour> owner(b);
                context.load->Defer([owner, apply] {
                    if (Behaviour* alive = owner.Get()) apply(*alive);
                });
            } else {
                apply(b);
            }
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
        static_assert(std::is_base_of_v<Behaviour, T>, "fields belong to behaviours");
        Add(std::move(name),
            [read = std::move(read), when](Behaviour& b, const JsonView& json, const FieldContext& context) {
                if (when == When::AfterTree) {
                    Ref<Behaviour> owner(b);
                    context.load->Defer([owner, read, json, context] {
                        if (Behaviour* alive = owner.Get()) read(static_cast<T&>(*alive), json, context);
                    });
                } else {
                    read(static_cast<T&>(b), json, context);
                }
            });
    }

    const std::vector<Entry>& Entries() const { return entries_; }
    const Entry* Find(std::string_view name) const;

    /// The binder of a registered type (empty when the type lists no fields).
    static FieldBinder Of(const BehaviourType& type);
    /// Reads the members of `json` into `behaviour`, skipping the keys in `skip`; a member that is not a
    /// field of the type throws DataError listing the fields.
    void Read(Behaviour& behaviour, const JsonView& json, const FieldContext& context,
              const std::string& typeName, std::initializer_list<std::string_view> skip) const;

    static int ReadEnumIndex(const JsonView& json, const std::vector<std::string>& names);

  private:
    void Add(std::string name, Reader read);
    std::vector<Entry> entries_;
};

/// A registered name of a behaviour type, for messages ("Point"), or its C++ name.
std::string BehaviourTypeName(const std::type_info& type);
/// Resolves a node path read from `json` (a string, or null for no node) in `context`'s scope.
/// A path that names no node throws DataError.
Node* ReadNodePath(const JsonView& json, const FieldContext& context);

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
};

/// An enum without names is read as its number.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr bool kDeferred = false;
    static void Read(E& out, const JsonView& json, const FieldContext&) { out = static_cast<E>(json.Int()); }
};

template <>
struct FieldCodec<Ref<Node>> {
    static constexpr bool kDeferred = true;
    static void Read(Ref<Node>& out, const JsonView& json, const FieldContext& context) {
        out = Ref<Node>(ReadNodePath(json, context));
    }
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
};

/// `[{"target": "Body/Sword", "method": "Enable"}, ...]`, with an optional `"type": "Weapon"` to call
/// one behaviour rather than every behaviour of the node that has the method.
template <>
struct FieldCodec<EventList> {
    static constexpr bool kDeferred = true;
    static void Read(EventList& out, const JsonView& json, const FieldContext& context);
};

}  // namespace engine
