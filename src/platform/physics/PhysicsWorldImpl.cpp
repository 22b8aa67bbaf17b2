/*
 * Keeps Bullet's world in line with the scene and turns its results back into node poses, contact
 * reports and query answers. Enabling, disabling or changing a body or collider only queues it;
 * SyncStructure then places colliders and rebuilds bodies before a step or a query. A step pushes
 * changed node poses in, lets Bullet advance, writes the resulting poses back to the nodes, and
 * reports fresh contacts last. Solid colliders under a registered body become parts of its shape,
 * while triggers and body-less colliders get an object of their own. The lists hold plain
 * pointers, so whatever goes away must first be taken out of them.
 */
#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsObject.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
namespace {

template <class T>
void EraseValue(std::vector<T*>& list, T* value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) list.erase(it);
}

int Depth(const SceneNode& node) {
    int depth = 0;
    for (const SceneNode* n = node.parent(); n; n = n->parent()) ++depth;
    return depth;
}

bool IsIdentity(Quat q) { return std::fabs(q.w) > 1.0f - 1e-6f; }

// Measures the shape's bounding box in its own axes, not its true volume; it serves as a weight in
// CentreOfMass. A box turned inside out, with a negative product, weighs nothing.
float AabbVolume(const btCollisionShape& shape) {
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 size = hi - lo;
    return std::max(0.0f, static_cast<float>(size.x() * size.y() * size.z()));
}

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Stands in for a unit-mass inertia where there is no shape to work one out from, or only a
// concave one.
const btVector3 kNoInertiaShape(0.1f, 0.1f, 0.1f);

}  // namespace

// Members are built in the order they are declared, so scene_ has to be declared ahead of query_,
// which takes its world here.
PhysicsWorldImpl::PhysicsWorldImpl(Engine&) : query_(scene_.world()) {}

// Unwatch calls back into Forget, which edits changed_ and pulled_ but not the two lists walked
// here, so these loops stay valid.
PhysicsWorldImpl::~PhysicsWorldImpl() {
    for (PhysicsObject* o : bodies_) {
        o->Unwatch();
        scene_.Remove(*o);
    }
    for (PhysicsObject* o : alone_) {
        o->Unwatch();
        scene_.Remove(*o);
    }
}

// ---- the step ----

void PhysicsWorldImpl::Step(float dt) {
    // Written as a negated test so that a NaN step is turned away along with zero and negative
    // ones.
    if (!(dt > 0)) return;
    // Damping is set for a given step length, so the bodies are told again only when that length
    // changes. Bodies rebuilt later pick it up from dampingStep_ in RebuildBody.
    if (dt != dampingStep_) {
        dampingStep_ = dt;
        for (PhysicsObject* o : bodies_) o->rigidbody->ApplyDamping(dt);
    }
    // The order matters: shapes and membership first, then poses for the bodies that now exist,
    // then resting, which reads the movedSinceStep flags that PushPoses has just set.
    SyncStructure();
    PushPoses();
    RestStillKinematics();
    // With zero substeps Bullet advances exactly once by dt, with no time saved up between calls
    // and no interpolated poses.
    scene_.world().stepSimulation(dt, 0, dt);
    // Nodes get their new poses before anything is dispatched, so collision callbacks read the
    // state this step produced.
    PullPoses();
    tracker_.Update(scene_.dispatcher(), fresh_);
    reporter_.Collect(fresh_);
    reporter_.Dispatch();
}

void PhysicsWorldImpl::SyncTransforms() {
    SyncStructure();
    PushPoses();
}

void PhysicsWorldImpl::SyncStructure() {
    // Changed layer rules take hold by putting the objects in afresh. The flag lets many
    // IgnoreLayerCollision calls share one pass.
    if (matrixDirty_) {
        matrixDirty_ = false;
        ReinsertAll();
    }
    // Colliders go before bodies because placing one marks its body dirty: a body enabled with
    // three colliders has all three placed, then is rebuilt once. Each list is swapped out and
    // each queued_ flag cleared before the work, so marks made meanwhile land in a fresh list, and
    // the loop runs until both stay empty.
    while (!dirtyColliders_.empty() || !dirtyBodies_.empty()) {
        std::vector<Collider*> colliders;
        colliders.swap(dirtyColliders_);
        for (Collider* c : colliders) {
            c->queued_ = false;
            PlaceCollider(*c);
        }
        std::vector<Rigidbody*> bodies;
        bodies.swap(dirtyBodies_);
        for (Rigidbody* b : bodies) {
            b->queued_ = false;
            RebuildBody(*b);
        }
    }
}

