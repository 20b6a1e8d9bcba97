#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <LinearMath/btAabbUtil2.h>
#include <LinearMath/btPoolAllocator.h>

#include <algorithm>
#include <cassert>

#include "engine/physics/PhysicsInternal.h"

namespace engine {

/// Makes the algorithm of every pair with a compound: ours for compounds of one part, else Bullet's own;
/// lists the pairs with a trigger volume.
struct PairAlgorithms::Creator : btCollisionAlgorithmCreateFunc {
    PairAlgorithms& owner;
    explicit Creator(PairAlgorithms& owner) : owner(owner) {}
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
};

namespace {

/// An algorithm that may stand in the list of trigger pairs.
struct Listed : btCollisionAlgorithm {
    PairAlgorithms* list = nullptr;
    int index = -1;

    explicit Listed(const btCollisionAlgorithmConstructionInfo& info) : btCollisionAlgorithm(info) {}
    ~Listed() override {
        if (index < 0) return;
        // the last entry takes this one's place
        PairAlgorithms::TriggerPair& entry = list->triggerPairs[static_cast<size_t>(index)];
        entry = list->triggerPairs.back();
        static_cast<Listed*>(entry.algorithm)->index = index;
        list->triggerPairs.pop_back();
    }
    PairAlgorithms::TriggerPair* Entry() {
        return index < 0 ? nullptr : &list->triggerPairs[static_cast<size_t>(index)];
    }
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
};

/// Bullet's own algorithm for a pair with a trigger volume that ours do not cover, listed.
struct Wrapped : Listed {
    btCollisionAlgorithm* bullet;
    Wrapped(const btCollisionAlgorithmConstructionInfo& info, btCollisionAlgorithm* bullet)
        : Listed(info), bullet(bullet) {}
    ~Wrapped() override {
        bullet->~btCollisionAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(bullet);
    }
    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override {
        bullet->processCollision(body0, body1, info, result);
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        bullet->getAllContactManifolds(manifolds);
    }
    btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1,
                                   const btDispatcherInfo& info, btManifoldResult* result) override {
        return bullet->calculateTimeOfImpact(body0, body1, info, result);
    }
};

const btCompoundShape* OnePart(const btCollisionShape* shape) {
    if (!shape->isCompound()) return nullptr;
    auto* compound = static_cast<const btCompoundShape*>(shape);
    return compound->getNumChildShapes() == 1 && compound->getDynamicAabbTree() ? compound : nullptr;
}

/// The box of a compound's one part in its tree (a compound does not change while its pairs live).
const btDbvtVolume& LeafOf(const btCompoundShape& compound) {
    return compound.getDynamicAabbTree()->m_root->volume;
}

/// The part's algorithm (made when the parts' boxes first meet, dropped when they part) and its contacts.
struct WithPart : Listed {
    btPersistentManifold* shared;
    btCollisionAlgorithm* child = nullptr;
    btPersistentManifold* manifold = nullptr;

    explicit WithPart(const btCollisionAlgorithmConstructionInfo& info)
        : Listed(info), shared(info.m_manifold) {}
    ~WithPart() override { DropChild(); }

    void DropChild() {
        if (!child) return;
        child->~btCollisionAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(child);
        child = nullptr;
        manifold = nullptr;
    }
    /// The contacts kept from the last step follow the bodies first, as Bullet's compounds do.
    void RefreshKept(btManifoldResult* result) {
        if (!manifold || !manifold->getNumContacts()) return;
        result->setPersistentManifold(manifold);
        result->refreshContactPoints();
        result->setPersistentManifold(nullptr);
    }
    /// After the part's algorithm ran: its contacts (made at its first run by some algorithms).
    void TakeManifold() {
        if (manifold || !child) return;
        btPersistentManifold* buffer[2];
        btManifoldArray manifolds;
        manifolds.initializeFromBuffer(buffer, 0, 2);
        child->getAllContactManifolds(manifolds);
        assert(manifolds.size() <= 1);
        manifold = manifolds.size() > 0 ? manifolds[0] : nullptr;
    }
    /// For the trigger pass: whether some point is at or below zero distance.
    void Report() {
        PairAlgorithms::TriggerPair* entry = Entry();
        if (!entry) return;
        entry->manifold = manifold;
        entry->touching = false;
        for (int i = 0; manifold && i < manifold->getNumContacts(); ++i)
            entry->touching = entry->touching || manifold->getContactPoint(i).getDistance() <= 0;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (child) child->getAllContactManifolds(manifolds);
    }
};

/// A compound of one part against a shape that is not a compound: Bullet's compound algorithm for one
/// child. (Contact points only, whose distance threshold is zero: widening a box by it changes no test.)
struct PartAlgorithm : WithPart {
    // the part as the compound holds it, kept here: most pairs go without reading the compound
    struct {
        const btCollisionShape* shape;
        btTransform transform;
        btDbvtVolume leaf;
    } part;
    bool swapped;

    PartAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCompoundShape& compound,
                  bool swapped)
        : WithPart(info),
          part{compound.getChildShape(0), compound.getChildTransform(0), LeafOf(compound)},
          swapped(swapped) {}

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override {
        assert(result->m_closestPointDistanceThreshold == 0);
        const btCollisionObjectWrapper* compound = swapped ? body1 : body0;
        const btCollisionObjectWrapper* other = swapped ? body0 : body1;
        const btCollisionShape* otherShape = other->getCollisionShape();
        RefreshKept(result);

        // The other's box in the compound's frame against the part's box in the tree, then in the world.
        btTransform otherInCompound = compound->getWorldTransform().inverse() * other->getWorldTransform();
        btVector3 localMin, localMax;
        otherShape->getAabb(otherInCompound, localMin, localMax);
        btVector3 min0, max0, min1, max1;
        bool boxes = false;  // the world boxes below, worked out
        btTransform partWorld;
        if (Intersect(part.leaf, btDbvtVolume::FromMM(localMin, localMax)) &&
            (!gCompoundChildShapePairCallback || gCompoundChildShapePairCallback(otherShape, part.shape))) {
            const btTransform origin = compound->getWorldTransform();
            partWorld = origin * part.transform;
            part.shape->getAabb(partWorld, min0, max0);
            otherShape->getAabb(other->getWorldTransform(), min1, max1);
            boxes = true;
            if (TestAabbAgainstAabb2(min0, max0, min1, max1)) {
                btTransform preTransform = part.transform;
                if (compound->m_preTransform) preTransform = preTransform * *compound->m_preTransform;
                btCollisionObjectWrapper partWrap(compound, part.shape, compound->getCollisionObject(),
                                                  partWorld, preTransform, -1, 0);
                if (!child)
                    child =
                        m_dispatcher->findAlgorithm(&partWrap, other, shared, BT_CONTACT_POINT_ALGORITHMS);
                const bool first = result->getBody0Internal() == compound->getCollisionObject();
                const btCollisionObjectWrapper* kept =
                    first ? result->getBody0Wrap() : result->getBody1Wrap();
                if (first) {
                    result->setBody0Wrap(&partWrap);
                    result->setShapeIdentifiersA(-1, 0);
                } else {
                    result->setBody1Wrap(&partWrap);
                    result->setShapeIdentifiersB(-1, 0);
                }
                child->processCollision(&partWrap, other, info, result);
                if (result->getBody0Internal() == compound->getCollisionObject())
                    result->setBody0Wrap(kept);
                else
                    result->setBody1Wrap(kept);
                TakeManifold();
            }
        }
        // The part's algorithm goes once the boxes no longer meet.
        if (child) {
            if (!boxes) {
                const btTransform origin = compound->getWorldTransform();
                partWorld = origin * part.transform;
                part.shape->getAabb(partWorld, min0, max0);
                otherShape->getAabb(other->getWorldTransform(), min1, max1);
            }
            if (!TestAabbAgainstAabb2(min0, max0, min1, max1)) DropChild();
        }
        Report();
    }
};

/// Two compounds of one part each: Bullet's compound-compound algorithm for one pair of children.
struct PartsAlgorithm : WithPart {
    struct Part {
        const btCollisionShape* shape;
        const btTransform* transform;  // in the compound's list
        btDbvtVolume leaf;
    };
    Part part0, part1;

    PartsAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCompoundShape& compound0,
                   const btCompoundShape& compound1)
        : WithPart(info),
          part0{compound0.getChildShape(0), &compound0.getChildTransform(0), LeafOf(compound0)},
          part1{compound1.getChildShape(0), &compound1.getChildTransform(0), LeafOf(compound1)} {}

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override {
        assert(result->m_closestPointDistanceThreshold == 0);
        RefreshKept(result);

        // The second part's tree box in the first compound's frame against the first part's.
        const btTransform relative = body0->getWorldTransform().inverse() * body1->getWorldTransform();
        btVector3 localMin, localMax;
        btTransformAabb(part1.leaf.Mins(), part1.leaf.Maxs(), 0.f, relative, localMin, localMax);
        btVector3 min0, max0, min1, max1;
        bool boxes = false;
        if (Intersect(part0.leaf, btDbvtVolume::FromMM(localMin, localMax))) {
            const btTransform origin0 = body0->getWorldTransform();
            const btTransform world0 = origin0 * *part0.transform;
            const btTransform origin1 = body1->getWorldTransform();
            const btTransform world1 = origin1 * *part1.transform;
            part0.shape->getAabb(world0, min0, max0);
            part1.shape->getAabb(world1, min1, max1);
            boxes = true;
            if ((!gCompoundCompoundChildShapePairCallback ||
                 gCompoundCompoundChildShapePairCallback(part0.shape, part1.shape)) &&
                TestAabbAgainstAabb2(min0, max0, min1, max1)) {
                btCollisionObjectWrapper wrap0(body0, part0.shape, body0->getCollisionObject(), world0, -1,
                                               0);
                btCollisionObjectWrapper wrap1(body1, part1.shape, body1->getCollisionObject(), world1, -1,
                                               0);
                if (!child)
                    child = m_dispatcher->findAlgorithm(&wrap0, &wrap1, shared, BT_CONTACT_POINT_ALGORITHMS);
                const btCollisionObjectWrapper* kept0 = result->getBody0Wrap();
                const btCollisionObjectWrapper* kept1 = result->getBody1Wrap();
                result->setBody0Wrap(&wrap0);
                result->setBody1Wrap(&wrap1);
                result->setShapeIdentifiersA(-1, 0);
                result->setShapeIdentifiersB(-1, 0);
                child->processCollision(&wrap0, &wrap1, info, result);
                result->setBody0Wrap(kept0);
                result->setBody1Wrap(kept1);
                TakeManifold();
            }
        }
        if (child) {
            if (!boxes) {
                const btTransform world0 = body0->getWorldTransform() * *part0.transform;
                const btTransform world1 = body1->getWorldTransform() * *part1.transform;
                part0.shape->getAabb(world0, min0, max0);
                part1.shape->getAabb(world1, min1, max1);
            }
            if (!TestAabbAgainstAabb2(min0, max0, min1, max1)) DropChild();
        }
        Report();
    }
};

