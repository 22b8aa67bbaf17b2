#pragma once
#include <filesystem>
#include <optional>

namespace engine {

// Where the game keeps what it writes for the player (the progress store).
class DataDirectory {
public:
    // The override when given (a command-line option, a test's temp folder); otherwise
    // $XDG_DATA_HOME/ragrail, otherwise $HOME/.local/share/ragrail. Unset, empty or relative
    // variables are skipped; without HOME the account's home folder is used. Empty when there
    // is no home at all. Creates nothing.
    static std::filesystem::path Resolve(std::optional<std::filesystem::path> overrideDir);
};

}  // namespace engine
