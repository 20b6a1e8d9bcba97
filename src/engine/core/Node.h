#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

namespace engine {

class Scene;
class BehaviourList;

/// A scene object with its transform: name, tag, layer, activation, parent and ordered children,
/// and the behaviours attached to it. Owned by its parent, or by its scene when it is a root.
class Node : public Object {
  public:
    /// A new node under `parent`, or a root of the active scene when `parent` is null.
    static Node& Create(std::string name, Node* parent = nullptr);
    /// Requests destruction at the end of the frame (at once when no app is running).
    static void Destroy(Object& object);
    /// Destroys a node or behaviour now, calling OnDisable/OnDestroy first.
    static void DestroyImmediate(Object& object);

    ~Node() override;

    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    int Layer() const { return layer_; }
    void SetLayer(int layer) {
        if (layer != layer_) ++layerChanges_;
        layer_ = layer;
    }
    /// How many times any node's layer was set to another value: while it stands, every layer is as it
    /// was, and a module keeping what it read of layers need not read them again.
    static uint64_t LayerChanges() { return layerChanges_; }

    bool ActiveSelf() const { return activeSelf_; }
    /// Active itself and every ancestor; kept as nodes are activated and moved.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Node* Parent() const { return parent_; }
    Scene* GetScene() const;
    size_t ChildCount() const { return children_.size(); }
    Node& Child(size_t index) const { return *At(children_, static_cast<long>(index)); }
    const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
    /// Moves the node under `parent` (null: a root of its scene). With `worldPositionStays`, the world
    /// pose is kept; otherwise the local pose is kept.
    void SetParent(Node* parent, bool worldPositionStays = true);
    /// A descendant by a relative path of child names ("Body/Arm/Hand"); null when absent. "" is this node.
    Node* Find(std::string_view path) const;
    /// The path of this node from its root ("Root/Body/Arm").
    std::string Path() const;
    /// True when `other` is this node or one of its ancestors.
    bool IsChildOf(const Node& other) const;

