/*
 * Tweens the counter's fill down to zero, then starts the revive element's shrink from the
 * completion callback.
 */
#include "ui/UI_LevelFail.h"

#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

void UI_LevelFail::Init() {
    if (!counter) {
        engine::Log::Error("UI_LevelFail on '" + gameObject().name + "': no counter is set; nothing counts down");
        return;
    }
    engine::Image* fill = counter.get();
    // The callback holds this copy instead of the panel, and tests it because revive may be unset.
    engine::Ref<engine::GameObject> shrinking = revive;
    engine::Tweens::To([fill] { return fill->fillAmount(); }, [fill](float v) { fill->SetFillAmount(v); }, 0.0f,
                       kCountSeconds)
        .SetTarget(&fill->gameObject())
        .OnComplete([shrinking] {
            if (shrinking) engine::Tweens::Scale(shrinking->transform(), 0.0f, kReviveShrinkSeconds);
        });
}
