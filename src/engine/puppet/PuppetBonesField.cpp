/*
 * Reads a JSON array of bones into PuppetBoneDefs and builds the puppet from them in one call.
 * Every entry is read and checked before Build runs, so a bad one leaves the puppet without bones.
 * Optional members that are absent keep the defaults of PuppetBoneDef.
 */
#include "engine/puppet/PuppetBonesField.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Keep in step with the members ReadBone reads and with the list in its message. A key not named
// here is refused, so a misspelt optional member is reported instead of quietly leaving the
// default.
constexpr const char* kBoneMembers[] = {"name", "target", "visual", "parent",       "shape",
                                        "size", "center", "mass",   "angularLower", "angularUpper"};

Node* RequiredNode(const JsonView& json, const FieldContext& context) {
    Node* node = ReadNodePath(json, context);
    if (!node) json.Fail("the path of a node (the animated bone)");
    return node;
}

PuppetBoneDef ReadBone(const JsonView& json, int index, const FieldContext& context) {
    if (!json.IsObject()) json.Fail(R"(a bone {"name", "target", ...})");
    for (auto& [key, value] : json.Members())
        if (std::find(std::begin(kBoneMembers), std::end(kBoneMembers), key) == std::end(kBoneMembers))
            value.Fail(
                "a bone member (name, target, visual, parent, shape, size, center, mass, angularLower, "
                "angularUpper)");
    PuppetBoneDef def;
    def.name = json["name"].String();
    def.target = RequiredNode(json["target"], context);
    if (json.Has("visual")) def.visual = ReadNodePath(json["visual"], context);
    if (json.Has("parent")) {
        JsonView parent = json["parent"];
        def.parent = parent.Int();
        // `index` is this bone's own place in the list, so bone 2 may name -1, 0 or 1 but not
        // itself. This rules out cycles and meets Puppet::Build's demand for an earlier parent.
        if (def.parent < -1 || def.parent >= index)
            parent.Fail("-1 (the root bone) or the index of an earlier bone");
    }
    // The result is an index into the list given here: "capsule" is 0 and "box" is 1, so the order
    // of the two names matters.
    if (json.Has("shape")) def.box = FieldBinder::ReadEnumIndex(json["shape"], {"capsule", "box"}) == 1;
    // A bone's body and volume within the limits of any other.
    auto limited = [&](const char* key, Limits limits) {
        FieldBinder::CheckNumbers(json[key], limits);
        return json[key];
    };
    if (json.Has("size")) def.size = limited("size", Limits::Between(0, Collider::kMaxExtent)).AsVec3();
    // An offset may point either way along an axis, so its range is symmetric, whereas a size
    // starts at 0.
    if (json.Has("center"))
        def.center = limited("center", Limits::Between(-Collider::kMaxExtent, Collider::kMaxExtent)).AsVec3();
    if (json.Has("mass"))
        def.mass = limited("mass", Limits::Between(Rigidbody::kMinMass, Rigidbody::kMaxMass)).Float();
    if (json.Has("angularLower")) def.angularLower = json["angularLower"].AsVec3();
    if (json.Has("angularUpper")) def.angularUpper = json["angularUpper"].AsVec3();
    return def;
}

}  // namespace

void ReadPuppetBones(Puppet& puppet, const JsonView& json, const FieldContext& context) {
    if (!json.IsArray()) json.Fail("an array of bones");
    // Puppet::Build may be called only once, so a second list is refused before any bone is read.
    if (puppet.BoneCount() > 0) json.Fail("one bone list per puppet (this one is built already)");
    std::vector<PuppetBoneDef> defs;
    // The size before the push is the index of the bone being read: 0 for the first, 1 for the
    // second.
    for (const JsonView& bone : json.Items())
        defs.push_back(ReadBone(bone, static_cast<int>(defs.size()), context));
    puppet.Build(defs);
}

}  // namespace engine
