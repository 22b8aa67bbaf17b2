/*
 * Builds tweens and hands them to the current engine's TweenManager, which plays them. The node
 * makers wrap a SceneNode property in a getter and setter pair, pick the plugin that interpolates
 * its type, and go through Make, which sets the target before the manager gets the tween. Nothing
 * is read from the node at creation: the start value is captured when the tween starts playing or
 * is turned into a From tween. Killing and querying are passed straight to the manager.
 */
#include "platform/tween/Tweens.h"

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/SequenceCore.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/ValueTween.h"

namespace engine {
namespace {

TweenManager& Manager() { return Engine::Current().GetSystem<TweenManager>(); }

// Written as a test for >= 0 so that NaN also ends up as 0. A zero duration is valid and puts the
// tween at its end on its first played frame.
float CheckedDuration(float duration) {
    if (duration >= 0) return duration;
    Log::Error("Tween: duration " + std::to_string(duration) + " is negative; the tween ends at once");
    return 0;
}

// Plugin decides how T is offset, interpolated and measured, so the same T can move in different
// ways, as Vec3 does for positions and Euler angles. A null target leaves the tween without a
// liveness check.
template <class T, class Plugin>
Tween Make(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration, Object* target) {
    auto core = std::make_shared<ValueTween<T, Plugin>>(std::move(getter), std::move(setter), endValue,
                                                        CheckedDuration(duration));
    core->SetTarget(target);
    Manager().Add(core);
    return Tween(core);
}

// The GameObject is the target, not the node, so the makers and Tweens::Kill must agree on it for
// a kill to find the tween.
Object* TargetOf(SceneNode& node) { return &node.gameObject(); }

Tween MoveAxis(SceneNode& node, int axis, bool local, float to, float duration) {
    // The lambdas keep a bare pointer to the node. ValueTween tests the target's token before it
    // calls them, so the tween has to be aimed at the node's GameObject.
    SceneNode* n = &node;
    auto get = [n, axis, local] { return (local ? n->localPosition() : n->position())[axis]; };
    auto set = [n, axis, local](float v) {
        // The whole vector is read afresh on each call and one component replaced, so MoveX and
        // MoveY tweens can run on the same node together without undoing each other.
        Vec3 p = local ? n->localPosition() : n->position();
        p[axis] = v;
        local ? n->SetLocalPosition(p) : n->SetPosition(p);
    };
    return Make<float, LerpPlugin<float>>(get, set, to, duration, TargetOf(node));
}

Tween RotateEuler(SceneNode& node, bool local, Vec3 to, float duration, RotateMode mode) {
    SceneNode* n = &node;
    auto get = [n, local] { return local ? n->localEulerAngles() : n->eulerAngles(); };
    auto set = [n, local](Vec3 e) { local ? n->SetLocalEulerAngles(e) : n->SetEulerAngles(e); };
    // From 350 to 10 degrees, the plain difference turns back by 340, while EulerPlugin goes
    // forward by 20. From 0 to 360 the plain one makes a full turn and EulerPlugin stays put.
    if (mode == RotateMode::FastBeyond360) return Make<Vec3, LerpPlugin<Vec3>>(get, set, to, duration, TargetOf(node));
    return Make<Vec3, EulerPlugin>(get, set, to, duration, TargetOf(node));
}

}  // namespace

// These overloads set no target, so Tweens::Kill(target) does not find the tween by default, and
// whatever the getter and setter refer to must outlive it.
Tween Tweens::ToValue(std::function<float()> g, std::function<void(float)> s, float end, float d) {
    return Make<float, LerpPlugin<float>>(std::move(g), std::move(s), end, d, nullptr);
}
Tween Tweens::ToValue(std::function<int()> g, std::function<void(int)> s, int end, float d) {
    // IntPlugin rounds the change, not a running value, so errors do not build up: from 0 to 10 at
    // eased progress 0.26 the setter gets 3.
    return Make<int, IntPlugin>(std::move(g), std::move(s), end, d, nullptr);
}
Tween Tweens::ToValue(std::function<Vec2()> g, std::function<void(Vec2)> s, Vec2 end, float d) {
    return Make<Vec2, LerpPlugin<Vec2>>(std::move(g), std::move(s), end, d, nullptr);
}
Tween Tweens::ToValue(std::function<Vec3()> g, std::function<void(Vec3)> s, Vec3 end, float d) {
    return Make<Vec3, LerpPlugin<Vec3>>(std::move(g), std::move(s), end, d, nullptr);
}
Tween Tweens::ToValue(std::function<Quat()> g, std::function<void(Quat)> s, Quat end, float d) {
    return Make<Quat, QuatPlugin>(std::move(g), std::move(s), end, d, nullptr);
}
Tween Tweens::ToValue(std::function<Color()> g, std::function<void(Color)> s, Color end, float d) {
    return Make<Color, LerpPlugin<Color>>(std::move(g), std::move(s), end, d, nullptr);
}

Tween Tweens::Move(SceneNode& node, Vec3 to, float duration) {
    SceneNode* n = &node;
    // All three axes are written each time, so a change made elsewhere to one axis during the
    // tween is overwritten; MoveAxis leaves the other two free.
    return Make<Vec3, LerpPlugin<Vec3>>([n] { return n->position(); }, [n](Vec3 p) { n->SetPosition(p); }, to, duration,
                                        TargetOf(node));
}

Tween Tweens::LocalMove(SceneNode& node, Vec3 to, float duration) {
    SceneNode* n = &node;
    return Make<Vec3, LerpPlugin<Vec3>>([n] { return n->localPosition(); }, [n](Vec3 p) { n->SetLocalPosition(p); }, to,
                                        duration, TargetOf(node));
}

Tween Tweens::MoveX(SceneNode& node, float to, float d) { return MoveAxis(node, 0, false, to, d); }
Tween Tweens::MoveY(SceneNode& node, float to, float d) { return MoveAxis(node, 1, false, to, d); }
Tween Tweens::MoveZ(SceneNode& node, float to, float d) { return MoveAxis(node, 2, false, to, d); }
Tween Tweens::LocalMoveX(SceneNode& node, float to, float d) { return MoveAxis(node, 0, true, to, d); }
Tween Tweens::LocalMoveY(SceneNode& node, float to, float d) { return MoveAxis(node, 1, true, to, d); }
Tween Tweens::LocalMoveZ(SceneNode& node, float to, float d) { return MoveAxis(node, 2, true, to, d); }

Tween Tweens::Rotate(SceneNode& node, Vec3 eulerTo, float d, RotateMode mode) {
    return RotateEuler(node, false, eulerTo, d, mode);
}

Tween Tweens::LocalRotate(SceneNode& node, Vec3 eulerTo, float d, RotateMode mode) {
    return RotateEuler(node, true, eulerTo, d, mode);
}

Tween Tweens::RotateQuaternion(SceneNode& node, Quat to, float duration) {
    SceneNode* n = &node;
    // The plugin slerps between rotations, so the path does not depend on how Euler angles split
    // the turn.
    return Make<Quat, QuatPlugin>([n] { return n->rotation(); }, [n](Quat q) { n->SetRotation(q); }, to, duration,
                                  TargetOf(node));
}

Tween Tweens::LocalRotateQuaternion(SceneNode& node, Quat to, float duration) {
    SceneNode* n = &node;
    return Make<Quat, QuatPlugin>([n] { return n->localRotation(); }, [n](Quat q) { n->SetLocalRotation(q); }, to,
                                  duration, TargetOf(node));
}

Tween Tweens::Scale(SceneNode& node, Vec3 to, float duration) {
    SceneNode* n = &node;
    return Make<Vec3, LerpPlugin<Vec3>>([n] { return n->localScale(); }, [n](Vec3 s) { n->SetLocalScale(s); }, to,
                                        duration, TargetOf(node));
}

Tween Tweens::Scale(SceneNode& node, float uniform, float duration) {
    return Scale(node, Vec3(uniform, uniform, uniform), duration);
}

Tween Tweens::DelayedCall(float delay, std::function<void()> call, bool ignoreTimeScale) {
    // The type is qualified because inside Tweens the plain name Sequence means the member
    // function below.
    engine::Sequence s = Sequence();
    // The interval gives the sequence its length, and the call runs as it completes. No target is
    // set here, so killing by object does not cancel it; the returned handle or KillAll does.
    s.AppendInterval(CheckedDuration(delay)).SetUpdate(ignoreTimeScale).OnComplete(std::move(call));
    return s;
}

engine::Sequence Tweens::Sequence() {
    auto core = std::make_shared<SequenceCore>();
    // The sequence joins the manager while still empty, so it should be filled before the next
    // Animate pass reaches it.
    Manager().Add(core);
    return engine::Sequence(core);
}

int Tweens::Kill(const Object* target, bool complete) { return Manager().Kill(target, complete); }
// Uses the same GameObject as TargetOf, so this also stops tweens others aimed at that object, not
// just the node's own.
int Tweens::Kill(const SceneNode& node, bool complete) { return Manager().Kill(&node.gameObject(), complete); }
int Tweens::KillAll(bool complete) { return Manager().KillAll(complete); }
bool Tweens::IsTweening(const Object* target) { return Manager().IsTweening(target); }

}  // namespace engine
