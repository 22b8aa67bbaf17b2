#pragma once
#include <functional>

#include "platform/core/Component.h"

namespace engine {

class Button;
class World;

// What the simulated mediation SDK draws for its consent flow: a card over the game asking
// whether the user agrees to personalised ads, with Accept and Decline. The answer goes to
// `onAnswer` once and the dialog goes.
class ConsentDialog : public Behaviour {
public:
    static constexpr int kSortingOrder = 31500;  // over everything but the toast

    static ConsentDialog* Open(World& world, std::function<void(bool accepted)> onAnswer);
    void Answer(bool accepted);
    void Destroy();  // gone without an answer

    Button* acceptButton() const { return accept_; }
    Button* declineButton() const { return decline_; }

private:
    std::function<void(bool)> onAnswer_;
    Button* accept_ = nullptr;
    Button* decline_ = nullptr;
    bool answered_ = false;
};

}  // namespace engine
