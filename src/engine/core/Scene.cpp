/*
 * Opens, swaps and closes scenes. LoadScene only notes a name; ApplyPendingLoad hands it to
 * LoadNow, which builds the new scene, finishes and frees the old one, then wakes the new. While
 * Build runs, building_ points at the unfinished scene and ActiveScene() returns it in place of
 * the old one. The persistent scene is a member of the manager, so a load never replaces it.
 */
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

Scene::~Scene() {
    roots_.clear();
}

Node* Scene::Find(std::string_view path) const {
    // "Level/Enemy" splits into root "Level" and the rest "Enemy"; without a slash the whole path
    // is the root's name. The first root of that name decides, so a second one with the same name
    // is not searched.
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (auto& root : roots_)
        if (root->Name() == rootName)
            return slash == std::string_view::npos ? root.get() : root->Find(path.substr(slash + 1));
    return nullptr;
}

void Scene::Wake() {
    // Set before the walk, so an Awake already sees IsLive() as true.
    live_ = true;
    // An Awake may move its root out of this scene (DontDestroyOnLoad), so walk a copy of the list.
    std::vector<Ref<Node>> roots;
    for (auto& root : roots_) roots.emplace_back(root.get());
    for (auto& root : roots)
        if (Node* node = root.Get()) node->WakeTree();
}

SceneManager::SceneManager() {
    persistent_.live_ = true;
    persistent_.manager_ = this;
}

SceneManager::~SceneManager() {
    UnloadAll();
}

void SceneManager::Register(std::string name, std::function<void(Scene&)> build) {
    registered_[std::move(name)] = std::move(build);
}

bool SceneManager::IsPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of("/\\:") == std::string::npos && name.find("..") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

void SceneManager::LoadScene(const std::string& name) {
    if (!IsPlainName(name)) throw SceneError("scene name '" + name + "' is not a plain name");
    // A later request before the load is applied replaces this one.
    pending_ = name;
}

void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= buildList_.size())
        throw SceneError("no scene at build index " + std::to_string(buildIndex) + " (the build list has " +
                         std::to_string(buildList_.size()) + ")");
    LoadScene(buildList_[static_cast<size_t>(buildIndex)]);
}

void SceneManager::ApplyPendingLoad() {
    if (pending_.empty()) return;
    // The request is taken out before loading, so a LoadScene made during the load stays pending
    // for the next call, and a load that throws is not tried again.
    std::string name = std::move(pending_);
    pending_.clear();
    LoadNow(name);
}

Scene& SceneManager::LoadNow(const std::string& name) {
    if (!IsPlainName(name)) throw SceneError("scene name '" + name + "' is not a plain name");
    auto it = std::find(buildList_.begin(), buildList_.end(), name);
    // A name listed twice gets its first index; one outside the build list gets -1.
    int index = it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
    auto scene = std::make_unique<Scene>(name, index);
    scene->manager_ = this;
    // The new scene's objects are made before the old ones go, so a bad scene leaves the old one running;
    // nothing of the new scene wakes until the old one has been torn down.
    building_ = scene.get();
    try {
        Build(*scene);
    } catch (...) {
        // The half-built scene is freed as the exception leaves, so building_ must not go on
        // pointing at it.
        building_ = nullptr;
        throw;
    }
    building_ = nullptr;
    if (active_) {
        // The size is read again on every turn, so a root added while another finishes is finished
        // too.
        for (size_t i = 0; i < active_->roots_.size(); ++i) active_->roots_[i]->FinishTree();
        active_.reset();
    }
    active_ = std::move(scene);
    active_->Wake();
    return *active_;
}

void SceneManager::Build(Scene& scene) {
    // A scene registered in code wins over a source that knows the same name.
    if (auto it = registered_.find(scene.Name()); it != registered_.end()) {
        it->second(scene);
        return;
    }
    for (auto& source : sources_)
        if (source(scene.Name(), scene)) return;
    throw SceneError("no scene named '" + scene.Name() + "'");
}

Scene& SceneManager::ActiveScene() {
    if (building_) return *building_;
    if (!active_) {
        active_ = std::make_unique<Scene>("Untitled", -1);
        active_->live_ = true;
        active_->manager_ = this;
    }
    return *active_;
}

void SceneManager::DontDestroyOnLoad(Node& node) {
    // The whole tree moves: given "Level/Enemy", it is Level that goes to the persistent scene.
    Node* root = &node;
    while (root->Parent()) root = root->Parent();
    root->MoveToScene(persistent_);
}

std::vector<Scene*> SceneManager::OpenScenes() {
    std::vector<Scene*> open;
    if (active_) open.push_back(active_.get());
    open.push_back(&persistent_);
    return open;
}

void SceneManager::UnloadAll() {
    for (Scene* scene : OpenScenes()) {
        // Every root of a scene is finished before its first node is freed.
        for (size_t i = 0; i < scene->roots_.size(); ++i) scene->roots_[i]->FinishTree();
        scene->roots_.clear();
    }
    active_.reset();
}

}  // namespace engine