// Only objects whose node told of a change are looked at: a still scene costs nothing here.
void PhysicsWorldImpl::PushPoses() {
    // Sorting also refills dynamic_, which the loop further down walks, so it has to come first.
    if (orderDirty_) SortBodies();
    pushing_.swap(changed_);
    changed_.clear();
    // Flags are cleared before any pushing, so a node change that arrives during the push queues
    // the object again.
    for (PhysicsObject* o : pushing_) o->changed = false;
    // Colliders that need placing again wait here until the loop is over. Unplacing takes an
    // object out of changed_ and pulled_ but not out of pushing_, and placing may replace the
    // object altogether.
    replace_.clear();
    pulled_.clear();
    for (PhysicsObject* o : pushing_) {
        if (o->kind == PhysicsObjectKind::Body) PushBody(*o);
        else if (!PushAlone(*o)) replace_.push_back(o->colliders.front());
    }
    pushing_.clear();
    for (PhysicsObject* o : dynamic_) {
        // PullPoses needs to know who was awake before the step: a body that falls asleep during
        // it still has a last pose to write.
        o->wasActive = o->body->isActive();
        o->velocityBeforeStep = o->body->getLinearVelocity();
    }
    if (replace_.empty()) return;
    for (Collider* c : replace_) MarkColliderDirty(*c);
    replace_.clear();
    // Placing reads the collider's pose afresh, so these objects need no second push.
    SyncStructure();
}

void PhysicsWorldImpl::PushBody(PhysicsObject& o) {
    Rigidbody& rb = *o.rigidbody;
    SceneNode& node = rb.transform();
    if (node.parent() != o.parent) {
        o.parent = node.parent();
        o.depth = Depth(node);
        orderDirty_ = true;
    }
    RefreshLayer(o, rb.gameObject().layer());
    btRigidBody& b = *o.body;
    // An unchanged revision means the recorded pose still holds, which spares reading the node's
    // world position and rotation.
    const bool mayHaveMoved = node.poseRevision() != o.nodeRevision;
    // Kinematic bodies are the ones game code scales while they play; dynamic ones keep theirs.
    if (mayHaveMoved && !o.dynamic && node.lossyScale() != o.nodeScale) RebuildBody(rb);
    const Vec3 p = mayHaveMoved ? node.position() : o.nodePosition;
    const Quat q = mayHaveMoved ? node.rotation() : o.nodeRotation;
    o.nodeRevision = node.poseRevision();
    // After a rebuild just above, the pose is already recorded and placed, so this comes out
    // false.
    const bool moved = p != o.nodePosition || q != o.nodeRotation;
    if (moved || rb.hasMovePosition_ || rb.hasMoveRotation_) {
        // A node moved by game code wins over the body's own pose, and a requested move wins over
        // both, separately for position and rotation. If the node was moved and only MoveRotation
        // was called, the body takes the node's position and the requested rotation.
        Vec3 targetPosition = moved ? p : rb.position();
        Quat targetRotation = moved ? q : rb.rotation();
        if (rb.hasMovePosition_) targetPosition = rb.movePosition_;
        if (rb.hasMoveRotation_) targetRotation = rb.moveRotation_;
        // A requested pose is not on the node yet, so PullPoses has to write it there after the
        // step.
        o.writeNode = rb.hasMovePosition_ || rb.hasMoveRotation_;
        rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
        // Records what the node holds now, not the target, since the next comparison is against
        // the node.
        o.nodePosition = p;
        o.nodeRotation = q;
        // Bullet's frame sits at the centre of mass. With an unturned node at (1, 0, 0) and com
        // (0, 0.5, 0), the body goes to (1, 0.5, 0); PullPoses undoes this.
        const btTransform t = ToBt(targetPosition + targetRotation * o.com, targetRotation);
        b.setWorldTransform(t);
        if (o.dynamic) {
            // A teleport, not a sweep: the body keeps its velocity from where it lands.
            b.setInterpolationWorldTransform(t);
            b.activate(true);
            // The inertia in world axes depends on the rotation, which has just changed.
            b.updateInertiaTensor();
        } else {
            // Swept from where the last step left it: Bullet takes the velocity from the move.
            o.movedSinceStep = true;
            o.kinematicRest = false;
            if (b.getActivationState() != DISABLE_DEACTIVATION) b.forceActivationState(DISABLE_DEACTIVATION);
        }
        // Bullet's broadphase keeps a box of its own for the body; without this, a query made
        // before the next step could look in the old place.
        if (o.inWorld) scene_.world().updateSingleAabb(&b);
        if (o.writeNode && !o.dynamic) pulled_.push_back(&o);
    }
}

