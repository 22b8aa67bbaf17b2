#pragma once
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/bindings/PlatformContent.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ResourceStore.h"
#include "platform/content/Resources.h"
#include "platform/content/TemplateWriter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "support/FrameHarness.h"

// A fresh engine with every platform type registered, reading the shipped content folder.
class BindingsTest : public ::testing::Test {
protected:
    BindingsTest() : previousRoot_(engine::Resources::ContentRoot()) {
        engine::Resources::SetContentRoot(engine::Resources::DefaultContentRoot());
        engine::RegisterPlatformContent(registry());
    }
    ~BindingsTest() override { engine::Resources::SetContentRoot(previousRoot_); }

    engine::ComponentRegistry& registry() { return engine::ComponentRegistry::Of(h.engine()); }
    engine::ResourceStore& store() { return engine::ResourceStore::Of(h.engine()); }

    // Builds a template given as text, as if it were the file "tests/<name>.json".
    engine::GameObject* Build(const std::string& text, const std::string& name = "Probe") {
        const engine::Prefab prefab = store().ParseTemplate(text, name, "tests/" + name + ".json");
        return prefab ? store().Instantiate(prefab, nullptr, nullptr, nullptr) : nullptr;
    }
    nlohmann::json Written(const engine::GameObject& root) { return engine::TemplateWriter::Write(root, registry()); }

    engine::test::FrameHarness h;

private:
    std::filesystem::path previousRoot_;
};

// Whether `actual` says what `expected` says: numbers to within `tolerance`, objects key by key
// (only `expected`'s keys when `subset`). On a difference, `where` is its JSON pointer.
inline bool JsonNear(const nlohmann::json& expected, const nlohmann::json& actual, std::string& where,
                     bool subset = false, double tolerance = 1e-4, const std::string& at = "") {
    where = at.empty() ? "/" : at;
    if (expected.is_number() && actual.is_number())
        return std::fabs(expected.get<double>() - actual.get<double>()) <= tolerance;
    if (expected.is_array() && actual.is_array()) {
        if (expected.size() != actual.size()) return false;
        for (size_t i = 0; i < expected.size(); ++i)
            if (!JsonNear(expected[i], actual[i], where, subset, tolerance, at + "/" + std::to_string(i))) return false;
        return true;
    }
    if (expected.is_object() && actual.is_object()) {
        if (!subset && expected.size() != actual.size()) return false;
        for (const auto& [key, value] : expected.items()) {
            if (!actual.contains(key)) {
                where = at + "/" + key;
                return false;
            }
            if (!JsonNear(value, actual[key], where, subset, tolerance, at + "/" + key)) return false;
        }
        return true;
    }
    return expected == actual;
}
