/*
 * Scans one small folder tree under four spellings of its root and checks that the listed names
 * and the lookups come out the same.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/ContentIndex.h"
#include "support/TempDir.h"

namespace {

using engine::ContentIndex;

// However the root is spelled, a file is named by its path below it.
class ContentIndexRoots : public testing::TestWithParam<const char*> {};

TEST_P(ContentIndexRoots, NamesEachFileByItsPathBelowTheRootAndByItsBareName) {
    TempDir dir;
    std::filesystem::create_directories(dir / "levels/deep");
    TempDir::Write(dir / "levels/deep/Level1.json", "{}");
    TempDir::Write(dir / "Crate.json", "{}");
    TempDir::Write(dir / "levels/Hit.wav", "");
    ContentIndex index;
    // The ending is added as text because joining a path with "/" would replace it by the file
    // system's root.
    index.Scan(dir.Path().string() + GetParam());
    EXPECT_EQ(index.Names(), (std::vector<std::string>{"Crate", "levels/deep/Level1"}));
    ASSERT_TRUE(index.Find("Level1"));
    EXPECT_TRUE(std::filesystem::equivalent(*index.Find("Level1"), dir / "levels/deep/Level1.json"));
    EXPECT_TRUE(index.Find("levels/Hit", ".wav", nullptr));
    EXPECT_TRUE(index.Find("Hit", ".wav", nullptr));
    // Without an extension given, the sound file is not found, just as Names leaves it out.
    EXPECT_FALSE(index.Find("Hit"));
}

INSTANTIATE_TEST_SUITE_P(Spellings, ContentIndexRoots, testing::Values("", "/", "/.", "//"));

}  // namespace