// Returns false, leaving pose and scale records alone, when moving the body is not enough: a new
// parent may mean a new owner, and a new scale needs a new shape. PushPoses then places the
// collider from scratch.
bool PhysicsWorldImpl::PushAlone(PhysicsObject& o) {
    Collider& c = *o.colliders.front();
    RefreshLayer(o, c.gameObject().layer());
    if (c.transform().parent() != o.parent) return false;  // may have come under a body
    const ColliderPose pose = c.WorldPose();
    if (pose.scale != o.nodeScale) return false;
    if (pose.position != o.nodePosition || pose.rotation != o.nodeRotation) {
        o.nodePosition = pose.position;
        o.nodeRotation = pose.rotation;
        o.body->setWorldTransform(ToBt(pose.position, pose.rotation));
        if (o.inWorld) scene_.world().updateSingleAabb(o.body.get());
    }
    return true;
}

// Bullet works out every awake kinematic body's velocity and box at each step, though one whose
// node held still since the last step has none to work out (its velocity comes out nil, but for
// rounding). Such a body rests, asleep in Bullet with no velocity, until its node moves;
// meanwhile it wakes nothing it touches, as a resting body would not.
void PhysicsWorldImpl::RestStillKinematics() {
    for (PhysicsObject* o : bodies_) {
        // Reading the flag also clears it, and only for kinematic bodies in the world. One moved
        // before step 5 stays awake through step 5; if it has not moved again by step 6, it is put
        // to rest then.
        if (o->dynamic || !o->inWorld || std::exchange(o->movedSinceStep, false)) continue;
        btRigidBody& b = *o->body;
        if (o->kinematicRest && b.getActivationState() == ISLAND_SLEEPING) continue;
        // Bullet takes a kinematic body's velocity from the gap between these two transforms.
        // Closing it leaves no motion behind and makes the next sweep start here.
        b.setInterpolationWorldTransform(b.getWorldTransform());
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        b.setInterpolationLinearVelocity(btVector3(0, 0, 0));
        b.setInterpolationAngularVelocity(btVector3(0, 0, 0));
        // Forced because a plain setActivationState does not take a body out of
        // DISABLE_DEACTIVATION, the state PushBody gives a moving kinematic body.
        b.forceActivationState(ISLAND_SLEEPING);
        o->kinematicRest = true;
    }
}

// Writes parents before children, since setting a parent's pose carries its children along and
// would spoil a child written earlier. dynamic_ is already in depth order, so a sort is needed
// only when moved kinematic bodies join in.
void PhysicsWorldImpl::PullPoses() {
    std::vector<PhysicsObject*>* order = &dynamic_;
    if (!pulled_.empty()) {  // parents before children across both kinds
        pulled_.insert(pulled_.end(), dynamic_.begin(), dynamic_.end());
        std::stable_sort(pulled_.begin(), pulled_.end(),
                         [](const PhysicsObject* a, const PhysicsObject* b) { return a->depth < b->depth; });
        order = &pulled_;
    }
    for (PhysicsObject* o : *order) {
        if (!o->inWorld) continue;
        btRigidBody& b = *o->body;
        if (o->dynamic) {
            // A body asleep both before and after the step has not moved, so its node is left
            // alone.
            if (!o->wasActive && !b.isActive()) continue;
        } else if (!o->writeNode) {
            continue;
        }
        o->writeNode = false;
        const btTransform& t = b.getWorldTransform();
        const Quat q = ToQuat(t.getRotation());
        SceneNode& node = o->rigidbody->transform();
        node.SetPosition(ToVec3(t.getOrigin()) - q * o->com);
        node.SetRotation(q);
        // Read back rather than copied from the values set, because passing through the parent's
        // transform may round them. PushBody compares exactly, and a matching revision tells it
        // that this write was our own.
        o->nodePosition = node.position();
        o->nodeRotation = node.rotation();
        o->nodeRevision = node.poseRevision();
    }
}

