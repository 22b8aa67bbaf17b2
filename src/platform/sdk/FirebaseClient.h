/*
 * Defines the interface through which the game reaches Firebase, together with the values its
 * calls carry. The public LogEvent overloads all funnel into the one protected SendEvent, so an
 * implementation handles events in a single place however the caller supplied the parameters. Each
 * parameter owns its name and its value, and the variant remembers which of the three types was
 * given. Consent travels as a map, which holds at most one status for each type.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/EnumNames.h"

namespace engine {

enum class FirebaseDependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};
// The declaration order is also the key order of FirebaseConsent, so a map given AdPersonalization
// and then AdStorage is walked with AdStorage first.
enum class FirebaseConsentType { AnalyticsStorage, AdStorage, AdUserData, AdPersonalization };
enum class FirebaseConsentStatus { Granted, Denied };
enum class FirebaseLogLevel { Verbose, Debug, Info, Warning, Error, Assert };

}  // namespace engine

// FirebaseSimulator writes these texts to the outbox through EnumName, so changing one changes the
// recorded data. A new enumerator needs its own entry here.
ENGINE_ENUM_NAMES(engine::FirebaseDependencyStatus, {engine::FirebaseDependencyStatus::Available, "Available"},
                  {engine::FirebaseDependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
                  {engine::FirebaseDependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
                  {engine::FirebaseDependencyStatus::UnavailableMissing, "UnavailableMissing"},
                  {engine::FirebaseDependencyStatus::UnavailablePermission, "UnavailablePermission"},
                  {engine::FirebaseDependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
                  {engine::FirebaseDependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
                  {engine::FirebaseDependencyStatus::UnavailableOther, "UnavailableOther"});
// In a recorded consent call these texts are the JSON keys, and the FirebaseConsentStatus texts
// are their values.
ENGINE_ENUM_NAMES(engine::FirebaseConsentType, {engine::FirebaseConsentType::AnalyticsStorage, "AnalyticsStorage"},
                  {engine::FirebaseConsentType::AdStorage, "AdStorage"},
                  {engine::FirebaseConsentType::AdUserData, "AdUserData"},
                  {engine::FirebaseConsentType::AdPersonalization, "AdPersonalization"});
ENGINE_ENUM_NAMES(engine::FirebaseConsentStatus, {engine::FirebaseConsentStatus::Granted, "Granted"},
                  {engine::FirebaseConsentStatus::Denied, "Denied"});
ENGINE_ENUM_NAMES(engine::FirebaseLogLevel, {engine::FirebaseLogLevel::Verbose, "Verbose"},
                  {engine::FirebaseLogLevel::Debug, "Debug"}, {engine::FirebaseLogLevel::Info, "Info"},
                  {engine::FirebaseLogLevel::Warning, "Warning"}, {engine::FirebaseLogLevel::Error, "Error"},
                  {engine::FirebaseLogLevel::Assert, "Assert"});

namespace engine {

// One named event parameter: text, a 64-bit integer or a double.
struct FirebaseParameter {
    using Value = std::variant<std::string, int64_t, double>;

    FirebaseParameter(std::string parameterName, std::string text)
        : name(std::move(parameterName)), value(std::move(text)) {}
    // The text must not be null, since std::string cannot be built from a null pointer.
    FirebaseParameter(std::string parameterName, const char* text)
        : name(std::move(parameterName)), value(std::string(text)) {}
    FirebaseParameter(std::string parameterName, int64_t number) : name(std::move(parameterName)), value(number) {}
    // Without this overload an int argument would be ambiguous, as it converts equally well to
    // int64_t and to double. A call with ("level", 3) lands here and stores int64_t 3.
    FirebaseParameter(std::string parameterName, int number) : name(std::move(parameterName)), value(int64_t{number}) {}
    // The value stays a double even when it is whole: 2.0 is held as double 2.0, not as integer 2.
    FirebaseParameter(std::string parameterName, double number) : name(std::move(parameterName)), value(number) {}

    std::string name;
    Value value;
};

using FirebaseConsent = std::map<FirebaseConsentType, FirebaseConsentStatus>;

// The Firebase app with Analytics and Crashlytics as the game sees it. Main thread only.
class FirebaseClient {
public:
    using DependencyCallback = std::function<void(FirebaseDependencyStatus)>;

    // Virtual, so an implementation can be deleted through a pointer to this interface.
    virtual ~FirebaseClient() = default;

    // Starts the dependency check. The callback runs later, on the main thread from a frame,
    // never inside this call. False when the check could not be started; the callback never runs.
    virtual bool CheckAndFixDependenciesAsync(DependencyCallback callback) = 0;

    virtual void SetConsent(const FirebaseConsent& consent) = 0;  // the types named change; others keep theirs
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetLogLevel(FirebaseLogLevel level) = 0;
    virtual void SetCrashlyticsReportUncaughtExceptionsAsFatal(bool fatal) = 0;
    virtual void DisposeApp() = 0;  // at quit

    // The LogEvent overloads are not virtual: an implementation overrides SendEvent alone, which
    // leaves all three visible in the derived class. This one passes an empty list, so SendEvent
    // must accept an event without parameters.
    void LogEvent(std::string_view name) { SendEvent(name, {}); }
    void LogEvent(std::string_view name, const std::vector<FirebaseParameter>& parameters) {
        SendEvent(name, parameters);
    }
    // Wraps the parameter in a temporary list that lasts only for the call, so a SendEvent that
    // needs the parameters later has to copy them.
    void LogEvent(std::string_view name, FirebaseParameter parameter) { SendEvent(name, {std::move(parameter)}); }

protected:
    // Construction and copying are protected so that only derived classes use them; outside code
    // cannot assign one client to another through base references and copy just the base part.
    FirebaseClient() = default;
    FirebaseClient(const FirebaseClient&) = default;
    FirebaseClient& operator=(const FirebaseClient&) = default;

    // Parameters in the order given.
    virtual void SendEvent(std::string_view name, const std::vector<FirebaseParameter>& parameters) = 0;
};

}  // namespace engine
