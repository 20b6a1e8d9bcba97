#pragma once

#include "engine/data/FieldBinder.h"

namespace engine {

// Node trees in data files.
//
// A scene file, data/scenes/<name>.json, is `{"nodes": [node, ...]}` (the scene's roots, in order).
// A prefab file, data/prefabs/<name>.json, is one node: the prefab's root.
//
// A node:
//   {"name": "Enemy", "tag": "Enemy", "layer": 8, "active": true,
//    "position": [0, 0, 5], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "behaviours": [{"type": "Point", "enabled": true, "MaxHealth": 10, "Target": "Body/Head"}],
//    "children": [node, ...]}
// Everything but "name" may be left out (tag "Untagged", layer 0, active, identity pose). The pose is
// local to the parent; "rotation" is Euler degrees [x, y, z] (z, then x, then y) or a quaternion
// [x, y, z, w]. A behaviour names a registered type; its other members are the type's designer fields
// (see FieldBinder.h), so "type" and "enabled" are not field names.
//
// A prefab instance:
//   {"prefab": "Fighter", "name": "Player", "position": [...], ...,
//    "overrides": {"Body/Sword": {"Weapon": {"Damage": 3}}, "": {"Player": {"enabled": false}}},
//    "children": [node, ...]}
// builds the prefab's tree; "name", "tag", "layer", "active" and the pose replace the prefab root's when
// given; "overrides" sets fields of the first behaviour of a type on a node of the instance (by path
// from the instance's root, "" being the root); "children" adds nodes under the instance's root.
//
// Node paths in fields and event lists are resolved once the whole tree is built: in a scene from its
// roots ("Level/Enemy/Body"), in a prefab from its root ("Body/Head"), and from the field's own node
// when they start with "." ("./Arm"). Paths written in an instance's overrides or extra children
// belong to the file that writes them. Prefab and scene names are plain names (no "/", "\" or "..").

/// Builds one node (or prefab instance) from `json` under `parent` (null: a root of the active scene)
/// with paths resolved in `scope`. Fields that name nodes are deferred into `load`.
Node& BuildNode(const JsonView& json, Node* parent, const PathScope& scope, LoadContext& load);

/// Builds an instance of the prefab `name` under `parent`; `where` is the JSON that named it, for
/// errors. Deferred fields go into `load`.
Node& BuildPrefab(const std::string& name, Node* parent, LoadContext& load, const JsonView* where = nullptr);

/// The path of the prefab file `name`.
std::string PrefabPath(const std::string& name);

}  // namespace engine