// Compares the raw number, not the checked one, so a bad layer is logged once per change: 40 is
// kept as rawLayer with layer 0, and the next push sees 40 again and returns.
void PhysicsWorldImpl::RefreshLayer(PhysicsObject& o, int rawLayer) {
    if (rawLayer == o.rawLayer) return;
    o.rawLayer = rawLayer;
    o.layer = CheckedLayer(rawLayer, *o.owner);
    scene_.Reinsert(o);
}

int PhysicsWorldImpl::CheckedLayer(int rawLayer, const GameObject& owner) const {
    if (rawLayer >= 0 && rawLayer < LayerMask::kLayerCount) return rawLayer;
    Log::Error("Physics: '" + owner.name + "' is on layer " + std::to_string(rawLayer) +
               ", outside 0..31; it collides as layer 0 (Default)");
    return 0;
}

void PhysicsWorldImpl::SortBodies() {
    std::stable_sort(bodies_.begin(), bodies_.end(),
                     [](const PhysicsObject* a, const PhysicsObject* b) { return a->depth < b->depth; });
    // Picked from the sorted list, so dynamic_ has the same parents-first order.
    dynamic_.clear();
    for (PhysicsObject* o : bodies_)
        if (o->dynamic) dynamic_.push_back(o);
    orderDirty_ = false;
}

// Reached through Unwatch, also when an object is destroyed, so that neither list keeps a pointer
// to it.
void PhysicsWorldImpl::Forget(PhysicsObject& o) {
    if (o.changed) {
        EraseValue(changed_, &o);
        o.changed = false;
    }
    EraseValue(pulled_, &o);
}

void PhysicsWorldImpl::ReinsertAll() {
    for (PhysicsObject* o : bodies_) scene_.Reinsert(*o);
    for (PhysicsObject* o : alone_) scene_.Reinsert(*o);
}

// ---- bodies and colliders coming and going ----

void PhysicsWorldImpl::BodyEnabled(Rigidbody& rb) {
    // Only queues work; the body enters Bullet at the next SyncStructure. Colliders below it are
    // marked too, as they may have stood alone or belonged to a body further up until now.
    PhysicsObject& o = rb.Object();
    if (o.registered) return;
    o.registered = true;
    bodies_.push_back(&o);
    o.Watch(*this);
    orderDirty_ = true;
    MarkBodyDirty(rb);
    MarkSubtree(rb.transform(), rb);
}

void PhysicsWorldImpl::BodyDisabled(Rigidbody& rb) {
    if (!rb.object_ || !rb.object_->registered) return;
    PhysicsObject& o = *rb.object_;
    // Cleared first, so that FindBody passes over this body when its colliders are placed again.
    o.registered = false;
    scene_.Remove(o);
    o.Unwatch();
    EraseValue(bodies_, &o);
    EraseValue(dynamic_, &o);
    if (rb.queued_) {
        EraseValue(dirtyBodies_, &rb);
        rb.queued_ = false;
    }
    // The list is emptied and placedIn_ cleared before marking. Otherwise Unplace would edit the
    // list during the walk and queue the body being disabled for a rebuild.
    std::vector<Collider*> members;
    members.swap(o.colliders);
    for (Collider* c : members) {
        c->placedIn_ = nullptr;
        c->attached_ = nullptr;
        MarkColliderDirty(*c);  // static now, or part of a body further up
    }
    // Walks a copy, because marking a trigger erases it from o.triggers.
    const std::vector<Collider*> riders = o.triggers;
    for (Collider* c : riders) MarkColliderDirty(*c);
    // The body must let go of the compound before the compound is freed.
    o.body->setCollisionShape(o.empty.get());
    o.compound.reset();
}

