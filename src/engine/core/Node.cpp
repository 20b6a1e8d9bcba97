/*
 * Keeps the scene tree and its world transforms, and walks it to wake, put to sleep or finish
 * behaviours. A node is owned by its parent's child list or its scene's root list, and moves by
 * being detached from one and pushed onto another; activation is then worked out again, and
 * behaviours are woken or put to sleep only if the node went on or off. World rotation, matrix and
 * inverse are worked out lazily: setters raise a stamp from a shared clock, and readers compare
 * stamps up the tree to see whether their kept copy still holds.
 */
#include "engine/core/Node.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/BehaviourList.h"
#include "engine/core/Scene.h"
#include "engine/math/Rotation.h"

namespace engine {

Node& Node::Create(std::string name, Node* parent) {
    std::unique_ptr<Node> owned(new Node());
    Node& node = *owned;
    node.SetName(std::move(name));
    if (parent) {
        node.parent_ = parent;
        node.scene_ = parent->scene_;
        node.activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(owned));
    } else {
        Scene& scene = App::Current().Scenes().ActiveScene();
        node.scene_ = &scene;
        scene.roots_.push_back(std::move(owned));
    }
    return node;
}

void Node::Destroy(Object& object) {
    if (App* app = App::TryCurrent())
        app->QueueDestroy(object);
    else
        DestroyImmediate(object);
}

void Node::DestroyImmediate(Object& object) {
    if (auto* node = dynamic_cast<Node*>(&object)) {
        // The whole tree is finished before any of it is freed, so the hooks run while the node is
        // still in its place.
        node->FinishTree();
        std::unique_ptr<Node> owned = node->Detach();
        return;  // `owned` goes here, with its children and behaviours
    }
    if (auto* behaviour = dynamic_cast<Behaviour*>(&object)) {
        behaviour->Finish();
        auto& list = behaviour->node_->behaviours_;
        // Looked up only after `Finish`, since a hook may have changed the list and an earlier
        // iterator would no longer hold.
        auto it = std::find_if(list.begin(), list.end(), [&](auto& b) { return b.get() == behaviour; });
        if (it != list.end()) list.erase(it);
    }
}

Node::~Node() {
    // Children first, then behaviours, so that a behaviour's destructor still sees its node.
    children_.clear();
    behaviours_.clear();
}

void Node::UpdateActive() {
    bool active = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (active == activeInHierarchy_) return;  // nor has any descendant's changed
    activeInHierarchy_ = active;
    for (auto& child : children_) child->UpdateActive();
}

void Node::Moved() {
    UpdateActive();
    if (BehaviourList* list = FrameList()) list->Moved(*this);
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Compared before and after, so that switching a node under an inactive parent changes its own
    // flag but wakes nothing. The flags are already updated when the hooks run.
    bool before = IsLive() && ActiveInHierarchy();
    activeSelf_ = active;
    UpdateActive();
    bool after = IsLive() && ActiveInHierarchy();
    if (after && !before) WakeTree();
    if (before && !after) SleepTree();
}

Scene* Node::GetScene() const {
    return scene_;
}

bool Node::IsLive() const {
    return scene_ && scene_->live_;
}

BehaviourList* Node::FrameList() const {
    return scene_ && scene_->manager_ ? &scene_->manager_->FrameList() : nullptr;
}

