/*
 * Runs the game as an unprivileged user on data directories whose owner or mode blocks part of the
 * access, and checks that it plays on and says why it cannot save. The tests first store three
 * played levels under their own user, then change owners and modes, and only then start the game.
 * The level number in its output shows what it could read, and later file contents or a later run
 * show what it wrote. Whether the game can run as that user is asked first, because the setup
 * changes file owners.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <sstream>

#include "GameProcess.h"
#include "platform/store/EventOutbox.h"
#include "platform/store/StoreOpener.h"
#include "support/TempDir.h"

// Data directories another user cannot fully use, played by the game run as `nobody` (root
// reads and writes through any mode). Without root or setpriv these skip, saying why; CI runs
// them as root.
namespace {

namespace fs = std::filesystem;

struct Nobody {
    uid_t uid = 0;
    gid_t gid = 0;
};

// The entry belongs to the C library, so its ids are copied out at once. With no such user the
// result keeps ids 0 and 0, which are root's, so the tests call this after WhyNotAsNobody has let
// them go on.
Nobody FindNobody() {
    const passwd* entry = getpwnam("nobody");
    return entry ? Nobody{entry->pw_uid, entry->pw_gid} : Nobody{};
}

// A failed ASSERT leaves this helper, not the test that called it; the parameterised test looks at
// HasFatalFailure afterwards.
void GiveTo(const fs::path& path, const Nobody& user, mode_t mode) {
    ASSERT_EQ(chown(path.c_str(), user.uid, user.gid), 0) << path;
    ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
}

// The opened store is a temporary that goes at the end of the statement, so the test holds no
// handle while owners and modes change. A stored count of 3 makes the next run start at level 4.
void SaveLevelsPlayed(const fs::path& dir, int levels) {
    engine::StoreOpener::Open(dir)->SetInt("levelsPlayed", levels);
}

// Keeps the error lines of the store and the outbox together, so a count of one covers both;
// errors with another prefix are ignored.
std::vector<std::string> StoreErrors(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("[error] store:") || line.starts_with("[error] outbox:")) lines.push_back(line);
    return lines;
}

// Looks at the names directly inside dir, not in folders below it.
bool HasAside(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
}

struct PermissionCase {
    // Becomes part of the test's name, so it may hold letters, digits and underscores, with no
    // spaces or dashes.
    const char* name;
    // Lays out dir/data, holding levelsPlayed 3, for nobody.
    std::function<void(const fs::path& data, const Nobody& user)> arrange;
    int firstLevel;     // the level the game starts at
    const char* cause;  // what the one error line names
};

std::vector<PermissionCase> Cases() {
    return {
        {"FileOfAnotherOwner",
         [](const fs::path& data, const Nobody& user) {
             GiveTo(data, user, 0755);
             GiveTo(data / "outbox.db", user, 0644);
             // The database stays with the user running the test and is closed to others, so the
             // stored 3 cannot be read and the game starts at level 1.
             ASSERT_EQ(chmod((data / "progress.db").c_str(), 0600), 0);
         },
         1, "Permission denied"},
        {"ReadOnlyFile",
         [](const fs::path& data, const Nobody& user) {
             GiveTo(data, user, 0755);
             // Readable but not writable: the stored 3 is seen, so play starts at level 4.
             GiveTo(data / "progress.db", user, 0444);
             GiveTo(data / "outbox.db", user, 0644);
         },
         4, "read-only"},
        {"ReadOnlySideFile",
         [](const fs::path& data, const Nobody& user) {
             // Directory and database are both writable here; the side file alone is not, and the
             // error has to name it rather than the database.
             GiveTo(data, user, 0755);
             GiveTo(data / "progress.db", user, 0644);
             GiveTo(data / "outbox.db", user, 0644);
             TempDir::Write(data / "progress.db-shm", std::string(32768, '\0'));
             GiveTo(data / "progress.db-shm", user, 0444);
         },
         4, "progress.db-shm is read-only"},
        {"ReadOnlyDirectory", [](const fs::path& data, const Nobody&) { ASSERT_EQ(chmod(data.c_str(), 0755), 0); }, 4,
         "not writable"},
    };
}

// GoogleTest finds this by argument lookup and prints the case's name in place of the raw bytes of
// the struct.
void PrintTo(const PermissionCase& c, std::ostream* out) { *out << c.name; }

class DataDirPermission : public ::testing::TestWithParam<PermissionCase> {};

// The file stays where it is, the progress that can be read is played on, and one line says
// why nothing is saved.
TEST_P(DataDirPermission, TheFileStaysAndTheGamePlaysOnFromWhatItCanRead) {
    if (std::string why = GameProcess::WhyNotAsNobody(); !why.empty()) GTEST_SKIP() << why;
    TempDir dir;
    // Another user must be able to pass through the temporary directory to reach data inside it.
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    fs::path data = dir / "data";
    SaveLevelsPlayed(data, 3);
    // Creates outbox.db and closes it again, since the arrange steps change its owner and need it
    // to exist.
    engine::EventOutbox::Open(data).reset();
    GetParam().arrange(data, FindNobody());
    // An ASSERT that failed inside arrange has only left the lambda, so the test stops itself
    // here.
    if (HasFatalFailure()) return;
    // Taken after the arrangement and before the run, so the comparison at the end covers just
    // what the game did.
    std::string before = TempDir::Read(data / "progress.db");

    GameProcess::Run run =
        GameProcess::Play({"--headless", "--autoplay", "--levels", "1", "--data-dir", data.string()}, true);

    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("level " + std::to_string(GetParam().firstLevel) + ": "), std::string::npos) << run.out;
    std::vector<std::string> errors = StoreErrors(run.err);
    ASSERT_EQ(errors.size(), 1u) << run.err;
    EXPECT_NE(errors[0].find(GetParam().cause), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("nothing is saved"), std::string::npos) << errors[0];
    EXPECT_FALSE(HasAside(data));
    EXPECT_EQ(TempDir::Read(data / "progress.db"), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, DataDirPermission, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A run on a read-only store must leave nothing that stops saving once the file is writable again.
TEST(DataDirPermission, AStoreMadeWritableAgainSavesAfterAReadOnlyRun) {
    if (std::string why = GameProcess::WhyNotAsNobody(); !why.empty()) GTEST_SKIP() << why;
    TempDir dir;
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    fs::path data = dir / "data";
    SaveLevelsPlayed(data, 3);
    Nobody user = FindNobody();
    GiveTo(data, user, 0755);
    GiveTo(data / "progress.db", user, 0444);
    std::vector<std::string> play = {"--headless", "--autoplay", "--levels", "1", "--data-dir", data.string()};

    ASSERT_EQ(GameProcess::Play(play, true).exitCode, 0);
    EXPECT_FALSE(fs::exists(data / "progress.db-wal"));
    EXPECT_FALSE(fs::exists(data / "progress.db-shm"));

    ASSERT_EQ(chmod((data / "progress.db").c_str(), 0644), 0);
    GameProcess::Run writable = GameProcess::Play(play, true);
    ASSERT_EQ(writable.exitCode, 0);
    EXPECT_TRUE(StoreErrors(writable.err).empty()) << writable.err;
    // The count tells which runs saved: 3 is stored at first, the read-only run adds nothing, the
    // writable run plays level 4 and stores 4, so this one starts at level 5.
    GameProcess::Run next = GameProcess::Play(play, true);
    EXPECT_NE(next.out.find("level 5: "), std::string::npos) << next.out;
}

}  // namespace