void PhysicsWorldImpl::BodyGone(Rigidbody& rb) {
    BodyDisabled(rb);
    // BodyDisabled returns early for a body that is not registered, yet such a body may still be
    // queued, and its pointer must not stay behind.
    if (rb.queued_) {
        EraseValue(dirtyBodies_, &rb);
        rb.queued_ = false;
    }
}

// Takes the body out of Bullet at once, and it stays out until RebuildBody adds it again. queued_
// mirrors membership of dirtyBodies_, so repeated marks queue it once.
void PhysicsWorldImpl::MarkBodyDirty(Rigidbody& rb) {
    if (rb.object_) scene_.Remove(*rb.object_);
    if (!rb.queued_) {
        rb.queued_ = true;
        dirtyBodies_.push_back(&rb);
    }
}

void PhysicsWorldImpl::MarkColliderDirty(Collider& c) {
    Unplace(c);
    if (!c.queued_) {
        c.queued_ = true;
        dirtyColliders_.push_back(&c);
    }
}

void PhysicsWorldImpl::ColliderGone(Collider& c) {
    Unplace(c);
    if (c.queued_) {
        EraseValue(dirtyColliders_, &c);
        c.queued_ = false;
    }
}

// Stops at a node with another registered body, whose colliders answer to that body. All
// components are checked before any is marked, so their order on the object does not matter. A
// collider that is placed but no longer active is marked as well, so that it gets taken out.
void PhysicsWorldImpl::MarkSubtree(SceneNode& node, const Rigidbody& body) {
    GameObject& object = node.gameObject();
    for (const auto& component : object.components()) {
        const auto* other = dynamic_cast<const Rigidbody*>(component.get());
        if (other && other != &body && other->object_ && other->object_->registered) return;  // its own body's
    }
    for (const auto& component : object.components())
        if (auto* c = dynamic_cast<Collider*>(component.get()); c && (c->placedIn_ || c->isActiveAndEnabled()))
            MarkColliderDirty(*c);
    for (SceneNode* child : node.children()) MarkSubtree(*child, body);
}

// Starts at the collider's own node and climbs, so the nearest registered body wins over one
// further up.
Rigidbody* PhysicsWorldImpl::FindBody(const Collider& c) const {
    for (const SceneNode* n = &c.transform(); n; n = n->parent())
        for (const auto& component : n->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(component.get()); rb && rb->object_ && rb->object_->registered)
                return rb;
    return nullptr;
}

// A solid collider under a body only joins its list here, and its shape is built when the body is.
// A trigger gets its own object even under a body, but still records that body as attached.
void PhysicsWorldImpl::PlaceCollider(Collider& c) {
    Unplace(c);
    if (!c.isActiveAndEnabled() || !c.HasShape()) {
        c.attached_ = nullptr;
        return;
    }
    Rigidbody* body = FindBody(c);
    c.attached_ = body;
    if (body && !c.isTrigger_) {
        PhysicsObject& o = *body->object_;
        o.colliders.push_back(&c);
        c.placedIn_ = &o;
        MarkBodyDirty(*body);
        return;
    }
    PlaceAlone(c, body);
}

void PhysicsWorldImpl::PlaceAlone(Collider& c, Rigidbody* body) {
    const auto kind = c.isTrigger_ ? PhysicsObjectKind::Trigger : PhysicsObjectKind::Static;
    // The object is reused between placements unless the collider switched between solid and
    // trigger. The caller has unplaced it already, so no list here still holds the old one.
    if (!c.own_ || c.own_->kind != kind) c.own_ = std::make_unique<PhysicsObject>(kind, c.gameObject());
    PhysicsObject& o = *c.own_;
    o.colliders.assign(1, &c);
    o.rigidbody = c.isTrigger_ ? body : nullptr;
    o.detect = !body || body->detectCollisions_;
    if (o.rigidbody) o.rigidbody->object_->triggers.push_back(&c);

    const ColliderPose pose = c.WorldPose();
    btRigidBody& b = *o.body;
    b.setCollisionShape(c.EnsureShape(pose.scale, true));
    const btTransform t = ToBt(pose.position, pose.rotation);
    b.setWorldTransform(t);
    // Both transforms are set, so the jump from an earlier place is not taken for motion.
    b.setInterpolationWorldTransform(t);
    if (kind == PhysicsObjectKind::Trigger) {
        b.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Kept awake because Bullet skips a pair when both sides are asleep, which would lose
        // sight of a resting body inside the trigger.
        b.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    }
    o.nodePosition = pose.position;
    o.nodeRotation = pose.rotation;
    o.nodeScale = pose.scale;
    o.parent = c.transform().parent();
    o.rawLayer = c.gameObject().layer();
    o.layer = CheckedLayer(o.rawLayer, c.gameObject());
    c.placedIn_ = &o;
    alone_.push_back(&o);
    o.Watch(*this);
    // Added last, once shape, flags, pose and layer are all set.
    scene_.Add(o);
}

