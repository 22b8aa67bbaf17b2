#pragma once
#include <functional>

#include "platform/core/Component.h"

// The start-up manager of the splash scene. So far only what the analytics facade reads: whether
// Firebase is usable. The start-up sequence that sets it comes with the splash start-up.
class PluginsManager : public engine::Behaviour {
public:
    static inline PluginsManager* Instance = nullptr;

    bool isFirebaseInitialized = false;  // Firebase has started; events before that are dropped
    bool isGDPRArea = false;             // the player is where the consent flow applies

    // Lets a player revise the advertising consent. Outside a consent region the callback runs
    // at once; inside one the mediation SDK's consent flow would show first, and since the SDK
    // offers none here yet that is logged and the callback runs.
    void WihtdrawConsent(const std::function<void()>& _consentUpdatedCallback);

    // Registers as Instance and survives scene loads; a second manager destroys its own object.
    void Awake() override;
    void OnDestroy() override;
};