/// The largest of our algorithms: the configuration's pool makes room for it (ConfigurationInfo).
constexpr size_t kLargestAlgorithm =
    std::max({sizeof(PartAlgorithm), sizeof(PartsAlgorithm), sizeof(Wrapped)});

template <class Algorithm, class... Args>
btCollisionAlgorithm* Make(btCollisionAlgorithmConstructionInfo& info, Args&&... args) {
    static_assert(sizeof(Algorithm) <= kLargestAlgorithm);  // fits the pool's elements
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(Algorithm));
    return new (memory) Algorithm(info, std::forward<Args>(args)...);
}

}  // namespace

btCollisionAlgorithm* PairAlgorithms::Creator::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    const btCollisionShape* shape0 = body0->getCollisionShape();
    const btCollisionShape* shape1 = body1->getCollisionShape();
    const btCompoundShape* one0 = OnePart(shape0);
    const btCompoundShape* one1 = OnePart(shape1);
    btCollisionAlgorithm* algorithm = nullptr;
    if (shape0->isCompound() && shape1->isCompound()) {
        if (one0 && one1) algorithm = Make<PartsAlgorithm>(info, *one0, *one1);
    } else if (one0) {
        algorithm = Make<PartAlgorithm>(info, *one0, false);
    } else if (one1) {
        algorithm = Make<PartAlgorithm>(info, *one1, true);
    }
    // A pair of the broadphase (not of parts inside one) with a trigger volume is listed.
    const bool trigger = !body0->m_parent && !body1->m_parent &&
                         (!body0->getCollisionObject()->hasContactResponse() ||
                          !body1->getCollisionObject()->hasContactResponse());
    btCollisionAlgorithm* bullet = nullptr;
    if (!algorithm) {
        bullet = owner.configuration_
                     .getCollisionAlgorithmCreateFunc(shape0->getShapeType(), shape1->getShapeType())
                     ->CreateCollisionAlgorithm(info, body0, body1);
        if (!trigger) return bullet;
        algorithm = Make<Wrapped>(info, bullet);
    }
    if (trigger) {
        auto* listed = static_cast<Listed*>(algorithm);
        listed->list = &owner;
        listed->index = static_cast<int>(owner.triggerPairs.size());
        owner.triggerPairs.push_back({algorithm, bullet, nullptr, false});
    }
    return algorithm;
}

btDefaultCollisionConstructionInfo PairAlgorithms::ConfigurationInfo() {
    btDefaultCollisionConstructionInfo info;
    info.m_customCollisionAlgorithmMaxElementSize = static_cast<int>(kLargestAlgorithm);
    return info;
}

PairAlgorithms::PairAlgorithms(btCollisionDispatcher& dispatcher, btCollisionConfiguration& configuration)
    : dispatcher_(dispatcher), configuration_(configuration), creator_(std::make_unique<Creator>(*this)) {
    assert(configuration.getCollisionAlgorithmPool()->getElementSize() >=
           static_cast<int>(kLargestAlgorithm));
    // Only pairs with a compound: a trigger volume always is one, and the other pairs keep Bullet's own.
    for (int type = 0; type < MAX_BROADPHASE_COLLISION_TYPES; ++type) {
        dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, type, creator_.get());
        dispatcher.registerCollisionCreateFunc(type, COMPOUND_SHAPE_PROXYTYPE, creator_.get());
    }
}

PairAlgorithms::~PairAlgorithms() = default;

void PairAlgorithms::UseBulletsOwn() {
    listing_ = false;
    const int compound = COMPOUND_SHAPE_PROXYTYPE;
    for (int type = 0; type < MAX_BROADPHASE_COLLISION_TYPES; ++type) {
        dispatcher_.registerCollisionCreateFunc(
            compound, type, configuration_.getCollisionAlgorithmCreateFunc(compound, type));
        dispatcher_.registerCollisionCreateFunc(
            type, compound, configuration_.getCollisionAlgorithmCreateFunc(type, compound));
    }
}

}  // namespace engine
