/*
 * Numbers the ad formats and pairs each with its text name, so a new format has to be added to
 * both lists. The loading and fallback interstitials keep values of their own, which lets callers
 * tell them apart.
 */
#pragma once
#include <cstdint>

#include "platform/core/EnumNames.h"

// Advertising formats; each selects its ad unit in GameKeys.
enum class QZAdsType : int32_t {
    None = 0,
    BannerAd = 1,
    InterstitialAd = 2,
    RewardedInterstitialAd = 3,
    RewardedVideoAd = 4,
    AppOpenAd = 5,
    LoadingInterstitialAd = 6,
    FallbackInterstitialAd = 7,
};

ENGINE_ENUM_NAMES(QZAdsType, {QZAdsType::None, "None"}, {QZAdsType::BannerAd, "BannerAd"},
                  {QZAdsType::InterstitialAd, "InterstitialAd"},
                  {QZAdsType::RewardedInterstitialAd, "RewardedInterstitialAd"},
                  {QZAdsType::RewardedVideoAd, "RewardedVideoAd"}, {QZAdsType::AppOpenAd, "AppOpenAd"},
                  {QZAdsType::LoadingInterstitialAd, "LoadingInterstitialAd"},
                  {QZAdsType::FallbackInterstitialAd, "FallbackInterstitialAd"});
