/*
 * Moves field values between JSON and C++ objects by name. A FieldBinder holds a list of entries,
 * and ReadMembers walks the keys of a JSON object and calls the matching entry's reader. During a
 * load, reads that need the finished node tree are put off in the LoadContext, and loaded
 * behaviours are tracked there. Finish() runs the deferred reads first and then checks required
 * references and named rules, so it has to come after the tree has been built. Bad data ends in an
 * error that gives the file and the place in it.
 */
#include "engine/data/FieldBinder.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Scene.h"

namespace engine {

// "." is the node itself and "./Gun" is looked up below it; other paths start at the prefab root
// when there is one, else at the scene.
Node* PathScope::Find(std::string_view path, Node& self) const {
    if (path == ".") return &self;
    if (path.starts_with("./")) return self.Find(path.substr(2));
    if (root) return root->Find(path);
    return scene && !path.empty() ? scene->Find(path) : nullptr;
}

void LoadContext::RunDeferred() {
    // A deferred read may defer more (a prefab inside a prefab does not, but keep it safe).
    for (size_t i = 0; i < deferred_.size(); ++i) {
        // Moved out before the call, because a read that defers another may make deferred_
        // reallocate under the running function. The loop goes by index for the same reason.
        auto fix = std::move(deferred_[i]);
        fix();
    }
    deferred_.clear();
}

void LoadContext::Track(Behaviour& behaviour, const BehaviourType& type, const JsonView& json) {
    // The type is kept by address and must outlive Finish(); the Ref lets Finish() notice a
    // behaviour destroyed in the meantime.
    tracked_.push_back({Ref<Behaviour>(behaviour), &type, json.File(), json.Pointer()});
}

void LoadContext::Finish() {
    RunDeferred();
    // Checked only now: a prefab's field may be filled by the scene's overrides, and a clip's events
    // may be answered by a behaviour further down the file.
    std::map<const BehaviourType*, FieldBinder> binders;
    // One binder per type, so a hundred behaviours of one type list their fields once.
    for (const Tracked& t : tracked_) {
        const Behaviour* behaviour = t.behaviour.Get();
        if (!behaviour) continue;
        auto it = binders.find(t.type);
        if (it == binders.end()) it = binders.emplace(t.type, FieldBinder::Of(*t.type)).first;
        it->second.CheckLoaded(*behaviour, t.file, t.pointer);
    }
    tracked_.clear();
}

const JsonDocument& LoadContext::Keep(JsonDocument document) {
    // Each document has its own allocation, so references returned earlier stay good when the
    // vector grows.
    documents_.push_back(std::make_unique<JsonDocument>(std::move(document)));
    return *documents_.back();
}

bool Limits::Allows(double value) const {
    // NaN and the infinities are refused even when no limits are set.
    if (!std::isfinite(value)) return false;
    return (minExcluded ? value > min : value >= min) && value <= max;
}

std::string Limits::Expected(bool whole) const {
    auto text = [](double v) {
        std::ostringstream out;
        out << v;
        return out.str();
    };
    // Gives the wording for error messages: whole with only a minimum of 1 reads "a whole number
    // of at least 1", and an excluded minimum of 0 alone reads "a number above 0".
    std::string kind = whole ? "a whole number" : "a number";
    bool bounded = std::isfinite(max);
    if (std::isfinite(min) && bounded) return kind + " from " + text(min) + " to " + text(max);
    if (std::isfinite(min)) return kind + (minExcluded ? " above " : " of at least ") + text(min);
    if (bounded) return kind + " of at most " + text(max);
    return whole ? "a whole number" : "a finite number";
}

void FieldBinder::CheckHeld(const JsonView& json, const Limits& limits, double lowest, double max,
                            bool whole) {
    // The number is tested as written in the JSON: with a max of 100, 150 fails. Anything but a
    // number passes through unremarked.
    if (!json.Raw().is_number()) return;
    double wanted = json.Raw().get<double>();
    if (wanted < lowest || wanted > max) json.Fail(limits.Expected(whole));
}

size_t FieldBinder::Add(std::string name, Reader read, Writer write) {
    Entry entry;
    entry.name = std::move(name);
    entry.read = std::move(read);
    entry.write = std::move(write);
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == entry.name) {
            // A name added again replaces the earlier entry in place, keeping its index and
            // position but none of its rules, such as required. Names therefore stay unique in the
            // list.
            entries_[i] = std::move(entry);
            return i;
        }
    entries_.push_back(std::move(entry));
    return entries_.size() - 1;
}

