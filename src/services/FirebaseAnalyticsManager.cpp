/*
 * Passes named events to the Firebase client once start-up has marked Firebase as initialized. The
 * LogEvent overloads all end at ReadyClient, whose null result drops the event; those with a
 * single value wrap it in a FirebaseParameter first. Instance, Awake and OnDestroy together keep
 * one shared manager.
 */
#include "services/FirebaseAnalyticsManager.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sdk/SdkSystem.h"
#include "services/PluginsManager.h"

FirebaseAnalyticsManager* FirebaseAnalyticsManager::Instance() {
    if (instance) return instance.get();
    engine::World& world = engine::Engine::Current().world();
    engine::GameObject* object = world.CreateGameObject("FirebaseAnalyticsManager");
    FirebaseAnalyticsManager* manager = object->AddComponent<FirebaseAnalyticsManager>();
    // Set here as well as in Awake, so the next call finds this manager even if Awake has not run
    // yet.
    instance = manager;
    world.DontDestroyOnLoad(object);
    return manager;
}

void FirebaseAnalyticsManager::Awake() {
    // A second manager, such as one placed in a scene, removes its whole object and leaves the
    // first in charge.
    if (instance && instance.get() != this) {
        world().Destroy(&gameObject());
        return;
    }
    instance = this;
}

void FirebaseAnalyticsManager::OnDestroy() {
    // A duplicate being destroyed must not clear the reference to the manager that stays.
    if (instance.get() == this) instance.reset();
}

engine::FirebaseClient* FirebaseAnalyticsManager::ReadyClient() {
    // The null test comes first, so an event sent before PluginsManager exists is dropped the same
    // way as one sent before Firebase is ready.
    if (!PluginsManager::Instance || !PluginsManager::Instance->isFirebaseInitialized) {
        engine::Log::Info(kNotReadyLine);
        return nullptr;
    }
    return &engine::Engine::Current().GetSystem<engine::SdkSystem>().firebase();
}

void FirebaseAnalyticsManager::LogEvent(const std::string& eventName) {
    if (engine::FirebaseClient* client = ReadyClient()) client->LogEvent(eventName);
}

void FirebaseAnalyticsManager::LogEvent(const std::string& eventName,
                                        const std::vector<engine::FirebaseParameter>& parameters) {
    if (engine::FirebaseClient* client = ReadyClient()) client->LogEvent(eventName, parameters);
}

void FirebaseAnalyticsManager::LogEvent(const std::string& eventName, const std::string& parameterName,
                                        int32_t parameterValue) {
    // Widened to 64 bits, so both integer overloads send the same parameter type.
    if (engine::FirebaseClient* client = ReadyClient())
        client->LogEvent(eventName, engine::FirebaseParameter(parameterName, int64_t{parameterValue}));
}

void FirebaseAnalyticsManager::LogEvent(const std::string& eventName, const std::string& parameterName,
                                        int64_t parameterValue) {
    if (engine::FirebaseClient* client = ReadyClient())
        client->LogEvent(eventName, engine::FirebaseParameter(parameterName, parameterValue));
}

void FirebaseAnalyticsManager::LogEvent(const std::string& eventName, const std::string& parameterName,
                                        double parameterValue) {
    if (engine::FirebaseClient* client = ReadyClient())
        client->LogEvent(eventName, engine::FirebaseParameter(parameterName, parameterValue));
}

void FirebaseAnalyticsManager::LogEvent(const std::string& eventName, const std::string& parameterName,
                                        const std::string& parameterValue) {
    if (engine::FirebaseClient* client = ReadyClient())
        client->LogEvent(eventName, engine::FirebaseParameter(parameterName, parameterValue));
}

void FirebaseAnalyticsManager::LogEvent(const std::string& eventName, const std::string& parameterName,
                                        const char* parameterValue) {
    // Building a std::string from a null pointer is undefined, so null becomes an empty value. The
    // explicit std::string also selects the string overload; passing the bare pointer would call
    // this one again without end.
    LogEvent(eventName, parameterName, std::string(parameterValue ? parameterValue : ""));
}
