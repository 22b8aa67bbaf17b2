#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {

class Text;

// A transient message over everything: one shared label near the bottom of the screen, made on
// first use and kept across scene loads; a new message replaces the one on screen. Its time is
// real time, so it goes away while the game is paused too.
class Toast : public Behaviour {
public:
    static constexpr int kSortingOrder = 32000;

    static void Show(const std::string& message, float seconds);
    static Toast* Current();  // the shared toast, if one was made

    bool IsShowing() const;
    const std::string& message() const { return message_; }

    void Update() override;
    void OnDestroy() override;

private:
    static inline Ref<Toast> instance_;

    Text* label_ = nullptr;
    std::string message_;
    float remaining_ = 0;
};

}  // namespace engine
