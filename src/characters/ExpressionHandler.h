#pragma once
#include <map>
#include <vector>

#include "characters/CharacterExpression.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

namespace engine {
class SceneNode;
class SkinnedMeshRenderer;
}  // namespace engine

// A character's face: it rests on startExpression and looks shocked for a moment whenever any
// character is hit (HitEvents.LookAt, whoever it names, dead or alive).
class ExpressionHandler : public engine::Behaviour {
public:
    static constexpr float kFadeSeconds = 0.2f;   // each blend shape's fade
    static constexpr float kShockSeconds = 1.5f;  // from the first hit of a burst to the rest face
    static constexpr float kFullWeight = 100;

    engine::Ref<engine::SkinnedMeshRenderer> turso;             // the face (or body) mesh; set in the template
    std::vector<CharacterExpression> expressions;               // one row per expression with a blend shape
    FacialExpression startExpression = FacialExpression::None;  // the resting face

    // Fades the expression's blend shapes to 100 and every other listed one to 0. An expression
    // without a row (None) fades them all to 0.
    void SetExpression(FacialExpression expression);
    // Fades one blend shape from its weight now to `target` over kFadeSeconds, ending exactly on
    // it; replaces a fade of the same shape still running. Without a face mesh only the old fade
    // stops.
    void SetSlowly(int index, float target);
    // HitEvents.LookAt: Shock now, ResetExpression kShockSeconds later. Arguments unused.
    void SetShocked(engine::SceneNode* target, float duration);
    // Back to startExpression; drops every ResetExpression still scheduled.
    void ResetExpression();

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    std::map<int, engine::Tween> _tweeners;  // the running fade per blend-shape index
};
