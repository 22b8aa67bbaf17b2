#pragma once
#include <memory>

#include "platform/sdk/FirebaseClient.h"

namespace engine {

class EventOutbox;
class MainThreadDispatcher;

struct FirebaseSimulatorOptions {
    FirebaseDependencyStatus dependencyStatus = FirebaseDependencyStatus::Available;  // what the check reports
    double dependencyCheckSeconds = 0.5;  // real seconds until the check completes
    bool checkFailsToStart = false;       // CheckAndFixDependenciesAsync returns false
};

// Firebase without a network: every call is written to the outbox as client "Firebase"
// (kinds "dependencies", "consent", "collection", "config", "event"; an event logged while
// collection is switched off goes in as "event_uncollected"), exactly as given, before or
// after the dependency check. The check completes through the dispatcher, on the main thread,
// the set number of real seconds later (at the earliest on the next pump).
class FirebaseSimulator : public FirebaseClient {
public:
    static constexpr const char* kClientName = "Firebase";

    FirebaseSimulator(MainThreadDispatcher& dispatcher, std::shared_ptr<EventOutbox> outbox,
                      FirebaseSimulatorOptions options = {});
    ~FirebaseSimulator() override;

    void SetOutbox(std::shared_ptr<EventOutbox> outbox) { outbox_ = std::move(outbox); }  // null records nothing

    bool CheckAndFixDependenciesAsync(DependencyCallback callback) override;
    void SetConsent(const FirebaseConsent& consent) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetLogLevel(FirebaseLogLevel level) override;
    void SetCrashlyticsReportUncaughtExceptionsAsFatal(bool fatal) override;
    void DisposeApp() override;

    // What the game has set, for tests and developer tools.
    const FirebaseConsent& consent() const { return consent_; }
    bool collectionEnabled() const { return collectionEnabled_; }
    bool appDisposed() const { return disposed_; }

protected:
    void SendEvent(std::string_view name, const std::vector<FirebaseParameter>& parameters) override;

private:
    void Record(std::string_view kind, std::string_view name, const std::string& parametersJson);

    MainThreadDispatcher& dispatcher_;
    std::shared_ptr<EventOutbox> outbox_;
    FirebaseSimulatorOptions options_;
    FirebaseConsent consent_;
    bool collectionEnabled_ = true;  // Firebase collects unless told not to
    bool disposed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
