#include "ads/AdsStartUp.h"

#include "ads/AdsManager.h"
#include "ads/AdsManagerAdmob.h"
#include "services/PluginsManager.h"

void AdsStartUp::Start() {
    if (AdsManager* ads = GetComponent<AdsManager>()) ads->Init();
    PluginsManager::InitFirebase();
    StartRoutine(Timeline());
}

engine::Routine AdsStartUp::Timeline() {
    co_await engine::Seconds{kAdMobAt};
    if (AdsManagerAdmob* admob = GetComponent<AdsManagerAdmob>()) admob->Init();
    co_await engine::Seconds{kAdServiceAt - kAdMobAt};
    if (AdsManager* ads = GetComponent<AdsManager>()) ads->HandleInitCompleteAction();
    co_await engine::Seconds{kSolarEngineAt - kAdServiceAt};
    PluginsManager::InitSolarSDK();
}
