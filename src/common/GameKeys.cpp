/*
 * Serves ad unit ids, analytics keys and a privacy link from one JSON settings file. An accessor
 * goes through Value to Current, which loads the file on first use and again when the content
 * root's generation changes; Load hands each known setting to Take, which stores it and checks its
 * form. Problems are logged: a missing value reads empty and a malformed one is kept as it is. The
 * selectors at the end pick a test or live id by ad type.
 */
#include "common/GameKeys.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <regex>

#include <nlohmann/json.hpp>

#include "platform/content/JsonFile.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "platform/store/EventOutbox.h"

namespace {

constexpr const char* kFile = "settings/game_keys.json";

// The shapes a value can be checked against; a new one needs a case in both HasForm and FormText.
enum class Form { Hex16, Hex32, Hex40, AdMobUnit, AdMobApp, DeviceId, WebAddress };

struct Setting {
    const char* name;
    Form form;
};

// The one list of names that Load reads, and the order in which problems are reported. Every name
// passed to Value must be here. The array size must match the entries, since a missing one would
// leave a null name.
constexpr std::array<Setting, 18> kSettings = {{
    {"Max_Playstore_BannerAdKey", Form::Hex16},
    {"Max_Playstore_InterstitialAdKey", Form::Hex16},
    {"Max_Playstore_RewardedAdKey", Form::Hex16},
    {"Max_Playstore_AppOpenAdKey", Form::Hex16},
    {"bannerID_Android_Test", Form::AdMobUnit},
    {"iAdID_Android_Test", Form::AdMobUnit},
    {"rAdID_Android_Test", Form::AdMobUnit},
    {"appOpenAdID_Android_Test", Form::AdMobUnit},
    {"Admob_Playstore_AppOpenAdKey", Form::AdMobUnit},
    {"GA_Playstore_GameKey", Form::Hex32},
    {"GA_Playstore_SecretKey", Form::Hex40},
    {"SOLARENGINE_APPKEY_ANDROID", Form::Hex16},
    {"Admob_AppId", Form::AdMobApp},
    {"Admob_TestDevice1", Form::DeviceId},
    {"Admob_TestDevice2", Form::DeviceId},
    {"Admob_TestDevice3", Form::DeviceId},
    {"Admob_TestDevice4", Form::DeviceId},
    {"PrivacyPolicyLink", Form::WebAddress},
}};

bool LowerHex(const std::string& text, size_t length) {
    return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

bool Digits(std::string_view text, size_t length) {
    return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "ca-app-pub-" and a 16-digit publisher id, a slash and a 10-digit unit number.
bool AdMobId(const std::string& text, char separator) {
    constexpr std::string_view prefix = "ca-app-pub-";
    // The 38 characters are the 11 of the prefix, 16 digits, the separator and 10 digits, which
    // puts the separator at index 27. Checking the length first keeps that index and the
    // substrings in range.
    if (text.size() != 38 || !text.starts_with(prefix) || text[27] != separator) return false;
    std::string_view view(text);
    return Digits(view.substr(prefix.size(), 16), 16) && Digits(view.substr(28), 10);
}
bool AdMobUnit(const std::string& text) { return AdMobId(text, '/'); }

bool UpperHex(const std::string& text, size_t length) {
    return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
           });
}

bool HasForm(const std::string& value, Form form) {
    switch (form) {
        case Form::Hex16: return LowerHex(value, 16);
        case Form::Hex32: return LowerHex(value, 32);
        case Form::Hex40: return LowerHex(value, 40);
        case Form::AdMobUnit: return AdMobUnit(value);
        case Form::AdMobApp: return AdMobId(value, '~');
        case Form::DeviceId: return UpperHex(value, 32);
        // The scheme alone is 8 characters, so something must follow it.
        case Form::WebAddress: return value.starts_with("https://") && value.size() > 8;
    }
    return false;
}

const char* FormText(Form form) {
    switch (form) {
        case Form::Hex16: return "16 lowercase hexadecimal digits";
        case Form::Hex32: return "32 lowercase hexadecimal digits";
        case Form::Hex40: return "40 lowercase hexadecimal digits";
        case Form::AdMobUnit: return "an AdMob unit id (ca-app-pub-, 16 digits, a slash, 10 digits)";
        case Form::AdMobApp: return "an AdMob application id (ca-app-pub-, 16 digits, a tilde, 10 digits)";
        case Form::DeviceId: return "32 uppercase hexadecimal digits";
        case Form::WebAddress: return "an https:// address";
    }
    return "";
}

// The parser's message may quote the text it stopped at, which could be part of a key: only the
// place is kept.
std::string Place(const std::string& parseError) {
    std::smatch match;
    static const std::regex where("line [0-9]+, column [0-9]+");
    return std::regex_search(parseError, match, where) ? " at " + match.str() : "";
}

struct Settings {
    // The root generation the values were loaded for. 0 stands for not loaded, so the root's own
    // generation must not be 0.
    uint64_t generation = 0;
    std::map<std::string, std::string, std::less<>> values;

