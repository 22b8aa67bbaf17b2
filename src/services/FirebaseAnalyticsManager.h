#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/sdk/FirebaseClient.h"

// The game's side of Firebase Analytics: named events with parameters, passed on only once the
// start-up manager has started Firebase; before that each is dropped with one log line (nothing
// is queued). Lives on its own persistent object, made on first use of Instance. Main thread only.
class FirebaseAnalyticsManager : public engine::Behaviour {
public:
    static constexpr const char* kNotReadyLine = "Cannot log Firebase event, firebase not initialzed...";

    // Never null: the first use makes the object "FirebaseAnalyticsManager", kept across scene loads.
    static FirebaseAnalyticsManager* Instance();

    void LogEvent(const std::string& eventName);
    void LogEvent(const std::string& eventName, const std::vector<engine::FirebaseParameter>& parameters);  // in order
    void LogEvent(const std::string& eventName, const std::string& parameterName, int32_t parameterValue);
    void LogEvent(const std::string& eventName, const std::string& parameterName, int64_t parameterValue);
    void LogEvent(const std::string& eventName, const std::string& parameterName, double parameterValue);
    void LogEvent(const std::string& eventName, const std::string& parameterName, const std::string& parameterValue);
    void LogEvent(const std::string& eventName, const std::string& parameterName, const char* parameterValue);

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<FirebaseAnalyticsManager> instance;

    // The client when Firebase is usable; otherwise the line is logged and null returned.
    static engine::FirebaseClient* ReadyClient();
};