void PhysicsWorldImpl::Unplace(Collider& c) {
    PhysicsObject* o = c.placedIn_;
    if (!o) return;
    c.placedIn_ = nullptr;
    // An object of the collider's own leaves the world and keeps only the empty shape. Otherwise
    // the collider is one part of a body, and that whole body has to be rebuilt without it.
    if (o == c.own_.get()) {
        scene_.Remove(*o);
        o->Unwatch();
        EraseValue(alone_, o);
        if (o->rigidbody && o->rigidbody->object_) EraseValue(o->rigidbody->object_->triggers, &c);
        o->rigidbody = nullptr;
        o->body->setCollisionShape(o->empty.get());
        return;
    }
    EraseValue(o->colliders, &c);
    // Out of the world with no shape until rebuilt: the collider's shape may be freed first.
    if (o->rigidbody) MarkBodyDirty(*o->rigidbody);
    o->body->setCollisionShape(o->empty.get());
    o->compound.reset();
}

void PhysicsWorldImpl::RebuildBody(Rigidbody& rb) {
    if (!rb.object_ || !rb.object_->registered) return;
    PhysicsObject& o = *rb.object_;
    scene_.Remove(o);
    // Comes before the pose below, which needs the com set here.
    BuildBodyShape(o, rb);
    rb.ApplyMassAndFlags();
    rb.ApplyDamping(dampingStep_);
    const SceneNode& node = rb.transform();
    const Vec3 p = node.position();
    const Quat q = node.rotation();
    btRigidBody& b = *o.body;
    const btTransform t = ToBt(p + q * o.com, q);
    b.setWorldTransform(t);
    b.setInterpolationWorldTransform(t);
    b.updateInertiaTensor();
    o.nodePosition = p;
    o.nodeRotation = q;
    o.nodeScale = node.lossyScale();
    o.nodeRevision = node.poseRevision();
    o.parent = node.parent();
    o.depth = Depth(node);
    orderDirty_ = true;
    o.rawLayer = rb.gameObject().layer();
    o.layer = CheckedLayer(o.rawLayer, rb.gameObject());
    scene_.Add(o);
    // Triggers riding on the body follow its detect setting, and are put in again for it to take
    // hold.
    for (Collider* rider : o.triggers) {
        rider->own_->detect = o.detect;
        scene_.Reinsert(*rider->own_);
    }
}

std::vector<BodyPart> PhysicsWorldImpl::CollectParts(PhysicsObject& o, Rigidbody& rb) {
    const SceneNode& node = rb.transform();
    const Vec3 origin = node.position();
    const Quat inverse = node.rotation().Inverse();
    const bool dynamic = !rb.isKinematic_;
    std::vector<BodyPart> parts;
    parts.reserve(o.colliders.size());
    for (Collider* c : o.colliders) {
        const ColliderPose pose = c->WorldPose();
        if (dynamic && c->IsConcave() && !c->warnedConcave_) {
            c->warnedConcave_ = true;
            Log::Warning("MeshCollider on '" + c->gameObject().name +
                         "' is not convex but rides on the dynamic body '" + rb.gameObject().name +
                         "'; it collides as its convex hull");
        }
        btCollisionShape* shape = c->EnsureShape(pose.scale, !dynamic);
        // Poses are relative to the body's node: with an unturned body at (2, 0, 0), a collider at
        // (2, 1, 0) gets (0, 1, 0). Parts keep the order of o.colliders, which ColliderAt relies
        // on to turn a compound child index into a collider.
        parts.push_back({shape, inverse * (pose.position - origin), inverse * pose.rotation, AabbVolume(*shape)});
    }
    return parts;
}

