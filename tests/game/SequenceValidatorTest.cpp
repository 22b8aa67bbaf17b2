/*
 * Runs the level sequence check against a small made-up set of level templates and compares the
 * log it writes, line by line. The fixture writes four templates and one validator; each call to
 * Check then writes a level list, loads it into the validator and returns what was logged. Since
 * the report is only log output, the exact wording and order of the messages are what these tests
 * hold fixed.
 */
#include <gtest/gtest.h>

#include "game/SequenceValidator.h"
#include "gamecontent/GameContent.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "support/FrameHarness.h"
#include "support/TempContent.h"

using namespace engine;

namespace {

class SequenceValidatorTest : public ::testing::Test {
protected:
    SequenceValidatorTest() {
        // The JSON here names types such as LevelsData and SequenceValidator as strings, so the
        // game's types are registered with this engine before anything is loaded.
        RegisterGameContent(ComponentRegistry::Of(h.engine()));
        for (const char* name : {"Level1", "Level2", "Level3", "BusStop"})
            content.Write(std::string("levels/") + name + ".json", "{}");
        validator = h.Create("Validator")->AddComponent<SequenceValidator>();
    }

    // Takes the list as JSON array text and returns each entry as "level: message". The capture
    // starts after the asset is loaded, so the result holds the lines of CheckLevels alone.
    std::vector<std::string> Check(const std::string& levels) {
        content.Write("data/List.json", R"({"type": "LevelsData", "levels": )" + levels + "}");
        validator->levelsData = Resources::LoadAsset<LevelsData>("List");
        LogCapture log;
        validator->CheckLevels();
        std::vector<std::string> lines;
        for (const auto& e : log.Entries()) lines.push_back(std::string(LogLevelName(e.level)) + ": " + e.message);
        return lines;
    }

    test::FrameHarness h;
    TempContent content;
    SequenceValidator* validator = nullptr;
};

// The repeats at 2 and 3 both point to index 0; the one at 3 does not point to 2. Level2 and
// BusStop have templates but are not in the list, and come out in enum order. The space at the end
// of those messages is part of the match.
TEST_F(SequenceValidatorTest, ReportsRepeatsAgainstTheFirstAndTemplatesLeftOutInDeclarationOrder) {
    EXPECT_EQ(Check(R"(["Level3", "Level1", "Level3", "Level3"])"),
              (std::vector<std::string>{
                  "info: ---- Duplicate Check ----",
                  "warning: Duplicate: Level3 found at index 2 (also at 0)",
                  "warning: Duplicate: Level3 found at index 3 (also at 0)",
                  "info: ---- Missing Resource Check ----",
                  "warning: Level Missing: 'Level2' ",
                  "warning: Level Missing: 'BusStop' ",
                  "info: Level sequence check complete.",
              }));
}

TEST_F(SequenceValidatorTest, EmptySequenceReportsEveryExistingTemplateOnce) {
    const auto lines = Check("[]");
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const auto& l) { return l.starts_with("warning: Level Missing"); }),
              4);
    // The colon matters: the heading "Duplicate Check" is logged even for an empty list and must
    // not be counted.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const auto& l) { return l.find("Duplicate:") != std::string::npos; }),
              0);
}

// WashingMachine is listed but has no template file, and that mismatch is not reported. The check
// looks for templates missing from the list, not the other way round.
TEST_F(SequenceValidatorTest, LevelsWithoutATemplateAreNeverReported) {
    EXPECT_EQ(Check(R"(["Level1", "Level2", "Level3", "BusStop", "WashingMachine"])"),
              (std::vector<std::string>{"info: ---- Duplicate Check ----", "info: ---- Missing Resource Check ----",
                                        "info: Level sequence check complete."}));
}

// levelsData is left unset, so the error must be the only entry, without even the headings.
TEST_F(SequenceValidatorTest, WithoutALevelListItSaysSoAndStops) {
    LogCapture log;
    validator->CheckLevels();
    EXPECT_EQ(log.Lines(LogLevel::Error), std::vector<std::string>{"LevelsData is not assigned."});
    EXPECT_EQ(log.Entries().size(), 1u);
}

// The reference is written as the asset's name, "List", and must come back as the loaded object
// when the template is instantiated.
TEST_F(SequenceValidatorTest, ItsLevelListIsAnAuthoredField) {
    content.Write("data/List.json", R"({"type": "LevelsData", "levels": ["Level2"]})");
    content.Write("Tools.json", R"({"components": [{"type": "SequenceValidator", "levelsData": "List"}]})");
    GameObject* tools = Resources::Instantiate(Resources::Load("Tools"));
    ASSERT_NE(tools, nullptr);
    const auto& list = tools->GetComponent<SequenceValidator>()->levelsData;
    ASSERT_TRUE(list);
    EXPECT_EQ(list->levels, std::vector<LevelName>{LevelName::Level2});
}

}  // namespace
