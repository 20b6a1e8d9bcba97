/*
 * Reads controllers and clips named in JSON, or clips written inline, and checks that a node's
 * behaviours answer their events. File names go through AnimationFile, which reports a bad or
 * missing one at the JSON value that holds it. The UnansweredEvent overloads return a message
 * rather than fail themselves; the controller one applies the clip one to its states' clips and
 * stops at the first fault.
 */
#include "engine/animation/AnimationFields.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/EventList.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/data/DataDirectory.h"

namespace engine {

namespace {

/// The path of data/animations/<name>.json named at `json`, which must exist.
std::string AnimationFile(const JsonView& json, const char* what) {
    if (!json.Raw().is_string()) json.Fail(std::string("the plain name of ") + what + " file, or null");
    std::string name = json.String();
    std::string path = DataDirectory() + "/animations/" + name + ".json";
    // The name is tested first, so one that is not plain never reaches the file system.
    if (!SceneManager::IsPlainName(name) || !std::filesystem::is_regular_file(path))
        json.Fail(std::string("the plain name of ") + what + " file in animations/");
    return path;
}

}  // namespace

std::string UnansweredEvent(const Node& node, const AnimationClip* clip) {
    if (!clip) return "";
    for (const AnimationEvent& event : clip->events)
        if (!EventList::CanCall(node, event.method))
            return "expected clip events that a behaviour on '" + node.Path() + "' answers, got \"" +
                   event.method + "\" in clip \"" + clip->name + "\"";
    return "";
}

std::string UnansweredEvent(const Node& node, const AnimatorController* controller) {
    if (!controller) return "";
    for (const AnimatorLayer& layer : controller->layers)
        for (const AnimatorState& state : layer.states) {
            // A state without a clip of its own passes null, which yields "" and leaves the answer
            // to its children.
            std::string fault = UnansweredEvent(node, state.clip.get());
            for (const BlendChild& child : state.children)
                if (fault.empty()) fault = UnansweredEvent(node, child.clip.get());
            if (!fault.empty()) return fault;
        }
    return "";
}

std::shared_ptr<const AnimatorController> ReadController(const JsonView& json) {
    if (json.IsNull()) return nullptr;
    // Called for its checks alone: LoadNamed takes the directory and the name, not the path.
    AnimationFile(json, "a controller");
    return AnimatorController::LoadNamed(DataDirectory(), json.String());
}

std::shared_ptr<const AnimationClip> ReadClip(const JsonView& json) {
    if (json.IsNull()) return nullptr;
    if (json.IsObject())
        return std::make_shared<AnimationClip>(AnimationClip::FromJson(json, json.String("name", "")));
    return AnimationClip::Load(AnimationFile(json, "a clip"));
}

}  // namespace engine
