#include "services/PluginsManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

void PluginsManager::Awake() {
    if (Instance && Instance != this) {
        world().Destroy(&gameObject());
        return;
    }
    Instance = this;
    world().DontDestroyOnLoad(&gameObject());
}

void PluginsManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}