// Hands ownership to the caller but leaves `parent_` and `scene_` as they were; the caller must
// set them and store the node again, or it is destroyed with the returned pointer. The node must
// be in its owner's list, as the search result is used unchecked.
std::unique_ptr<Node> Node::Detach() {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& n) { return n.get() == this; });
    std::unique_ptr<Node> owned = std::move(*it);
    list.erase(it);
    return owned;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // `IsChildOf` counts the node itself, so parenting a node to itself throws too. The check
    // comes before anything is changed.
    if (parent && parent->IsChildOf(*this))
        throw SceneError("cannot parent '" + Name() + "' under its own child");
    // The world pose is read while the old parent is still set, as it is worked out through that
    // parent.
    Vec3 position = Position();
    Quat rotation = Rotation();
    Vec3 scale = LossyScale();
    bool before = IsLive() && ActiveInHierarchy();

    std::unique_ptr<Node> owned = Detach();
    parent_ = parent;
    poseStamp_ = scaleStamp_ = scaleClock_ = parentClock_ = ++transformClock_;
    if (parent) {
        Scene* scene = parent->scene_;
        Visit([scene](Node& n) { n.scene_ = scene; });
        parent->children_.push_back(std::move(owned));
    } else {
        scene_->roots_.push_back(std::move(owned));
    }
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        Vec3 parentScale = parent ? parent->LossyScale() : Vec3(1);
        // Divides out the parent's scale with its sign kept: world 6 under a parent of -2 gives 6
        // / 2 * -1 = -3, and -2 * -3 is 6 again. The floor avoids dividing by zero; a parent scale
        // of 0 gives a local scale of 0, since its sign is 0.
        localScale_ = scale / glm::max(glm::abs(parentScale), Vec3(1e-6f)) * glm::sign(parentScale);
        matrixStamp_ = inverseStamp_ = matrixClock_ = kNotWorkedOut;  // the scale changed without a stamp
    }
    Moved();

    bool after = IsLive() && ActiveInHierarchy();
    if (after && !before) WakeTree();
    if (before && !after) SleepTree();
}

void Node::MoveToScene(Scene& scene) {
    // Unparenting keeps the world pose and leaves the node a root of its old scene, so the move
    // below changes no transform and needs no stamp.
    if (parent_) SetParent(nullptr);
    if (scene_ == &scene) return;
    bool before = IsLive() && ActiveInHierarchy();
    std::unique_ptr<Node> owned = Detach();
    Visit([&scene](Node& n) { n.scene_ = &scene; });
    scene.roots_.push_back(std::move(owned));
    Moved();
    bool after = IsLive() && ActiveInHierarchy();
    if (after && !before) WakeTree();
    if (before && !after) SleepTree();
}

// Empty parts are skipped, so "/Body//Arm" reads as "Body/Arm". Among children of the same name
// the first is taken without going back: if only the second "Body" has an "Arm", the result is
// null.
Node* Node::Find(std::string_view path) const {
    const Node* node = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (name.empty()) continue;
        const Node* next = nullptr;
        for (auto& child : node->children_)
            if (child->Name() == name) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        node = next;
    }
    return const_cast<Node*>(node);
}

std::string Node::Path() const {
    return parent_ ? parent_->Path() + "/" + Name() : Name();
}

bool Node::IsChildOf(const Node& other) const {
    for (const Node* n = this; n; n = n->parent_)
        if (n == &other) return true;
    return false;
}

Vec3 Node::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Node::SetPosition(Vec3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    poseStamp_ = ++transformClock_;
}

Quat Node::Rotation() const {
    if (!parent_) return localRotation_;
    uint64_t stamp = 0;
    return WorldRotation(stamp);
}

// One walk up the tree: each node's stamp is its parent's and its own, so a chain worked out anew
// costs its depth, not the square of it.
const Quat& Node::WorldRotation(uint64_t& stamp) const {
    if (!parent_) {
        stamp = std::max(poseStamp_, scaleStamp_);
        return localRotation_;
    }
    if (rotationClock_ == transformClock_) {
        stamp = rotationStamp_;
        return rotation_;
    }
    const Quat& parentRotation = parent_->WorldRotation(stamp);
    stamp = std::max({stamp, poseStamp_, scaleStamp_});
    // With a parent stamped 5 and this node 3, the stamp is 5, and a rotation kept at 3 is worked
    // out again. If an unrelated node then moves the clock to 6, the walk still finds 5, so the
    // rotation is kept and only its clock is renewed.
    if (rotationStamp_ != stamp) {
        rotation_ = parentRotation * localRotation_;
        rotationStamp_ = stamp;
    }
    rotationClock_ = transformClock_;
    return rotation_;
}

void Node::SetRotation(Quat q) {
    q = glm::normalize(q);
    // World rotation is parent times local, so the local one is the parent's inverse times `q`.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * q) : q;
    poseStamp_ = ++transformClock_;
}

void Node::SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
}

