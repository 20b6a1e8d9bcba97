/*
 * Builds node trees from JSON, expanding prefab instances in place. BuildNode creates a plain node
 * itself, or for an instance calls BuildPrefab, which loads the prefab's file and calls BuildNode
 * on its root; the two recurse through children and nested prefabs. They share one LoadContext,
 * which carries the node depth, the prefabs under construction and the root held inactive. An
 * instance's overrides, header and extra children are applied after its prefab's tree is built.
 */
#include "engine/data/NodeTree.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Scene.h"
#include "engine/data/DataDirectory.h"

namespace engine {

namespace {

// Touches only what the JSON gives, so on an instance the prefab root keeps its other values.
void ReadHeader(Node& node, const JsonView& json) {
    if (json.Has("name")) node.SetName(json["name"].String());
    if (json.Has("tag")) node.SetTag(json["tag"].String());
    if (json.Has("layer")) {
        JsonView layer = json["layer"];
        int value = layer.Int();
        if (value < 0 || value > 31) layer.Fail("a layer from 0 to 31");
        node.SetLayer(value);
    }
    if (json.Has("position")) node.SetLocalPosition(json["position"].AsVec3());
    if (json.Has("rotation")) node.SetLocalRotation(json["rotation"].AsQuat());
    if (json.Has("scale")) {
        JsonView scale = json["scale"];
        const Vec3 value = scale.AsVec3();
        // A zero side flattens the node and all it holds: nothing under it can be seen, struck or
        // turned back into the world (its inverse is undefined).
        if (value.x == 0 || value.y == 0 || value.z == 0) scale.Fail("a scale without a zero side");
        node.SetLocalScale(value);
    }
}

void ReadBehaviour(Node& node, const JsonView& json, const PathScope& scope, LoadContext& load) {
    if (!json.IsObject()) json.Fail("a behaviour {\"type\": name, fields...}");
    // Kept as a view so that an unknown type is reported at its own "/type" pointer.
    JsonView typeJson = json["type"];
    const BehaviourType* type = BehaviourTypes::Find(typeJson.String());
    if (!type) typeJson.Fail("a registered behaviour type");
    Behaviour& behaviour = type->add(node);
    behaviour.SetEnabled(json.Bool("enabled", true));
    FieldBinder::Of(*type).Read(behaviour, json, {&node, scope, &load}, type->name, {"type", "enabled"});
    load.Track(behaviour, *type, json);
}

void ReadOverrides(Node& instance, const JsonView& overrides, const PathScope& scope, LoadContext& load) {
    for (auto& [path, byType] : overrides.Members()) {
        Node* node = instance.Find(path);
        if (!node)
            throw DataError(overrides.File() + ": " + byType.Pointer() +
                            ": expected the path of a node in prefab '" + instance.Name() + "', got \"" +
                            path + "\"");
        for (auto& [typeName, fields] : byType.Members()) {
            // An unknown type and a type the node lacks both leave `behaviour` null and share one
            // error. The match is on the exact class: a behaviour derived from the named type does
            // not count.
            const BehaviourType* type = BehaviourTypes::Find(typeName);
            Behaviour* behaviour = nullptr;
            if (type)
                for (auto& b : node->Behaviours())
                    if (const Behaviour& on = *b; std::type_index(typeid(on)) == type->type) {
                        behaviour = b.get();
                        break;
                    }
            if (!behaviour)
                throw DataError(overrides.File() + ": " + fields.Pointer() +
                                ": expected a behaviour type on '" + node->Path() + "', got \"" + typeName +
                                "\"");
            // When left out, the prefab's own setting stays, whereas ReadBehaviour falls back to
            // true.
            if (fields.Has("enabled")) behaviour->SetEnabled(fields["enabled"].Bool());
            FieldBinder::Of(*type).Read(*behaviour, fields, {node, scope, &load}, type->name, {"enabled"});
        }
    }
}

}  // namespace

std::string PrefabPath(const std::string& name) {
    return DataDirectory() + "/prefabs/" + name + ".json";
}

Node& BuildPrefab(const std::string& name, Node* parent, LoadContext& load, const JsonView* where) {
    // With `where` the error points at the JSON that named the prefab; a call from code has none,
    // so the message names the prefab instead.
    auto refuse = [&](const std::string& expected) {
        if (where) where->Fail(expected);
        throw DataError("prefab \"" + name + "\": expected " + expected);
    };
    if (!SceneManager::IsPlainName(name)) refuse("a plain prefab name (no path separators or \"..\")");
    // Holds the prefabs still being built, outermost first. A containing B containing A is refused
    // at the second A, while two A's side by side are fine, since each is popped when done.
    if (std::find(load.prefabs.begin(), load.prefabs.end(), name) != load.prefabs.end())
        refuse("a prefab that does not contain itself");
    std::string path = PrefabPath(name);
    // With an error code, a path that cannot be examined gives false instead of a filesystem
    // exception.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) refuse("the name of a prefab file " + path);
    // Handed to `load` because a local document would end with this call, along with the tree that
    // the views point into.
    const JsonDocument& document = load.Keep(JsonDocument::Load(path));
    load.prefabs.push_back(name);
    JsonView root = document.Root();
    if (!root.IsObject()) root.Fail("a node {\"name\": ..., ...}");
    // The empty scope tells BuildNode to make this root the scope for the paths in its file.
    Node& node = BuildNode(root, parent, PathScope{nullptr, nullptr}, load);
    load.prefabs.pop_back();
    return node;
}

Node& BuildNode(const JsonView& json, Node* parent, const PathScope& scope, LoadContext& load) {
    if (!json.IsObject()) json.Fail("a node {\"name\": ..., ...}");
    bool instance = json.Has("prefab");
    if (instance)
        json.ExpectKeys({"prefab", "name", "tag", "layer", "active", "position", "rotation", "scale",
                         "overrides", "children", "behaviours"},
                        "a prefab instance");
    else
        json.ExpectKeys(
            {"name", "tag", "layer", "active", "position", "rotation", "scale", "behaviours", "children"},
            "a node");
    // The depth counts nodes: an instance is one node, its prefab's root (counted as that is built).
    if (load.depth >= kMaxDataDepth)
        json.Fail("nodes nested at most " + std::to_string(kMaxDataDepth) +
                  " deep (prefab instances included)");
    Node* node;
    if (instance) {
        JsonView prefab = json["prefab"];
        node = &BuildPrefab(prefab.String(), parent, load, &prefab);
    } else {
        node = &Node::Create(json["name"].String(), parent);
        // A parent is created before its children, so the first node to get here is the tree's
        // root, even when that root comes from a prefab nested at the top of another.
        if (load.holdRoot && !load.held) {
            // Built inactive so that nothing wakes before the tree is whole and its fields are set.
            node->SetActive(false);
            load.held = node;
        }
    }
    ++load.depth;
    // Lowers the depth on every way out, exceptions included.
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{load.depth};
    // A prefab's root is its own scope; everything else in the file shares the file's scope.
    PathScope own = scope.root || scope.scene ? scope : PathScope{nullptr, node};
    // Runs before the extra children are added, so override paths can only find nodes of the
    // prefab itself.
    if (instance && json.Has("overrides")) ReadOverrides(*node, json["overrides"], own, load);
    ReadHeader(*node, json);
    if (json.Has("behaviours")) {
        // "behaviours" is among the keys accepted above, so it gets this more helpful message
        // instead of the general one.
        if (instance) json["behaviours"].Fail("no behaviours on a prefab instance (use \"overrides\")");
        for (const JsonView& behaviour : json["behaviours"].Items())
            ReadBehaviour(*node, behaviour, own, load);
    }
    if (json.Has("children"))
        for (const JsonView& child : json["children"].Items()) BuildNode(child, node, own, load);
    if (json.Has("active")) {
        bool active = json["active"].Bool();
        // The held root must stay inactive for now, so its wish is only noted. For nested
        // instances the outer file is read last and its value wins.
        if (node == load.held)
            load.heldActive = active;
        else
            node->SetActive(active);
    }
    return *node;
}

}  // namespace engine
