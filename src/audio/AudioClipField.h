#pragma once
#include <memory>

#include "audio/AudioClipAssets.h"
#include "platform/audio/AudioClip.h"
#include "platform/content/FieldIO.h"

// Content reads a clip field as a clip name ("audio/Music") or null for none. Include this
// before registering a type with such a field, so its fields bind through it.
template <>
struct engine::FieldIO<std::shared_ptr<const engine::AudioClip>> {
    static bool Read(const nlohmann::json& j, std::shared_ptr<const AudioClip>& out, ReadContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return true;
        }
        if (!j.is_string()) return ctx.Fail("expected a clip name or null, got " + ReadContext::Describe(j));
        std::string why;
        auto clip = AudioClipAssets::Load(j.get_ref<const std::string&>(), why);
        if (!clip) return ctx.Fail(why);
        out = std::move(clip);
        return true;
    }
    static nlohmann::json Write(const std::shared_ptr<const AudioClip>& clip, WriteContext&) {
        return clip ? nlohmann::json(AudioClipAssets::NameOf(*clip)) : nlohmann::json();
    }
};