size_t FieldBinder::AddMember(std::string name, bool ownerIsBehaviour, bool deferred, Locate locate,
                              ValueReader read, ValueWriter write) {
    // The reader gets the owner's address and lets `locate` turn it into the member's, so one
    // entry serves every object of the type.
    Reader reader = [ownerIsBehaviour, deferred, locate, read](void* owner, const JsonView& json,
                                                               const FieldContext& context) {
        if (!deferred || !context.load) return read(locate(owner), json, context);
        // As `Later`: read once the tree of the load exists, while the holder lives.
        Behaviour* holder = ownerIsBehaviour ? static_cast<Behaviour*>(owner) : context.holder;
        assert(holder && "a record read during a load belongs to a behaviour");
        Ref<Behaviour> alive(holder);
        // View and context are copied, since the arguments are gone when this runs. The owner
        // stays a raw address, so a record must not be moved before then, for instance by its
        // vector growing.
        context.load->Defer([alive, owner, locate, read, json, context] {
            if (alive.Get()) read(locate(owner), json, context);
        });
    };
    // Without a `write` function this stays empty, and WriteRecord leaves the field out.
    Writer writer;
    if (write)
        writer = [locate, write](const void* owner, nlohmann::json& out) {
            write(locate(const_cast<void*>(owner)), out);
        };
    return Add(std::move(name), std::move(reader), std::move(writer));
}

FieldBinder::Rules& FieldBinder::Rules::Required(Holes holes) {
    // Found by index, since an address would go stale when a later Add makes entries_ grow.
    Entry& entry = binder_->entries_[index_];
    // CheckLoaded calls `presence` on required entries, so it has to be set.
    assert(entry.presence && "only a behaviour's references and lists of them can be required");
    entry.required = true;
    entry.holes = holes;
    return *this;
}

void FieldBinder::CheckNumbers(const JsonView& json, const Limits& limits) {
    if (json.Raw().is_number()) {
        // The float bound matters even without limits: 1e39 is a finite double but has no finite
        // float.
        double value = json.Raw().get<double>();
        if (!limits.Allows(value) || std::fabs(value) > std::numeric_limits<float>::max())
            json.Fail(limits.Expected(false));
    } else if (json.IsArray()) {
        // Nested arrays are followed to any depth, and the failure names the single item at fault.
        for (const JsonView& item : json.Items()) CheckNumbers(item, limits);
    }
    // Anything else is for the field's reader to refuse.
}

void FieldBinder::CheckLoaded(const Behaviour& behaviour, const std::string& file,
                              const std::string& pointer) const {
    for (const Entry& entry : entries_) {
        if (!entry.required) continue;
        // An empty text means nothing is missing; otherwise it ends the error's sentence. The
        // first fault found throws, with required references tested before the named checks.
        std::string missing = entry.presence(behaviour, entry.holes);
        if (!missing.empty())
            throw DataError(file + ": " + pointer + "/" + entry.name +
                            ": expected a required reference, but " + missing);
    }
    for (const NamedCheck& named : checks_) {
        std::string fault = named.check(behaviour);
        if (!fault.empty()) throw DataError(file + ": " + pointer + "/" + named.field + ": " + fault);
    }
}

const FieldBinder::Entry* FieldBinder::Find(std::string_view name) const {
    for (auto& entry : entries_)
        if (entry.name == name) return &entry;
    return nullptr;
}

