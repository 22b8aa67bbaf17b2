#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/bindings/BindingsFixture.h"
#include "platform/bindings/HumanoidAssets.h"
#include "platform/core/FileBytes.h"
#include "support/AssetReads.h"

using namespace engine;

namespace {

std::string Shipped(std::string_view name) {
    std::string text;
    EXPECT_TRUE(FileBytes::Read(Resources::DefaultContentRoot() / (std::string(name) + ".json"), text)) << name;
    return text;
}

// The shipped animation assets whose records read straight from text (the pose library, the
// rig) are read so, to what the parsed read makes of them.
TEST_F(BindingsTest, ShippedAnimAssetsReadStraightToWhatTheParsedReadMakes) {
    int straight = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Resources::DefaultContentRoot() / "anim")) {
        if (entry.path().extension() != ".json") continue;
        const std::string text = Shipped("anim/" + entry.path().stem().string());
        const nlohmann::json json = nlohmann::json::parse(text, nullptr, false, true);
        const TypeInfo* info = json.contains("type") ? registry().Find(json["type"].get<std::string>()) : nullptr;
        if (!info || !info->ReadsText()) continue;
        const AssetReads reads(store(), registry(), *info);
        const auto taken = reads.Straight(text);
        ASSERT_TRUE(taken.has_value()) << entry.path();
        EXPECT_EQ(taken, reads.Parsed(text)) << entry.path();
        ++straight;
    }
    EXPECT_GE(straight, 2);
}

// Damaged copies of the pose library (bytes dropped, changed, added, runs repeated): whatever the
// straight read still takes, it takes to what the parsed read makes of it.
TEST_F(BindingsTest, ADamagedPoseLibraryIsTakenStraightOnlyAsTheParsedReadTakesIt) {
    const std::string text = Shipped(HumanoidAssets::kPoses);
    const AssetReads reads(store(), registry(), *registry().Find<PoseLibrary>());
    const std::string bytes = "\"',.:-+eE0123456789[]{}/*\\ tfn";
    std::mt19937 random(7);
    int straight = 0, left = 0;
    for (int i = 0; i < 500; ++i) {
        std::string copy = text;
        const size_t at = random() % copy.size();
        switch (random() % 4) {
            case 0: copy.erase(at, 1 + random() % 8); break;
            case 1: copy.insert(at, 1, bytes[random() % bytes.size()]); break;
            case 2: copy[at] = bytes[random() % bytes.size()]; break;
            default: copy.insert(at, copy.substr(at, 1 + random() % 200)); break;
        }
        const auto taken = reads.Straight(copy);
        if (!taken) {
            ++left;
            continue;
        }
        ++straight;
        EXPECT_EQ(taken, reads.Parsed(copy)) << "copy " << i;
    }
    EXPECT_GT(straight, 0);
    EXPECT_GT(left, 0);
}

}  // namespace