// A custom centre wins; otherwise parts are weighted by box volume. Volume 1 at x = 0 and volume 3
// at x = 4 give x = 3. If the volumes add up to nothing, as with flat shapes, the plain average
// avoids dividing by zero.
Vec3 PhysicsWorldImpl::CentreOfMass(const std::vector<BodyPart>& parts, const Rigidbody& rb) {
    if (rb.customCenterOfMass_) return rb.centerOfMass_;
    if (parts.empty()) return Vec3::zero();
    float total = 0;
    Vec3 weighted, plain;
    for (const BodyPart& p : parts) {
        weighted += p.position * p.volume;
        plain += p.position;
        total += p.volume;
    }
    return total > 0 ? weighted / total : plain / static_cast<float>(parts.size());
}

void PhysicsWorldImpl::BuildBodyShape(PhysicsObject& o, Rigidbody& rb) {
    const std::vector<BodyPart> parts = CollectParts(o, rb);
    const Vec3 com = CentreOfMass(parts, rb);
    btRigidBody& b = *o.body;
    // Detaches the old shape first, since the next line may free the compound the body points to.
    b.setCollisionShape(o.empty.get());
    o.compound.reset();
    o.com = com;
    if (parts.empty()) {
        o.unitInertia = kNoInertiaShape;
        return;
    }
    // One unturned collider with the centre of mass at its middle is the body's shape itself.
    const BodyPart& first = parts.front();
    // The limit is a squared distance, so the custom centre may be up to a millionth of a metre
    // off.
    const bool single = parts.size() == 1 && IsIdentity(first.rotation) &&
                        (!rb.customCenterOfMass_ || (first.position - com).SqrMagnitude() < 1e-12f);
    btCollisionShape* shape = first.shape;
    if (single) {
        o.com = first.position;
    } else {
        o.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
        // Children are shifted by the centre of mass, so that the compound's origin falls on it.
        for (const BodyPart& p : parts) o.compound->addChildShape(ToBt(p.position - com, p.rotation), p.shape);
        shape = o.compound.get();
    }
    b.setCollisionShape(shape);
    // Bullet offers no inertia for a concave mesh. A compound does not count as concave, even with
    // concave children, and gets its inertia from its bounding box.
    if (shape->isConcave()) o.unitInertia = kNoInertiaShape;
    else shape->calculateLocalInertia(1, o.unitInertia);
}

// ---- settings ----

void PhysicsWorldImpl::SetGravity(Vec3 value) {
    if (!Finite(value)) {
        Log::Error("Physics::SetGravity: " + value.ToString() + " is not a finite vector; keeping " +
                   gravity_.ToString());
        return;
    }
    gravity_ = value;
    scene_.world().setGravity(ToBt(value));
    // Bullet's own setGravity reaches only awake bodies in its world, so sleeping ones and those
    // out for a rebuild are told here.
    for (PhysicsObject* o : bodies_) o->rigidbody->ApplyGravity(value);
}

void PhysicsWorldImpl::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= LayerMask::kLayerCount || b < 0 || b >= LayerMask::kLayerCount) {
        Log::Error("Physics::IgnoreLayerCollision: layers " + std::to_string(a) + " and " + std::to_string(b) +
                   " must both be within 0..31; nothing changed");
        return;
    }
    scene_.rules().SetLayersCollide(a, b, !ignore);
    // Takes effect at the next SyncStructure, which a step or a query runs first.
    matrixDirty_ = true;
}

bool PhysicsWorldImpl::GetIgnoreLayerCollision(int a, int b) const {
    // A layer out of range counts as not ignored, and nothing is logged.
    if (a < 0 || a >= LayerMask::kLayerCount || b < 0 || b >= LayerMask::kLayerCount) return false;
    return !scene_.rules().LayersCollide(a, b);
}

// ---- queries ----

QueryFilter PhysicsWorldImpl::Filter(int layerMask, QueryTriggerInteraction q) const {
    const bool triggers =
        q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    return {layerMask, triggers};
}

