/*
 * Turns a JSON value into a Rigidbody pointer and hands it to a callback. An object takes the
 * puppet bone route and anything else is read as a node path. A bone's body exists only once its
 * puppet is built, so that route may queue itself once on the load and call `store` after the
 * caller has returned.
 */
#include "engine/puppet/PuppetBodyField.h"

#include "engine/puppet/Puppet.h"

namespace engine {

namespace {

void ReadPuppetBone(const std::function<void(Rigidbody*)>& store, const JsonView& json,
                    const FieldContext& context, bool waited) {
    for (auto& [key, value] : json.Members())
        if (key != "puppet" && key != "bone") value.Fail("a puppet bone member (puppet, bone)");
    if (!json.Has("puppet") || !json.Has("bone"))
        json.Fail(R"({"puppet": a node path, "bone": a bone name})");
    Node* node = ReadNodePath(json["puppet"], context);
    Puppet* puppet = node ? node->Get<Puppet>() : nullptr;
    if (!puppet) json["puppet"].Fail("the path of a node with a Puppet");
    if (puppet->BoneCount() == 0) {
        // The puppet's own bone list may be read after this field: look again once every other
        // deferred read of the load has run.
        if (waited || !context.load) json["puppet"].Fail("a puppet with a bone list");
        // The lambda copies all three arguments, since it runs after this call has ended. Passing
        // true makes the second look final, so a puppet still without bones fails instead of being
        // deferred again.
        context.load->Defer([store, json, context] { ReadPuppetBone(store, json, context, true); });
        return;
    }
    int bone = puppet->FindBone(json["bone"].String());
    if (bone < 0) json["bone"].Fail("the name of a bone of that puppet");
    store(&puppet->Body(static_cast<size_t>(bone)));
}

}  // namespace

void ReadBodyOrPuppetBone(const std::function<void(Rigidbody*)>& store, const JsonView& json,
                          const FieldContext& context) {
    if (json.IsObject()) {
        ReadPuppetBone(store, json, context, false);
        return;
    }
    Node* node = ReadNodePath(json, context);
    Rigidbody* body = node ? node->Get<Rigidbody>() : nullptr;
    // A null node is a valid "no body" and is stored as null; only a node that lacks a Rigidbody
    // is refused.
    if (node && !body) json.Fail("the path of a node with a Rigidbody, or a puppet bone's body");
    store(body);
}

}  // namespace engine
