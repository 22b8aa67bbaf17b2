/*
 * Takes JSON files from disc to live objects and checks what comes out at each stage. A test
 * writes files through the content fixture, looks them up by name with Resources, instantiates the
 * prefab and then reads the new objects, the journal of hooks or the captured log. After rewriting
 * a file the tests simply ask again, and that call has to notice the change. Target reports its
 * hooks through one static journal pointer that the fixture sets and clears around each test.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/content/ContentFixture.h"
#include "platform/content/Layers.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/Log.h"

using namespace engine;
using contenttest::Target;

namespace {

// The journal vector dies before the members of the base ContentTest do, so TearDown clears the
// static pointer before it would dangle.
class ResourcesTest : public ContentTest {
protected:
    void SetUp() override { Target::journal = &journal; }
    void TearDown() override { Target::journal = nullptr; }
    std::vector<std::string> journal;
};

TEST_F(ResourcesTest, NamesAreFilePathsOrUniqueFileNames) {
    content.Write("levels/Level1.json", "{}");
    content.Write("props/Box.json", "{}");
    content.Write("other/Box.json", "{}");
    EXPECT_TRUE(Resources::Exists("Level1"));
    EXPECT_TRUE(Resources::Exists("levels/Level1"));
    EXPECT_FALSE(Resources::Exists("Level2"));
    EXPECT_FALSE(Resources::Exists("level1")) << "names are exact";
    EXPECT_TRUE(Resources::Exists("props/Box"));
    LogCapture log;
    // Two files are called Box, so the bare name picks neither: the load gives nothing and the
    // error lists both paths.
    EXPECT_FALSE(Resources::Load("Box"));
    EXPECT_TRUE(log.Contains("the name \"Box\" is ambiguous (other/Box, props/Box); use the path"));
}

TEST_F(ResourcesTest, InstantiateBuildsTheWholeTreeBeforeAnyHookRunsThenStartsNextFrame) {
    content.Write("Pair.json", R"({"name": "Pair", "components": [{"type": "Target"}],
                                  "children": [{"name": "Kid", "components": [{"type": "Target"}]}]})");
    GameObject* pair = Resources::Instantiate(Resources::Load("Pair"));
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"Awake Pair", "OnEnable Pair", "Awake Kid", "OnEnable Kid"}));
    h.Step();
    // Instantiate left four entries; the step adds two, and the first of them, at index 4, is the
    // parent's Start.
    EXPECT_EQ(journal.size(), 6u);
    EXPECT_EQ(journal[4], "Start Pair");
}

TEST_F(ResourcesTest, InactiveObjectsAndDisabledComponentsWaitUntilSwitchedOn) {
    content.Write("Sleeper.json", R"({"children": [
        {"name": "Off", "active": false, "components": [{"type": "Target"}]},
        {"name": "Muted", "components": [{"type": "Target", "enabled": false}]}]})");
    GameObject* root = Resources::Instantiate(Resources::Load("Sleeper"));
    ASSERT_NE(root, nullptr);
    // Off has run no hook at all, while Muted was awakened without being enabled: an inactive
    // object holds back Awake too, a disabled component only OnEnable.
    EXPECT_EQ(journal, (std::vector<std::string>{"Awake Muted"}));
    root->transform().Find("Off")->gameObject().SetActive(true);
    EXPECT_EQ(journal.back(), "OnEnable Off");
}

TEST_F(ResourcesTest, PlacesTheRootAtTheGivenWorldPoseUnderTheParentAndKeepsAuthoredValuesOtherwise) {
    content.Write("Thing.json", R"({"name": "Thing", "tag": "Prop", "layer": "Obstacle",
        "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
        "children": [{"name": "Tip", "transform": {"position": [0, 0, 1]}}]})");
    Prefab thing = Resources::Load("Thing");
    GameObject* own = Resources::Instantiate(thing);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->transform().position(), Vec3(1, 2, 3));
    EXPECT_EQ(own->tag, "Prop");
    EXPECT_EQ(own->layer(), 9);
    EXPECT_EQ(own->transform().localScale(), Vec3(2, 2, 2));
    GameObject* holder = h.Create("Holder");
    holder->transform().SetPosition({10, 0, 0});
    // The given pose is in world space, so under a holder at x = 10 the root still lands at (0, 5,
    // 0). It replaces the authored position and rotation, while the authored scale of 2 stays.
    GameObject* placed = Resources::Instantiate(thing, Vec3(0, 5, 0), Quat::Identity(), &holder->transform());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->transform().parent(), &holder->transform());
    EXPECT_TRUE(Vec3::ApproxEqual(placed->transform().position(), {0, 5, 0}));
    // Tip sits 1 ahead locally, and the scale of 2 makes that 2 along z. Had the authored 90
    // degree turn been kept, it would lie along x instead.
    EXPECT_TRUE(Vec3::ApproxEqual(placed->transform().Find("Tip")->position(), {0, 5, 2}));
}

TEST_F(ResourcesTest, ParsedTemplatesAreReusedUntilTheirFileChanges) {
    content.Write("Part.json", R"({"components": [{"type": "Target", "id": 1}]})");
    content.Write("Whole.json", R"({"children": [{"template": "Part"}]})");
    auto& store = ResourceStore::Of(h.engine());
    Prefab first = Resources::Load("Whole");
    // Equal data pointers mean the parsed template itself was handed out again, not an equal copy.
    EXPECT_EQ(Resources::Load("Whole").data(), first.data());
    // The two-digit id also makes the file one byte longer, so the change does not rest on the
    // time stamp alone.
    content.Overwrite("Part.json", R"({"components": [{"type": "Target", "id": 22}]})");
    Prefab second = Resources::Load("Whole");
    ASSERT_TRUE(second);
    EXPECT_NE(second.data(), first.data()) << "a change in a nested file refreshes the template that nests it";
    GameObject* whole = Resources::Instantiate(second);
    EXPECT_EQ(whole->GetComponentInChildren<Target>()->id, 22);
    content.Remove("Whole.json");
    LogCapture log;
    EXPECT_FALSE(Resources::Load("Whole")) << "the store is asked on every load";
    EXPECT_EQ(store.CachedTemplateCount(), 1u);
}

// The part's file is noted once however often it is nested, and its change still tells.
TEST_F(ResourcesTest, ATemplateNestingOnePartTwiceIsRefreshedWhenThePartChanges) {
    content.Write("Part.json", R"({"components": [{"type": "Target", "id": 1}]})");
    content.Write("Pair.json", R"({"children": [{"template": "Part"}, {"template": "Part"}]})");
    Prefab first = Resources::Load("Pair");
    ASSERT_TRUE(first);
    EXPECT_EQ(Resources::Load("Pair").data(), first.data());
    content.Overwrite("Part.json", R"({"components": [{"type": "Target", "id": 22}]})");
    Prefab second = Resources::Load("Pair");
    ASSERT_TRUE(second);
    EXPECT_NE(second.data(), first.data());
    GameObject* pair = Resources::Instantiate(second);
    ASSERT_NE(pair, nullptr);
    for (Target* target : pair->GetComponentsInChildren<Target>()) EXPECT_EQ(target->id, 22);
    // The loop above would pass with no targets at all, so the count is checked too.
    EXPECT_EQ(pair->GetComponentsInChildren<Target>().size(), 2u);
}

// A cached template or asset is reused only while its file is still a file: one that became a
// folder of the very size and time the file had is missing, as if it had never been read.
TEST_F(ResourcesTest, ACachedEntryWhoseFileBecameAFolderOfItsSizeAndTimeIsMissing) {
    // This folder is made just to learn the size the file system reports for an empty one.
    std::filesystem::create_directory(content.root() / "probe");
    struct stat folder {};
    ASSERT_EQ(::stat((content.root() / "probe").c_str(), &folder), 0);
    // Trailing spaces are valid JSON and bring the file to the folder's size: with a size of 4096,
    // a text of 60 bytes gets 4036 spaces. The text must not be longer than that size, since the
    // count is unsigned.
    const auto padded = [&](std::string text) { return text + std::string(folder.st_size - text.size(), ' '); };
    content.Write("Part.json", padded(R"({"components": [{"type": "Target", "id": 1}]})"));
    content.Write("data/Warm.json", padded(R"({"type": "Palette", "title": "warm"})"));
    ASSERT_TRUE(Resources::Load("Part"));
    ASSERT_TRUE(Resources::LoadAsset<contenttest::Palette>("Warm"));
    for (const char* name : {"Part.json", "data/Warm.json"}) {
        const std::filesystem::path file = content.root() / name;
        // The times must be taken before the file is removed, as they are put on the folder that
        // replaces it.
        struct stat was {};
        ASSERT_EQ(::stat(file.c_str(), &was), 0);
        content.Remove(name);
        std::filesystem::create_directory(file);
        // Access time comes first, then modification time; both carry nanoseconds, so the folder
        // gets the file's full stamps.
        const struct timespec times[2] = {was.st_atim, was.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    }
    LogCapture log;
    EXPECT_FALSE(Resources::Load("Part"));
    EXPECT_FALSE(Resources::LoadAsset<contenttest::Palette>("Warm"));
    EXPECT_EQ(log.Lines(LogLevel::Error),
              (std::vector<std::string>{"content: missing template: no template named \"Part\"",
                                        "content: missing asset: no asset named \"Warm\""}));
}

TEST_F(ResourcesTest, DataAssetsLoadOnceAndAreShared) {
    content.Write("data/Warm.json", R"({"type": "Palette", "title": "warm", "colors": [[1, 0, 0]]})");
    auto a = Resources::LoadAsset<contenttest::Palette>("Warm");
    auto b = Resources::LoadAsset<contenttest::Palette>("data/Warm");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->title, "warm");
    EXPECT_EQ(a.get(), Resources::LoadAsset<contenttest::Palette>("Warm").get());
    LogCapture log;
    // The asset is already loaded as a Palette, yet the requested type is still checked, and a
    // mismatch gives null with an error.
    EXPECT_FALSE(Resources::LoadAsset<contenttest::Stats>("Warm"));
    EXPECT_EQ(log.Lines(LogLevel::Error),
              std::vector<std::string>{"data/Warm.json: /type: expected a Stats asset, got a string \"Palette\""});
}

TEST_F(ResourcesTest, LayersHaveFixedNamesAndTheProjectAddsMore) {
    EXPECT_EQ(Layers::NameToLayer("RagdollCharacter"), 8);
    EXPECT_EQ(Layers::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(Layers::LayerToName(4), "Water");
    EXPECT_EQ(Layers::NameToLayer("Pickup"), -1);
    content.Write("settings/layers.json", R"({"layers": {"Pickup": 10}})");
    content.Write("Gem.json", R"({"layer": "Pickup"})");
    GameObject* gem = Resources::Instantiate(Resources::Load("Gem"));
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->layer(), 10);
    // Each layer is one bit: 1024 for layer 10 and 512 for layer 9, together 1536.
    EXPECT_EQ(Layers::GetMask({"Pickup", "Obstacle"}), (1 << 10) | (1 << 9));
    LogCapture log;
    content.Write("settings/layers.json", R"({"layers": {"Water": 11}})");
    // Asking whether a name exists is enough to have the changed settings read again, so the clash
    // with the fixed layer 4 is reported by now.
    EXPECT_TRUE(Resources::Exists("Gem"));
    EXPECT_EQ(log.Lines(LogLevel::Error),
              std::vector<std::string>{"settings/layers.json: /layers/Water: the name \"Water\" is already layer 4"});
    // Puts the fixed table back so that Pickup does not carry over into later tests.
    Layers::ResetToDefaults();
}

TEST_F(ResourcesTest, RegisteringATypeTwiceKeepsTheFirstAndSaysSo) {
    auto& registry = ComponentRegistry::Of(h.engine());
    LogCapture log;
    // Target is registered already, so this logs an error, and its Field call must not add a
    // second id to the first entry.
    registry.RegisterComponent<Target>("Target").Field("id", &Target::id);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    contenttest::RegisterContentTestTypes(registry);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "a module's registration runs once per registry";
    EXPECT_EQ(registry.Find("Target")->fields.size(), 1u);
}

}  // namespace