    void Load() {
        values.clear();
        // Indexing creates an empty entry for every name, so Value finds each one even when the
        // file is missing or broken.
        for (const Setting& s : kSettings) values[s.name];
        const std::filesystem::path file = engine::Resources::ContentRoot() / kFile;
        // Passing an error code keeps a file system failure from throwing; it counts as a missing
        // file.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) {
            engine::Log::Error(std::string("GameKeys: ") + kFile + " is missing; every ad unit and key reads empty");
            return;
        }
        nlohmann::json json;
        std::string error;
        if (!engine::JsonFile::Read(file, kFile, json, error) || !json.is_object()) {
            engine::Log::Error(std::string("GameKeys: ") + kFile + " is not a JSON object" + Place(error) +
                               "; every ad unit and key reads empty");
            return;
        }
        std::string problems;
        for (const Setting& s : kSettings) Take(json, s, problems);
        if (!problems.empty())
            engine::Log::Error(std::string("GameKeys: ") + kFile + ": " + problems +
                               "; the SDKs given them will refuse them");
    }

    void Take(const nlohmann::json& json, const Setting& s, std::string& problems) {
        auto it = json.find(s.name);
        std::string problem;
        if (it == json.end()) problem = std::string(s.name) + " is missing";
        else if (!it->is_string()) problem = std::string(s.name) + " is not text";
        else {
            // Stored before the form check, so a malformed value is still served and, unless it is
            // the web address, still registered with the outbox as a secret.
            values[s.name] = it->get<std::string>();
            if (s.form != Form::WebAddress) engine::EventOutbox::AddSecret(values[s.name]);
            if (!HasForm(values[s.name], s.form)) problem = std::string(s.name) + " is not " + FormText(s.form);
        }
        if (!problem.empty()) problems += (problems.empty() ? "" : "; ") + problem;
    }
};

// Gives the settings without loading them, which lets Reload reset the generation without reading
// the file.
Settings& Stored() {
    static Settings settings;
    return settings;
}

Settings& Current() {
    Settings& settings = Stored();
    if (settings.generation != engine::Resources::RootGeneration()) {
        // The generation is recorded before loading, so a failed load is not repeated on each
        // read; it is tried again only after the root changes or Reload is called.
        settings.generation = engine::Resources::RootGeneration();
        settings.Load();
    }
    return settings;
}

// The lookup is not checked, so the name must be in kSettings. The reference points into the map
// and dies when a reload clears it, so copy a value that must outlast that.
const std::string& Value(std::string_view name) { return Current().values.find(name)->second; }

}  // namespace

// Only marks the values stale; the file is read at the next access, and references handed out
// earlier stay valid until then.
void GameKeys::Reload() { Stored().generation = 0; }