FieldBinder FieldBinder::Of(const BehaviourType& type) {
    FieldBinder binder;
    // A type without a field function gets an empty binder, which refuses any key that is not
    // skipped.
    if (type.fields) type.fields(binder);
    return binder;
}

void FieldBinder::Read(Behaviour& behaviour, const JsonView& json, const FieldContext& context,
                       const std::string& typeName, std::initializer_list<std::string_view> skip) const {
    // The caller's context is copied to set the holder, by which a deferred read knows whether its
    // target still lives.
    FieldContext own = context;
    own.holder = &behaviour;
    ReadMembers(&behaviour, json, own, typeName, skip);
}

void FieldBinder::ReadRecord(void* record, const JsonView& json, const FieldContext& context,
                             const std::string& typeName,
                             std::initializer_list<std::string_view> skip) const {
    // The context goes on unchanged, so the holder is still the behaviour around the record.
    ReadMembers(record, json, context, typeName, skip);
}

void FieldBinder::WriteRecord(const void* record, nlohmann::json& out) const {
    // Made an object first, so a record with nothing to write becomes {} and not null.
    out = nlohmann::json::object();
    for (auto& entry : entries_)
        if (entry.write) entry.write(record, out[entry.name]);
}

void FieldBinder::ReadMembers(void* owner, const JsonView& json, const FieldContext& context,
                              const std::string& typeName,
                              std::initializer_list<std::string_view> skip) const {
    // The JSON's keys drive the loop, so a field it does not mention keeps its present value; that
    // lets overrides name just what they change.
    for (auto& [key, value] : json.Members()) {
        // Skipped keys are passed over before the look-up, so they need no entry.
        if (std::find(skip.begin(), skip.end(), key) != skip.end()) continue;
        const Entry* entry = Find(key);
        if (!entry) {
            std::string names;
            for (auto& s : entries_) names += (names.empty() ? "" : ", ") + s.name;
            // A misspelt key is an error and not ignored; fields read before it keep their new
            // values.
            throw DataError(json.File() + ": " + value.Pointer() + ": expected a field of " + typeName +
                            (names.empty() ? " (it has none)" : " (" + names + ")") + ", got \"" + key +
                            "\"");
        }
        entry->read(owner, value, context);
    }
}

int FieldBinder::ReadEnumIndex(const JsonView& json, const std::vector<std::string>& names) {
    std::string list;
    for (auto& n : names) list += (list.empty() ? "" : ", ") + n;
    // With names Idle and Run, both "Run" and 1 give 1, while 2 and -1 fail.
    if (json.Raw().is_string()) {
        auto it = std::find(names.begin(), names.end(), json.String());
        if (it == names.end()) json.Fail("one of " + list);
        return static_cast<int>(it - names.begin());
    }
    // 1.0 is refused too, as the JSON library holds it as a floating-point number.
    if (!json.Raw().is_number_integer()) json.Fail("one of " + list + " or its number");
    int index = json.Int();
    if (index < 0 || index >= static_cast<int>(names.size()))
        json.Fail("one of " + list + " or a number from 0 to " + std::to_string(names.size() - 1));
    return index;
}

std::string BehaviourTypeName(const std::type_info& type) {
    const BehaviourType* registered = BehaviourTypes::Find(std::type_index(type));
    return registered ? registered->name : PlainTypeName(type);
}

