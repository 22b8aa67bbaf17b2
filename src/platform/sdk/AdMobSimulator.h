#pragma once
#include <memory>

#include "platform/core/Ref.h"
#include "platform/sdk/AdFaultProfile.h"
#include "platform/sdk/AdMobClient.h"
#include "platform/sdk/AdView.h"

namespace engine {

class EventOutbox;
class MainThreadDispatcher;

// Google Mobile Ads without a network, behaving as its fault profile says. Every call goes to the
// outbox as client "AdMob" (kinds "config", "init", "app_open", "revenue"), never with a unit or
// device id. Start-up reports two adapters, one ready and one not; a shown ad is an AdView of the
// app-open kind. Outcomes come through the dispatcher, on the main thread.
class AdMobSimulator : public AdMobClient {
public:
    static constexpr const char* kClientName = "AdMob";
    static constexpr const char* kAdapterClassName = "com.google.ads.mediation.admob.AdMobAdapter";

    AdMobSimulator(MainThreadDispatcher& dispatcher, std::shared_ptr<EventOutbox> outbox, AdFaultProfile profile = {},
                   uint32_t seed = 1);
    ~AdMobSimulator() override;

    void SetOutbox(std::shared_ptr<EventOutbox> outbox) { outbox_ = std::move(outbox); }

    void SetRaiseAdEventsOnUnityMainThread(bool value) override;
    void SetiOSAppPauseOnBackground(bool value) override;
    void SetTestDeviceIds(const std::vector<std::string>& ids) override;
    void Initialize(InitCallback callback) override;
    void LoadAppOpenAd(std::string_view adUnitId, LoadCallback callback) override;
    void ExecuteInUpdate(std::function<void()> work) override;

    int loadCount() const { return loads_; }
    int showCount() const { return shows_; }
    AdView* openView() const { return view_.get(); }

private:
    class Ad;
    friend class Ad;

    void Later(double seconds, std::function<void()> work);
    void Record(std::string_view kind, std::string_view name, const std::string& parametersJson = "{}");

    MainThreadDispatcher& dispatcher_;
    std::shared_ptr<EventOutbox> outbox_;
    AdFaultProfile profile_;
    AdFaultDice dice_;
    bool initCalled_ = false;
    int loads_ = 0;
    int shows_ = 0;
    Ref<AdView> view_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
