/*
 * Turns a clip name from content into a decoded clip, shared through one cache keyed by the full
 * file path. Load checks the name, finds the file, and decodes it only when the cache has no entry
 * with an unchanged stamp. NameOf searches the same cache backwards, so it depends on what Load
 * has stored.
 */
#include "audio/AudioClipAssets.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "platform/audio/WavFile.h"
#include "platform/content/Resources.h"
#include "platform/content/TemplateData.h"

namespace {

struct Cached {
    std::string name;  // relative, without ".wav"
    engine::FileStamp stamp;
    std::shared_ptr<const engine::AudioClip> clip;
};

std::map<std::filesystem::path, Cached>& Cache() {
    static std::map<std::filesystem::path, Cached> cache;
    return cache;
}

// Content names stay inside the content folder: no absolute paths and no way up.
bool InsideContent(const std::filesystem::path& relative) {
    // A root name is tested on its own because a Windows path like "C:Hit1" has one and still
    // counts as relative.
    if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return false;
    for (const auto& part : relative)
        if (part == "..") return false;
    return true;
}

std::shared_ptr<const engine::AudioClip> Decode(const std::filesystem::path& file, std::string& why) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = std::string("cannot read the clip file: ") + std::strerror(errno);
        return nullptr;
    }
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    engine::WavFile::Result result = engine::WavFile::Parse(bytes, file.stem().string());
    if (!result.clip) why = result.error;
    return result.clip;
}

}  // namespace

std::shared_ptr<const engine::AudioClip> AudioClipAssets::Load(std::string_view name, std::string& why) {
    std::filesystem::path relative{std::string(name)};
    if (!InsideContent(relative)) {
        why = "\"" + std::string(name) + "\" is not a clip name inside the content folder (like \"audio/Hit1\")";
        return nullptr;
    }
    // The ending is appended, not swapped in, so "Hit.1" becomes "Hit.1.wav" and keeps its ".1".
    if (relative.extension() != ".wav") relative += ".wav";
    const std::filesystem::path file = engine::Resources::ContentRoot() / relative;
    // With an error code the check returns false on a file system error instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        why = "missing clip: no file " + relative.generic_string() + " in the content folder";
        return nullptr;
    }
    auto& cache = Cache();
    if (auto it = cache.find(file); it != cache.end() && it->second.stamp.Unchanged()) return it->second.clip;
    // Stamped before the read: if the file changes while it is decoded, the stamp is already old
    // and the next Load decodes again.
    engine::FileStamp stamp = engine::FileStamp::Of(file);
    auto clip = Decode(file, why);
    if (!clip) {
        why = relative.generic_string() + ": " + why;
        // The clip from the file's earlier content must not stay in the cache; whoever already
        // holds it keeps it alive.
        cache.erase(file);
        return nullptr;
    }
    std::filesystem::path shown = relative;
    cache[file] = {shown.replace_extension().generic_string(), std::move(stamp), clip};
    return clip;
}

// Matches by address, not by name, so a clip whose entry was replaced or cleared falls back to its
// own name.
std::string AudioClipAssets::NameOf(const engine::AudioClip& clip) {
    for (const auto& [file, cached] : Cache())
        if (cached.clip.get() == &clip) return cached.name;
    return clip.name();
}

void AudioClipAssets::ClearCache() { Cache().clear(); }
