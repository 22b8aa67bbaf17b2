#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/LevelName.h"

// One picture of every level's first stop, in list order, the level's name under each: what
// a designer looks over after changing content. It plays the gameplay scene in a window (over a
// throw-away data directory) and, level after level, loads the level, lets its characters
// settle for a moment, reads the frame back and shrinks it into its cell.
class ContactSheet {
public:
    using Say = std::function<void(const std::string&)>;

    struct Options {
        std::filesystem::path out;                        // the PNG to write
        std::optional<std::filesystem::path> contentDir;  // default: the content root as it is
        std::vector<LevelName> levels;                    // empty: the whole shipped list
        int columns = 12;
        int cellWidth = 180, cellHeight = 320;  // pixels of one level's picture
        int settleFrames = 30;                  // frames each level runs before its picture
        bool hidden = true;                     // no window on the screen
    };

    // 0 when the sheet was written; 1 when the window, a level or the file failed; 2 for bad
    // options. What went wrong goes to `say`.
    static int Run(const Options& options, const Say& say);

    // The command line of `ragrail-author contact-sheet`.
    static int Main(const std::vector<std::string>& args);
    static std::string Usage();
};