// An unlimited ray stops just past everything in the world, which keeps Bullet's hit fractions
// precise.
float PhysicsWorldImpl::RayLength(Vec3 origin, float maxDistance) {
    // The farthest point of a box from anywhere is one of its corners, and the three bits of
    // corner choose low or high on each axis: 5 takes high x, low y, high z. If the farthest
    // corner is 50 m away, an infinite ray becomes 51 m long.
    btVector3 lo, hi;
    scene_.world().getBroadphase()->getBroadphaseAabb(lo, hi);
    float farthest = 0;
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 p{static_cast<float>((corner & 1) ? hi.x() : lo.x()),
                     static_cast<float>((corner & 2) ? hi.y() : lo.y()),
                     static_cast<float>((corner & 4) ? hi.z() : lo.z())};
        farthest = std::max(farthest, Vec3::Distance(p, origin));
    }
    return std::min(maxDistance, farthest + 1.0f);
}

RaycastHit PhysicsWorldImpl::ToHit(const QueryHit& raw, const Ray& ray, float distance) const {
    RaycastHit hit;
    // Needs a unit direction, which the callers see to, so that distance is in metres.
    hit.point = ray.origin + ray.direction * distance;
    hit.normal = raw.normal;
    hit.distance = distance;
    hit.collider = raw.collider;
    hit.rigidbody = raw.collider->attachedRigidbody();
    hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &raw.collider->transform();
    return hit;
}

bool PhysicsWorldImpl::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                               QueryTriggerInteraction q) {
    // Brings in queued bodies and colliders but does not push moved nodes; that takes
    // SyncTransforms.
    SyncStructure();
    const Vec3 direction = ray.direction.Normalized();
    if (!(maxDistance > 0) || direction == Vec3::zero() || !Finite(ray.origin)) return false;
    const float length = RayLength(ray.origin, maxDistance);
    const auto raw = query_.Closest(ToBt(ray.origin), ToBt(ray.origin + direction * length), Filter(layerMask, q));
    if (!raw) return false;
    // Bullet reports a fraction of the ray's length: 0.25 along a 40 m ray is a distance of 10 m.
    hit = ToHit(*raw, {ray.origin, direction}, raw->fraction * length);
    return true;
}

std::vector<RaycastHit> PhysicsWorldImpl::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                                     QueryTriggerInteraction q) {
    SyncStructure();
    std::vector<RaycastHit> hits;
    const Vec3 direction = ray.direction.Normalized();
    if (!(maxDistance > 0) || direction == Vec3::zero() || !Finite(ray.origin)) return hits;
    const float length = RayLength(ray.origin, maxDistance);
    for (const QueryHit& raw :
         query_.All(ToBt(ray.origin), ToBt(ray.origin + direction * length), Filter(layerMask, q)))
        hits.push_back(ToHit(raw, {ray.origin, direction}, raw.fraction * length));
    // Puts the hits nearest first, whatever order the query gave them in.
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

bool PhysicsWorldImpl::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                                  QueryTriggerInteraction q) {
    // A zero, negative or NaN radius falls back to a plain ray.
    if (!(radius > 0)) return Raycast(ray, hit, maxDistance, layerMask, q);
    SyncStructure();
    const Vec3 direction = ray.direction.Normalized();
    if (!(maxDistance > 0) || direction == Vec3::zero() || !Finite(ray.origin)) return false;
    const float length = RayLength(ray.origin, maxDistance) + radius;
    // The added radius may overshoot the caller's limit, so it is applied again: with a limit of
    // 10 and radius 1, length can be 11 but the sphere travels 10.
    const float travel = std::min(maxDistance, length);
    const auto raw =
        query_.SphereSweep(radius, ToBt(ray.origin), ToBt(ray.origin + direction * travel), Filter(layerMask, q));
    if (!raw) return false;
    hit = ToHit(*raw, {ray.origin, direction}, raw->fraction * travel);
    // ToHit put the point at the sphere's centre on impact; the touching point replaces it, while
    // distance remains the centre's travel.
    hit.point = raw->point;
    return true;
}

std::vector<Collider*> PhysicsWorldImpl::OverlapSphere(Vec3 centre, float radius, int layerMask,
                                                       QueryTriggerInteraction q) {
    SyncStructure();
    // A radius of zero is accepted, while a negative or NaN one finds nothing.
    if (!(radius >= 0) || !Finite(centre)) return {};
    return query_.OverlapSphere(ToBt(centre), radius, Filter(layerMask, q));
}

}  // namespace engine
