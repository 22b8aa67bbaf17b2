#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/FileBytes.h"
#include "support/TempDir.h"

namespace {

using engine::FileBytes;

// Every byte value, NULs included, repeated to the length asked for.
std::string Bytes(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return bytes;
}

class FileBytesSizes : public testing::TestWithParam<size_t> {};

// Either side of the piece size a file is read on in past its stated size.
TEST_P(FileBytesSizes, ReadsTheWholeFileByteForByteAsTextAndAsBytes) {
    TempDir dir;
    const std::string bytes = Bytes(GetParam());
    TempDir::Write(dir / "f.bin", bytes);
    std::string text = "left over";
    ASSERT_TRUE(FileBytes::Read(dir / "f.bin", text));
    EXPECT_EQ(text, bytes);
    std::vector<uint8_t> raw(3, 1);
    ASSERT_TRUE(FileBytes::Read(dir / "f.bin", raw));
    EXPECT_EQ(std::string(raw.begin(), raw.end()), bytes);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FileBytesSizes, testing::Values(0, 1, 4095, 4096, 4097, 70000));

// /proc states a size of 0 for what it makes up on reading: all of it is read all the same.
TEST(FileBytes, ReadsAFileLongerThanItsStatedSizeToItsEnd) {
    std::string status;
    ASSERT_TRUE(FileBytes::Read("/proc/self/status", status));
    EXPECT_NE(status.find("Name:"), std::string::npos);
    EXPECT_NE(status.find("VmRSS:"), std::string::npos) << status;
}

TEST(FileBytes, RefusesAFileThatCannotBeOpenedAndLeavesNothing) {
    TempDir dir;
    std::string text = "left over";
    EXPECT_FALSE(FileBytes::Read(dir / "missing.json", text));
    EXPECT_TRUE(text.empty());
}

}  // namespace