const std::string& GameKeys::Max_Playstore_BannerAdKey() { return Value("Max_Playstore_BannerAdKey"); }
const std::string& GameKeys::Max_Playstore_InterstitialAdKey() { return Value("Max_Playstore_InterstitialAdKey"); }
const std::string& GameKeys::Max_Playstore_RewardedAdKey() { return Value("Max_Playstore_RewardedAdKey"); }
const std::string& GameKeys::Max_Playstore_AppOpenAdKey() { return Value("Max_Playstore_AppOpenAdKey"); }
const std::string& GameKeys::bannerID_Android_Test() { return Value("bannerID_Android_Test"); }
const std::string& GameKeys::iAdID_Android_Test() { return Value("iAdID_Android_Test"); }
const std::string& GameKeys::rAdID_Android_Test() { return Value("rAdID_Android_Test"); }
const std::string& GameKeys::appOpenAdID_Android_Test() { return Value("appOpenAdID_Android_Test"); }
const std::string& GameKeys::Admob_Playstore_AppOpenAdKey() { return Value("Admob_Playstore_AppOpenAdKey"); }
const std::string& GameKeys::GA_Playstore_GameKey() { return Value("GA_Playstore_GameKey"); }
const std::string& GameKeys::GA_Playstore_SecretKey() { return Value("GA_Playstore_SecretKey"); }
const std::string& GameKeys::SOLARENGINE_APPKEY_ANDROID() { return Value("SOLARENGINE_APPKEY_ANDROID"); }
const std::string& GameKeys::Admob_AppId() { return Value("Admob_AppId"); }

// Settings that read empty stay in the list, so it has five entries in every case.
std::vector<std::string> GameKeys::AdmobTestDeviceIds() {
    return {"SIMULATOR", Value("Admob_TestDevice1"), Value("Admob_TestDevice2"), Value("Admob_TestDevice3"),
            Value("Admob_TestDevice4")};
}

// Returns a copy, which outlives a reload, unlike the references above. None, or a value outside
// the enum, ends at the marker text instead of an id.
std::string GameKeys::GetAdKey(QZAdsType adType, bool isTest) {
    switch (adType) {
        case QZAdsType::BannerAd: return GetBannerAdKey(isTest);
        case QZAdsType::InterstitialAd: return GetiAdKey(isTest);
        case QZAdsType::RewardedInterstitialAd: return GetRewardInterstialAdKey(isTest);
        case QZAdsType::RewardedVideoAd: return GetRewardedAdKey(isTest);
        case QZAdsType::AppOpenAd: return GetAppOpenAdKey(isTest);
        case QZAdsType::LoadingInterstitialAd: return GetLoadingIAdKey(isTest);
        case QZAdsType::FallbackInterstitialAd: return GetFallbackIAdKey(isTest);
        case QZAdsType::None: break;
    }
    return "unexpected_AdType";
}

std::string GameKeys::GetBannerAdKey(bool isTest) {
    return isTest ? bannerID_Android_Test() : Max_Playstore_BannerAdKey();
}
std::string GameKeys::GetiAdKey(bool isTest) {
    return isTest ? iAdID_Android_Test() : Max_Playstore_InterstitialAdKey();
}
// Loading and fallback ads have no ids of their own and share the interstitial one.
std::string GameKeys::GetLoadingIAdKey(bool isTest) { return GetiAdKey(isTest); }
std::string GameKeys::GetFallbackIAdKey(bool isTest) { return GetiAdKey(isTest); }
std::string GameKeys::GetRewardedAdKey(bool isTest) {
    return isTest ? rAdID_Android_Test() : Max_Playstore_RewardedAdKey();
}
std::string GameKeys::GetAppOpenAdKey(bool isTest) {
    return isTest ? appOpenAdID_Android_Test() : Max_Playstore_AppOpenAdKey();
}
// This ad type has no id in either mode, so callers get a marker text, not an empty string.
std::string GameKeys::GetRewardInterstialAdKey(bool) { return "unexpected_platform"; }

std::string GameKeys::GetGAGameKey() { return GA_Playstore_GameKey(); }
std::string GameKeys::GetGASecretKey() { return GA_Playstore_SecretKey(); }

std::string GameKeys::PrivacyPolicyLink() { return Value("PrivacyPolicyLink"); }
std::string GameKeys::RateUsLink() { return {}; }
std::string GameKeys::CPLink() { return {}; }