std::string PlainTypeName(const std::type_info& type) {
    std::string name = TypeName(type);
    // Cuts at the last "::", so "engine::Door" becomes "Door"; a name without one is returned
    // whole.
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void FieldJson(float value, nlohmann::json& out) {
    out = value;
}
void FieldJson(int value, nlohmann::json& out) {
    out = value;
}
void FieldJson(long long value, nlohmann::json& out) {
    out = value;
}
void FieldJson(bool value, nlohmann::json& out) {
    out = value;
}
void FieldJson(const std::string& value, nlohmann::json& out) {
    out = value;
}
void FieldJson(const Vec2& value, nlohmann::json& out) {
    // Vectors, quaternions and colours become plain arrays whose order carries the meaning: Vec2
    // (1, 2) is [1, 2].
    out = {value.x, value.y};
}
void FieldJson(const Vec3& value, nlohmann::json& out) {
    out = {value.x, value.y, value.z};
}
void FieldJson(const Quat& value, nlohmann::json& out) {
    out = {value.x, value.y, value.z, value.w};
}
void FieldJson(const Color& value, nlohmann::json& out) {
    out = {value.r, value.g, value.b, value.a};
}
void FieldJson(const Curve& value, nlohmann::json& out) {
    // Set first, so a curve without keys is written as [] and not null.
    out = nlohmann::json::array();
    for (const Keyframe& k : value.Keys()) out.push_back({k.time, k.value, k.inTangent, k.outTangent});
}
void FieldJsonArray(nlohmann::json& out) {
    out = nlohmann::json::array();
}
nlohmann::json& FieldJsonAppend(nlohmann::json& out) {
    // Returns the new null element for the caller to fill; the reference holds only until the next
    // append.
    return out.emplace_back();
}

void WriteNodePath(const Node* node, nlohmann::json& out) {
    if (!node)
        out = nullptr;
    else
        out = node->Path();
}

Node* ReadNodePath(const JsonView& json, const FieldContext& context) {
    // Null is a valid "no node", unlike a path that leads nowhere, which fails below.
    if (json.IsNull()) return nullptr;
    if (!json.Raw().is_string()) json.Fail("a node path (a string) or null");
    // `context.node` is dereferenced for every path, also one that starts at a root, so it must be
    // set.
    Node* node = context.scope.Find(json.String(), *context.node);
    if (!node)
        json.Fail(std::string("the path of a node in this ") + (context.scope.root ? "prefab" : "scene"));
    return node;
}

void FieldCodec<EventList>::Read(EventList& out, const JsonView& json, const FieldContext& context) {
    if (!json.IsArray()) json.Fail("an event list: an array of {\"target\", \"method\"}");
    // Calls gather in a local list, so a fault halfway leaves `out` as it was.
    EventList read;
    for (const JsonView& call : json.Items()) {
        if (!call.IsObject()) call.Fail("a callback {\"target\": path, \"method\": name}");
        JsonView targetJson = call["target"];
        Node* node = ReadNodePath(targetJson, context);
        // ReadNodePath accepts null, but a callback needs a target.
        if (!node)
            targetJson.Fail("the path of a node in this " +
                            std::string(context.scope.root ? "prefab" : "scene"));
        JsonView methodJson = call["method"];
        std::string method = methodJson.String();
        Object* target = node;
        if (call.Has("type")) {
            JsonView typeJson = call["type"];
            const BehaviourType* type = BehaviourTypes::Find(typeJson.String());
            if (!type) typeJson.Fail("a registered behaviour type");
            Behaviour* behaviour = nullptr;
            for (auto& b : node->Behaviours())
                if (const Behaviour& on = *b; std::type_index(typeid(on)) == type->type) {
                    behaviour = b.get();
                    break;
                }
            if (!behaviour) typeJson.Fail("a behaviour type present on " + node->Path());
            // With a "type", the method must be in that type's own table; without one, the node
            // stays the target and CanCall decides.
            if (type->methods.find(method) == type->methods.end()) {
                std::string names;
                for (auto& [name, fn] : type->methods) names += (names.empty() ? "" : ", ") + name;
                methodJson.Fail("a method of " + type->name +
                                (names.empty() ? " (it has none)" : " (" + names + ")"));
            }
            target = behaviour;
        } else if (!EventList::CanCall(*node, method)) {
            methodJson.Fail("a method of a behaviour on " + node->Path());
        }
        read.Add(*target, method);
    }
    out = std::move(read);
}

}  // namespace engine
