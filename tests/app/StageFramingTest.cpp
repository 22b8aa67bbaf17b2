/*
 * Checks the framing judge of the headless game, which reports characters the camera cannot
 * properly see at a stop. Each test copies the content, may replace one piece of text in it, and
 * plays one level by autoplay. Faults planted in Level1 must come back as framing problems with
 * exit code 1, while the shipped BusStop level must give none. The last test covers a start level
 * that the level list does not hold.
 */
#include <gtest/gtest.h>

#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessGame.h"
#include "platform/content/Resources.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A copy of the shipped content with one file's text changed, and a headless autoplay run of
// one level over it with every stop judged.
class FramingRun {
public:
    FramingRun() { fs::copy(engine::Resources::ContentRoot(), content(), fs::copy_options::recursive); }

    fs::path content() const { return dir_.Path() / "content"; }

    // Replaces the first occurrence only. When `from` is missing the assertion fails the test but
    // returns from Edit alone, so the caller still goes on to play the unedited content.
    void Edit(const std::string& file, const std::string& from, const std::string& to) {
        const fs::path path = content() / file;
        std::string text = ReadFile(path);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << file << " has no " << from;
        text.replace(at, from.size(), to);
        std::ofstream(path, std::ios::binary) << text;
    }

    // Collects the run's output in `lines` as it is reported; the result carries the same framing
    // problems as data.
    HeadlessGame::Result Play(std::optional<LevelName> level, std::vector<std::string>& lines) {
        HeadlessGame::Options options;
        options.autoplay = true;
        options.levels = 1;
        options.checkFraming = true;
        options.level = level;
        options.levelTimeout = 15;  // a character nobody can see is never killed
        options.dataDir = dir_.Path() / "data";
        options.contentDir = content();
        return HeadlessGame::Play(options, [&](const std::string& line) { lines.push_back(line); });
    }

private:
    TempDir dir_;
};

struct FramingCase {
    const char* what;
    std::string from, to;  // in levels/Level1.json
    const char* expected;  // regex over the framing line of Guy1
};

// GoogleTest finds this by argument lookup and prints the case by its short name in place of the
// struct's bytes.
void PrintTo(const FramingCase& c, std::ostream* os) { *os << c.what; }

class StageFramingFaults : public ::testing::TestWithParam<FramingCase> {};

TEST_P(StageFramingFaults, AreReportedForTheCharacterAndTheRunFails) {
    FramingRun run;
    run.Edit("levels/Level1.json", GetParam().from, GetParam().to);
    std::vector<std::string> lines;
    const HeadlessGame::Result result = run.Play(LevelName::Level1, lines);
    EXPECT_EQ(result.exitCode, 1);
    // Has to stop the test here, since the lines below take front() of the list.
    ASSERT_FALSE(result.framing.empty());
    EXPECT_TRUE(std::regex_search(result.framing.front(), std::regex(GetParam().expected))) << result.framing.front();
    bool said = false;
    for (const std::string& line : lines) said = said || line == "framing: " + result.framing.front();
    EXPECT_TRUE(said) << "the problem is a line of the run";
}

// The raw strings carry line breaks and indentation, so `from` must match the layout of
// Level1.json to the character. The wall's text ends in a comma because the existing children
// follow it. A unit cube scaled to 8 by 3 by 0.2 around y 1.5 spans x -4 to 4 and y 0 to 3 at z
// 3.5, in front of Guy1 at z 6.5. Either guy may be the first one reported behind it, hence
// Guy[12]. The second case moves only x, from -0.7 to -6.
INSTANTIATE_TEST_SUITE_P(
    Table, StageFramingFaults,
    ::testing::Values(
        // A wall with a collider between the start and stage 0.
        FramingCase{"wall", R"("name": "Props",
      "children": [)",
                    R"("name": "Props",
      "children": [
        {"name": "Wall", "transform": {"position": [0, 1.5, 3.5], "scale": [8, 3, 0.2]},
         "components": [{"type": "BoxCollider"}, {"type": "MeshFilter", "mesh": "Cube"},
                        {"type": "MeshRenderer", "material": "Ground"}]},)",
                    "^Level1 stage 1: Guy[12] is hidden behind Wall \\([0-9]+ of [0-9]+ bones\\)$"},
        // Guy1 stands far off to the side of the view.
        FramingCase{"aside", R"("name": "Guy1", "transform": {"position": [-0.7, 0, 6.5])",
                    R"("name": "Guy1", "transform": {"position": [-6, 0, 6.5])",
                    "^Level1 stage 1: Guy1 is not all in view \\(Ragdoll[A-Za-z]+ is outside the picture\\)$"}),
    [](const ::testing::TestParamInfo<FramingCase>& info) { return std::string(info.param.what); });

TEST(StageFraming, TheShippedFirstLevelsFrameEveryStop) {
    FramingRun run;
    std::vector<std::string> lines;
    const HeadlessGame::Result result = run.Play(LevelName::BusStop, lines);
    EXPECT_EQ(result.exitCode, 0) << result.stuck;
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(result.framing.empty()) << result.framing.front();
    // Without this, a run that judged no stage at all would pass as free of framing problems.
    EXPECT_GE(result.stagesJudged, 1);
    ASSERT_EQ(result.levels.size(), 1u);
    // The result numbers levels from one more than the enum's value, hence the + 1.
    EXPECT_EQ(result.levels[0].level, static_cast<int>(LevelName::BusStop) + 1) << "the run started at BusStop";
}

TEST(StageFraming, ALevelMissingFromTheListCannotBeStartedAt) {
    FramingRun run;
    // The comma goes with the name, so the list stays valid JSON and the run fails over the
    // missing level, not over a parse error.
    run.Edit("data/LevelsData.json", R"("BusStop",)", "");
    std::vector<std::string> lines;
    const HeadlessGame::Result result = run.Play(LevelName::BusStop, lines);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.levels.empty());
    EXPECT_EQ(result.stuck, "the level BusStop is not in the level list \"LevelsData\"");
}

}  // namespace
