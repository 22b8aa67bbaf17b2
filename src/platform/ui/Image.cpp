/*
 * Checks the fill amount and sizes an image's rect to its sprite. SetNativeSize makes all its
 * checks before it touches the node.
 */
#include "platform/ui/Image.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/ui/RectNode.h"
#include "platform/ui/SpriteSizes.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    if (std::isnan(amount)) {
        Log::Error("Image \"" + gameObject().name + "\": fill amount is not a number; keeping " +
                   std::to_string(fillAmount_));
        return;
    }
    fillAmount_ = Mathf::Clamp01(amount);
}

void Image::SetNativeSize() {
    const std::string who = "Image \"" + gameObject().name + "\": SetNativeSize ";
    RectNode* node = rectNode();
    if (!node) return Log::Warning(who + "needs a RectNode on the object; nothing changed");
    if (sprite_.empty()) return Log::Warning(who + "has no sprite; nothing changed");
    const std::optional<Vec2> size = SpriteSizes::Find(sprite_);
    if (!size) return Log::Warning(who + "knows no size for sprite \"" + sprite_ + "\"; nothing changed");
    // With equal anchors the span between them is zero, so the size is exactly sizeDelta. Left at
    // 0 and 1 in a parent 300 wide, a sprite 64 wide would come out 364 wide.
    node->SetAnchorMax(node->anchorMin());
    node->SetSizeDelta(*size);
}

}  // namespace engine
