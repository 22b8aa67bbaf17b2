#pragma once
#include "platform/core/Component.h"

// The start-up manager of the splash scene. So far only what the analytics facade reads: whether
// Firebase is usable. The start-up sequence that sets it comes with the splash start-up.
class PluginsManager : public engine::Behaviour {
public:
    static inline PluginsManager* Instance = nullptr;

    bool isFirebaseInitialized = false;  // Firebase has started; events before that are dropped

    // Registers as Instance and survives scene loads; a second manager destroys its own object.
    void Awake() override;
    void OnDestroy() override;
};
