#include "examples/ClickCounter.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

namespace demo {

void ClickCounter::OnClick() {
    ++clicks;
    engine::Log::Info("Demo: button clicked (" + std::to_string(clicks) + ")");
    if (label)
        if (auto* text = label->GetComponent<engine::Text>()) text->SetText("开始 ×" + std::to_string(clicks));
}

}  // namespace demo
