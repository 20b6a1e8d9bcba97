#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/BehaviourList.h"
#include "engine/core/Node.h"

namespace engine {

/// An open scene: its root nodes in order. A scene is live once every object of it has woken.
class SceneManager;

class Scene {
  public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    bool IsLive() const { return live_; }
    const std::vector<std::unique_ptr<Node>>& Roots() const { return roots_; }
    /// A root by name, or a node by path from a root ("Level/Enemy"); null when absent.
    Node* Find(std::string_view path) const;
    /// Every behaviour of type T in the scene, in hierarchy order.
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> found;
        for (auto& root : roots_)
            for (T* t : root->GetAllInChildren<T>(includeInactive)) found.push_back(t);
        return found;
    }

  private:
    friend class Node;
    friend class SceneManager;
    void Wake();  // Awake (and OnEnable) for every active object, then live
    std::string name_;
    int buildIndex_;
    bool live_ = false;
    SceneManager* manager_ = nullptr;  // whose open scene it is
    std::vector<std::unique_ptr<Node>> roots_;
};

/// Builds a scene's objects; returns false when it does not know the scene.
using SceneSource = std::function<bool(const std::string& name, Scene& scene)>;

/// Scenes by name or build index. A load replaces every open scene and is applied at the start
/// of the next frame; objects marked to survive loads live on in a scene of their own.
class SceneManager {
  public:
    SceneManager();
    ~SceneManager();

    /// The build list: scene names by index.
    void SetBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
    const std::vector<std::string>& BuildList() const { return buildList_; }
    /// A scene built in code under `name`.
    void Register(std::string name, std::function<void(Scene&)> build);
    /// A source asked for scenes not registered in code (such as scene files), in order added.
    void AddSource(SceneSource source) { sources_.push_back(std::move(source)); }

    /// Requests a load; throws SceneError for a name that is not a plain name.
    void LoadScene(const std::string& name);
    void LoadScene(int buildIndex);
    bool HasPendingLoad() const { return !pending_.empty(); }
    /// Applies a requested load now: destroys the old scenes' objects, then builds and wakes the new one.
    void ApplyPendingLoad();
    /// Loads a scene at once (used at start-up and in tests).
    Scene& LoadNow(const std::string& name);

    /// The active scene: the last one loaded, or an empty scene made on first use.
    Scene& ActiveScene();
    /// Moves a root node into the scene that survives loads.
    void DontDestroyOnLoad(Node& node);
    Scene& PersistentScene() { return persistent_; }
    /// Every open scene, the surviving one last.
    std::vector<Scene*> OpenScenes();
    /// Destroys every object of every scene (app shutdown).
    void UnloadAll();
    /// The behaviours the frame calls, in order.
    BehaviourList& FrameList() { return frameList_; }

    /// Whether `name` is a plain scene name (no path separators, no "..", not empty).
    static bool IsPlainName(const std::string& name);

  private:
    void Build(Scene& scene);
    BehaviourList frameList_{*this};  // first made, last gone: every scene's behaviours leave it
    std::vector<std::string> buildList_;
    std::map<std::string, std::function<void(Scene&)>, std::less<>> registered_;
    std::vector<SceneSource> sources_;
    std::string pending_;
    std::unique_ptr<Scene> active_;
    Scene* building_ = nullptr;
    Scene persistent_{"DontDestroyOnLoad", -1};
};

}  // namespace engine
