/*
 * Turns a scene's JSON document into nodes of a Scene. Load checks the name and the shape of the
 * root before it builds anything, then builds the top-level nodes in file order, all in one scope
 * and one LoadContext. Source wraps this in a callback that answers false when there is no such
 * file, while a file that exists but is bad still throws.
 */
#include "engine/data/SceneFiles.h"

#include <filesystem>

#include "engine/data/DataDirectory.h"
#include "engine/data/NodeTree.h"

namespace engine {

std::string SceneFiles::Path(const std::string& name) {
    return DataDirectory() + "/scenes/" + name + ".json";
}

void SceneFiles::Load(const std::string& name, Scene& scene) {
    if (!SceneManager::IsPlainName(name)) throw DataError("scene name \"" + name + "\" is not a plain name");
    LoadContext load;
    const JsonDocument& document = load.Keep(JsonDocument::Load(Path(name)));
    JsonView root = document.Root();
    if (!root.IsObject()) root.Fail("a scene {\"nodes\": [...]}");
    root.ExpectKeys({"nodes"}, "a scene");
    // A scene of nothing would open as a blank screen that never moves on.
    if (!root.Has("nodes")) root.Fail("a scene {\"nodes\": [...]} with at least one node");
    const JsonView nodes = root["nodes"];
    if (nodes.IsArray() && nodes.Size() == 0) nodes.Fail("at least one node");
    PathScope scope{&scene, nullptr};
    for (const JsonView& node : nodes.Items()) BuildNode(node, nullptr, scope, load);
    // Runs after the loop, when every top-level node has been built.
    load.Finish();
}

SceneSource SceneFiles::Source() {
    return [](const std::string& name, Scene& scene) {
        std::error_code error;
        // The error_code overload makes a failed lookup count as no file instead of throwing.
        if (!SceneManager::IsPlainName(name) || !std::filesystem::is_regular_file(Path(name), error))
            return false;
        Load(name, scene);
        return true;
    };
}

}  // namespace engine
