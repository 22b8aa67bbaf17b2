/*
 * Tests how the data directory is chosen: an explicit override first, then XDG_DATA_HOME, then
 * HOME, and last the account's own home folder. Each test sets or clears the two environment
 * variables through a scoped helper, so the outcome does not depend on the machine and later tests
 * see the old values.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/store/DataDirectory.h"

using engine::DataDirectory;

namespace {

// Sets (or, for null, clears) one variable for the test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied because the pointer from getenv may stop being valid once setenv
        // or unsetenv changes the variable.
        if (const char* old = getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive this object; the callers pass string
    // literals.
    const char* name_;
    // Empty optional means the variable was not set, so the destructor removes it; a variable that
    // was set to an empty string is restored as empty.
    std::optional<std::string> old_;
};

struct ResolveCase {
    const char* name;
    std::optional<std::filesystem::path> overrideDir;
    // Null leaves the variable unset, while "" sets it to nothing; both cases must fall through to
    // HOME.
    const char* xdgDataHome;
    const char* home;
    std::filesystem::path expected;
};

class DataDirectoryResolve : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(DataDirectoryResolve, PicksTheFirstUsableSource) {
    ScopedEnv xdg("XDG_DATA_HOME", GetParam().xdgDataHome);
    ScopedEnv home("HOME", GetParam().home);
    EXPECT_EQ(DataDirectory::Resolve(GetParam().overrideDir), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataDirectoryResolve,
    ::testing::Values(ResolveCase{"OverrideWins", "/tmp/mine", "/xdg", "/home/p", "/tmp/mine"},
                      ResolveCase{"XdgDataHome", std::nullopt, "/xdg", "/home/p", "/xdg/ragrail"},
                      ResolveCase{"HomeWhenXdgUnset", std::nullopt, nullptr, "/home/p", "/home/p/.local/share/ragrail"},
                      ResolveCase{"HomeWhenXdgEmpty", std::nullopt, "", "/home/p", "/home/p/.local/share/ragrail"},
                      ResolveCase{"HomeWhenXdgRelative", std::nullopt, "rel/xdg", "/home/p",
                                  "/home/p/.local/share/ragrail"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataDirectory, WithoutHomeFallsBackToTheAccountsHomeFolder) {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    std::filesystem::path resolved = DataDirectory::Resolve(std::nullopt);
    // An account may have no home folder at all, and then there is no path to check.
    if (resolved.empty()) GTEST_SKIP() << "this account has no home folder";
    EXPECT_TRUE(resolved.is_absolute());
    EXPECT_EQ(resolved.filename(), "ragrail");
    EXPECT_EQ(resolved.parent_path().filename(), "share");
}

}  // namespace
