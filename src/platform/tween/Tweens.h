#pragma once
#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/core/SceneNode.h"
#include "platform/math/Color.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace engine {

class Object;

template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, int> || std::same_as<T, Vec2> || std::same_as<T, Vec3> ||
    std::same_as<T, Quat> || std::same_as<T, Color>;

// Makes tweens on the running engine's TweenManager. Every tween plays at once (from this
// frame's Animate pass, if it has not run yet), eases OutQuad, runs once and is killed when done,
// unless its settings say otherwise. Durations are seconds; a negative one logs and counts as 0.
// The node makers aim the tween at the node's GameObject, so Tweens::Kill(object) stops it and
// destroying the object kills it.
class Tweens {
public:
    Tweens() = delete;

    // Any value reached through a getter and a setter: float, int (rounded), Vec2, Vec3,
    // Quat (slerp) or Color. The type is the getter's return type.
    template <class Getter, class Setter, class V>
    requires TweenValue<std::remove_cvref_t<std::invoke_result_t<Getter&>>>
    static Tween To(Getter&& getter, Setter&& setter, const V& endValue, float duration) {
        using T = std::remove_cvref_t<std::invoke_result_t<Getter&>>;
        return ToValue(std::function<T()>(std::forward<Getter>(getter)),
                       std::function<void(T)>(std::forward<Setter>(setter)), static_cast<T>(endValue), duration);
    }
    static Tween ToValue(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                         float duration);
    static Tween ToValue(std::function<int()> getter, std::function<void(int)> setter, int endValue, float duration);
    static Tween ToValue(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 endValue, float duration);
    static Tween ToValue(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 endValue, float duration);
    static Tween ToValue(std::function<Quat()> getter, std::function<void(Quat)> setter, Quat endValue, float duration);
    static Tween ToValue(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                         float duration);

    // --- on a SceneNode ---
    static Tween Move(SceneNode& node, Vec3 to, float duration);       // world position
    static Tween LocalMove(SceneNode& node, Vec3 to, float duration);  // local position
    static Tween MoveX(SceneNode& node, float to, float duration);     // one world axis, the others left free
    static Tween MoveY(SceneNode& node, float to, float duration);
    static Tween MoveZ(SceneNode& node, float to, float duration);
    static Tween LocalMoveX(SceneNode& node, float to, float duration);
    static Tween LocalMoveY(SceneNode& node, float to, float duration);
    static Tween LocalMoveZ(SceneNode& node, float to, float duration);
    // Euler degrees (z, x, y order like SceneNode); Fast turns each axis the short way.
    static Tween Rotate(SceneNode& node, Vec3 eulerTo, float duration, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(SceneNode& node, Vec3 eulerTo, float duration, RotateMode mode = RotateMode::Fast);
    static Tween RotateQuaternion(SceneNode& node, Quat to, float duration);  // world rotation, slerp
    static Tween LocalRotateQuaternion(SceneNode& node, Quat to, float duration);
    static Tween Scale(SceneNode& node, Vec3 to, float duration);  // local scale
    static Tween Scale(SceneNode& node, float uniform, float duration);

    // Calls `call` after `delay` seconds (real seconds when ignoreTimeScale); Kill() cancels it.
    // The call is the returned tween's OnComplete.
    static Tween DelayedCall(float delay, std::function<void()> call, bool ignoreTimeScale = false);
    // An empty sequence, playing from this frame; build it now.
    static engine::Sequence Sequence();

    // Kills every running tween and sequence aimed at target (complete: jump each to its end and
    // run OnComplete first). Tweens inside sequences follow their sequence. Returns how many.
    static int Kill(const Object* target, bool complete = false);
    static int Kill(const SceneNode& node, bool complete = false);  // aimed at the node's GameObject
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object* target);
};

}  // namespace engine