void Node::SetPositionAndRotation(Vec3 p, Quat q, ParentFrame& frame) {
    if (!parent_) {
        SetPositionAndRotation(p, q);
        frame.parent = nullptr;
        return;
    }
    // Only the parent's address is compared, not its stamps, so a frame must not be reused once
    // that parent or an ancestor has moved.
    if (frame.parent != parent_)
        frame = {parent_, parent_->InverseMatrix(), glm::inverse(parent_->Rotation())};
    // As SetPosition and SetRotation work the local pose out, without their walks up to the parent.
    SetLocalPosition(Vec3(frame.worldToLocal * Vec4(p, 1)));
    SetLocalRotation(frame.inverseRotation * glm::normalize(q));
}

uint64_t Node::WorldStamp() const {
    uint64_t stamp = 0;
    for (const Node* n = this; n; n = n->parent_) stamp = std::max({stamp, n->poseStamp_, n->scaleStamp_});
    return stamp;
}

// Multiplies scales axis by axis and ignores rotations between the nodes: (2,1,1) over (1,3,1)
// gives (2,3,1) even if the child is turned.
Vec3 Node::LossyScale() const {
    return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

void Node::SetForward(Vec3 forward) {
    SetRotation(LookRotation(forward, kUp));
}

Mat4 Node::LocalToWorld() const {
    uint64_t stamp = 0;
    return WorldMatrix(stamp);
}

const Mat4& Node::WorldMatrix(uint64_t& stamp) const {
    if (matrixClock_ == transformClock_) {
        stamp = matrixStamp_;
        return localToWorld_;
    }
    const Mat4* parentMatrix = parent_ ? &parent_->WorldMatrix(stamp) : nullptr;
    stamp = std::max({parentMatrix ? stamp : 0, poseStamp_, scaleStamp_});
    if (matrixStamp_ != stamp) {
        // Applied to a point from the right: scale first, then rotation, then translation, and the
        // parent's matrix last.
        Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1), localScale_);
        localToWorld_ = parentMatrix ? *parentMatrix * local : local;
        matrixStamp_ = stamp;
    }
    matrixClock_ = transformClock_;
    return localToWorld_;
}

Mat4 Node::WorldToLocal() const {
    return InverseMatrix();
}

const Mat4& Node::InverseMatrix() const {
    uint64_t stamp = 0;
    const Mat4& localToWorld = WorldMatrix(stamp);
    // The inverse has its own stamp, so it is worked out only when asked for, and once per change.
    if (inverseStamp_ != stamp) {
        worldToLocal_ = glm::inverse(localToWorld);
        inverseStamp_ = stamp;
    }
    return worldToLocal_;
}

// The kept matrices are read in place: a point is worked out without copying the matrix first.
Vec3 Node::TransformPoint(Vec3 p) const {
    uint64_t stamp = 0;
    return Vec3(WorldMatrix(stamp) * Vec4(p, 1));
}

Vec3 Node::InverseTransformPoint(Vec3 p) const {
    return Vec3(InverseMatrix() * Vec4(p, 1));
}

Behaviour& Node::Attach(std::unique_ptr<Behaviour> behaviour) {
    Behaviour& b = *behaviour;
    b.node_ = this;
    behaviours_.push_back(std::move(behaviour));
    // The node is set and the behaviour stored before it wakes, so its hooks can already reach
    // both. In a scene not yet live, or an inactive node, it is left asleep.
    if (IsLive() && ActiveInHierarchy()) b.Wake();
    return b;
}

bool Node::Invoke(std::string_view method) {
    bool any = false;
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i].get();
        // The call stands left of `||` so that it runs even when an earlier behaviour has already
        // answered true.
        if (!b->IsDestroyRequested() && b->HasMethod(method)) any = b->Invoke(method) || any;
    }
    return any;
}

void Node::WakeTree() {
    // A descendant switched off itself stays asleep with all below it. The loops go by index
    // because a hook may add behaviours or children and so move the vector's storage.
    if (!activeSelf_) return;
    for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->Wake();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->WakeTree();
}

// Has no test of `activeSelf_`, as `SetActive(false)` has already cleared it on the top node by
// the time this runs.
void Node::SleepTree() {
    for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->Sleep();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->SleepTree();
}

void Node::FinishTree() {
    destroyRequested_ = true;
    for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->Finish();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->FinishTree();
}

}  // namespace engine
