#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/content/CheckResolver.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/JsonFile.h"
#include "platform/content/ReadContext.h"
#include "platform/content/ResourceStore.h"
#include "platform/content/TypeInfo.h"
#include "platform/content/WriteContext.h"

// The two ways the store reads a data asset's text as `info`'s record: straight from the text,
// and through the parsed document (the one that judges and words every fault). Each yields what
// the record it made writes back, or nothing when that read gives up or fails.
class AssetReads {
public:
    AssetReads(engine::ResourceStore& store, const engine::ComponentRegistry& registry, const engine::TypeInfo& info)
        : store_(store), registry_(registry), info_(info) {}

    std::optional<std::string> Straight(std::string_view text) const {
        auto record = info_.createRecord();
        engine::CheckResolver resolver(store_, nullptr);
        engine::ReadContext ctx(registry_, resolver, "Probe.json");
        if (!info_.ReadAssetText(text, record.get(), ctx)) return std::nullopt;
        return Written(record.get());
    }

    std::optional<std::string> Parsed(std::string_view text) const {
        nlohmann::json json;
        std::string error;
        if (!engine::JsonFile::Parse(text, "Probe.json", json, error) || !json.is_object()) return std::nullopt;
        const auto declared = json.find("type");
        if (declared == json.end() || !declared->is_string() || *declared != info_.name) return std::nullopt;
        auto record = info_.createRecord();
        engine::CheckResolver resolver(store_, nullptr);
        engine::ReadContext ctx(registry_, resolver, "Probe.json");
        if (!info_.ReadFields(json, record.get(), ctx, {"type"})) return std::nullopt;
        return Written(record.get());
    }

private:
    std::string Written(const void* record) const {
        engine::WriteContext ctx(registry_, nullptr);
        return info_.WriteFields(record, ctx).dump();
    }

    engine::ResourceStore& store_;
    const engine::ComponentRegistry& registry_;
    const engine::TypeInfo& info_;
};