    // Transform. Rotations are unit quaternions; forward is +z.
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        poseStamp_ = ++transformClock_;
    }
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) {
        localRotation_ = glm::normalize(q);
        poseStamp_ = ++transformClock_;
    }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        if (s != localScale_) scaleClock_ = transformClock_ + 1;
        localScale_ = s;
        scaleStamp_ = ++transformClock_;
    }

    /// When the transform last changed, read from one clock that every node shares: `PoseStamp` is set
    /// whenever the local position or rotation is set or the parent changes, `ScaleStamp` whenever the
    /// local scale is set or the parent changes (setting an equal value counts too). The world
    /// transform has not changed since a clock reading while no stamp of the node or its ancestors is
    /// larger; `WorldStamp` is the largest of them.
    uint64_t PoseStamp() const { return poseStamp_; }
    uint64_t ScaleStamp() const { return scaleStamp_; }
    uint64_t WorldStamp() const;
    /// The clock now: every stamp set from here on is larger.
    static uint64_t TransformClock() { return transformClock_; }
    /// The stamp of the latest change of any node's local scale to another value, or of any node's parent:
    /// while it is not larger than a clock reading, no scale and no parent anywhere differs from then, and
    /// a walk up the tree comparing scale stamps can be skipped.
    static uint64_t ScaleClock() { return scaleClock_; }
    /// The stamp of the latest change of any node's parent: while it is not larger than a clock reading,
    /// every node still has the ancestors it had then (a node made or destroyed since changes no other's).
    static uint64_t ParentClock() { return parentClock_; }

    Vec3 Position() const;
    void SetPosition(Vec3 p);
    Quat Rotation() const;
    void SetRotation(Quat q);
    void SetPositionAndRotation(Vec3 p, Quat q);
    /// A parent's frame as its children take world poses: read once for several written in a row.
    struct ParentFrame {
        const Node* parent = nullptr;
        Mat4 worldToLocal{1};
        Quat inverseRotation{1, 0, 0, 0};
    };
    /// The same to the bit, for nodes written one after another while nothing else moves: `frame` keeps
    /// the last parent's frame (writing a child moves none of its ancestors) and is read again for another
    /// parent, and dropped after a root, which may carry the parent read before.
    void SetPositionAndRotation(Vec3 p, Quat q, ParentFrame& frame);
    Vec3 LossyScale() const;
    Vec3 Forward() const { return Rotation() * kForward; }
    Vec3 Right() const { return Rotation() * kRight; }
    Vec3 Up() const { return Rotation() * kUp; }
    /// Turns the node so that its +z points along `forward` (world up kept as up where possible).
    void SetForward(Vec3 forward);
    Mat4 LocalToWorld() const;
    Mat4 WorldToLocal() const;
    Vec3 TransformPoint(Vec3 p) const;
    Vec3 InverseTransformPoint(Vec3 p) const;
    Vec3 TransformDirection(Vec3 d) const { return Rotation() * d; }
    Vec3 InverseTransformDirection(Vec3 d) const { return glm::inverse(Rotation()) * d; }

    // Behaviours.
    template <class T>
    T& Add();
    Behaviour& Attach(std::unique_ptr<Behaviour> behaviour);
    template <class T>
    T* Get() const;
    template <class T>
    std::vector<T*> GetAll() const;
    /// Calls `visit(T&)` on each behaviour of type T on this node, in order, while it returns true;
    /// false when it stopped the walk. As GetAll, without making a list.
    template <class T, class F>
    bool EachOf(F visit) const;
    /// First behaviour of type T on this node or a descendant (depth first, this node first).
    template <class T>
    T* GetInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetAllInChildren(bool includeInactive = false) const;
    /// First behaviour of type T on this node or an ancestor.
    template <class T>
    T* GetInParent() const;
    const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return behaviours_; }

    /// Calls a named parameterless method on every behaviour of this node that has it.
    /// Returns whether any had it.
    bool Invoke(std::string_view method);

    /// Visits this node and every descendant, depth first, parents before children.
    template <class F>
    void Visit(F&& f);

    /// Whether the node's scene has finished loading, so that new behaviours wake at once.
    bool IsLive() const;
    /// The list of behaviours the frame calls, kept by the scenes of the node's app; null without a scene.
    BehaviourList* FrameList() const;

  private:
    friend class Scene;
    friend class SceneManager;
    friend class App;
    Node() = default;

    void WakeTree();    // Awake/OnEnable for behaviours now active in the hierarchy
    void SleepTree();   // OnDisable for behaviours that were enabled
    void FinishTree();  // OnDisable/OnDestroy, children first
    std::unique_ptr<Node> Detach();
    void UpdateActive();  // the hierarchy's activation below a change
    void Moved();         // after a move: activation, and the behaviours' places in the frame's list
    // The world rotation and matrix as kept, worked out again where stale; `stamp` is the WorldStamp.
    const Quat& WorldRotation(uint64_t& stamp) const;
    const Mat4& WorldMatrix(uint64_t& stamp) const;
    const Mat4& InverseMatrix() const;
    template <class T>
    void AddAllInChildren(std::vector<T*>& found, bool includeInactive) const;  // one list for the walk

  public:
    /// Moves a root (or, unparented first, any node) into another open scene.
    void MoveToScene(Scene& scene);

  private:
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    Node* parent_ = nullptr;
    // Next to the parent: a walk up the tree comparing stamps reads one line per node.
    uint64_t poseStamp_ = 0;
    uint64_t scaleStamp_ = 0;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    static inline uint64_t transformClock_ = 0;
    static inline uint64_t scaleClock_ = 0;
    static inline uint64_t layerChanges_ = 0;
    static inline uint64_t parentClock_ = 0;
    // The world transform as last worked out, with the WorldStamp it was worked out at: still true while
    // the stamp is the same (a change anywhere up the tree raises it).
    static constexpr uint64_t kNotWorkedOut = std::numeric_limits<uint64_t>::max();
    mutable uint64_t matrixStamp_ = kNotWorkedOut, inverseStamp_ = kNotWorkedOut,
                     rotationStamp_ = kNotWorkedOut;
    mutable Mat4 localToWorld_{1}, worldToLocal_{1};
    mutable Quat rotation_{1, 0, 0, 0};
    // The clock when the kept matrix and rotation were last found true: while no transform anywhere has
    // changed since, they are read without a walk up the tree.
    mutable uint64_t matrixClock_ = kNotWorkedOut, rotationClock_ = kNotWorkedOut;
};

template <class T>
T& Node::Add() {
    auto behaviour = std::make_unique<T>();
    behaviour->hooks_ = FrameHooksOf<T>();
    return static_cast<T&>(Attach(std::move(behaviour)));
}

template <class T, class F>
bool Node::EachOf(F visit) const {
    for (auto& b : behaviours_)
        if (auto* t = dynamic_cast<T*>(b.get()); t && !b->IsDestroyRequested() && !visit(*t)) return false;
    return true;
}

template <class T>
T* Node::Get() const {
    T* found = nullptr;
    EachOf<T>([&found](T& t) {
        found = &t;
        return false;
    });
    return found;
}

template <class T>
std::vector<T*> Node::GetAll() const {
    std::vector<T*> found;
    EachOf<T>([&found](T& t) {
        found.push_back(&t);
        return true;
    });
    return found;
}

template <class T>
T* Node::GetInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = Get<T>()) return t;
    for (auto& c : children_)
        if (T* t = c->GetInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Node::GetAllInChildren(bool includeInactive) const {
    std::vector<T*> found;
    AddAllInChildren(found, includeInactive);
    return found;
}

template <class T>
void Node::AddAllInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    EachOf<T>([&found](T& t) {
        found.push_back(&t);
        return true;
    });
    for (auto& c : children_) c->AddAllInChildren(found, includeInactive);
}

template <class T>
T* Node::GetInParent() const {
    for (const Node* n = this; n; n = n->parent_)
        if (T* t = n->Get<T>()) return t;
    return nullptr;
}

template <class F>
void Node::Visit(F&& f) {
    f(*this);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->Visit(f);
}

}  // namespace engine
