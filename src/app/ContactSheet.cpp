/*
 * Plays the game in a window, one level after another, and assembles a PNG with one labelled
 * picture per level. Run reads the level list with a short-lived engine, lays out the grid, and
 * then hands DesktopGame two callbacks that share the Sheet. The one before a frame switches level
 * and label; the one after drawing reads the frame back and shrinks it into its cell. Both work
 * out the level from the frame number alone, so the frame count, the settle length and the order
 * of the entries have to agree. Main is the command line in front of Run.
 */
#include "app/ContactSheet.h"

#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "app/DesktopGame.h"
#include "game/GameManager.h"
#include "game/LevelsData.h"
#include "gamecontent/GameContent.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/desktop/Screenshot.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectNode.h"
#include "platform/ui/Text.h"

namespace fs = std::filesystem;

namespace {

// ShowName finds its band again by this name. While the band exists only its text changes; when
// the lookup comes back empty the band is built anew.
constexpr const char* kLabelName = "ContactSheetLabel";

// A band across the bottom of the screen with the level's name on it, in the game's own canvas.
void ShowName(engine::World& world, const std::string& name) {
    engine::GameObject* label = world.Find(kLabelName);
    if (!label) {
        // Without a canvas there is nothing to hang the label on, and the level is pictured
        // without its name.
        engine::GameObject* canvas = world.Find("Canvas");
        if (!canvas) return;
        label = world.CreateGameObject(kLabelName);
        label->transform().SetParent(&canvas->transform(), false);
        // Sizes in screen pixels whatever the canvas's scale.
        const engine::Canvas* layer = canvas->GetComponent<engine::Canvas>();
        // With a scale factor of 2 the unit is 0.5, so the band is 65 canvas units high and covers
        // 130 pixels. A missing or zero scale falls back to 1 and avoids a division by zero.
        const float unit = layer && layer->scaleFactor() > 0 ? 1.0f / layer->scaleFactor() : 1.0f;
        auto* band = label->AddComponent<engine::RectNode>();
        // The anchors span the full width at the bottom edge, so the zero width in the size delta
        // means "as wide as the parent", and the pivot lets the band grow upwards.
        band->SetAnchorMin({0, 0});
        band->SetAnchorMax({1, 0});
        band->SetPivot({0.5f, 0});
        band->SetSizeDelta({0, 130 * unit});
        label->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.7f});
        engine::GameObject* text = world.CreateGameObject("Name");
        text->transform().SetParent(&label->transform(), false);
        auto* rect = text->AddComponent<engine::RectNode>();
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
        auto* t = text->AddComponent<engine::Text>();
        // Adding a half before the cast rounds to the nearest size instead of cutting the fraction
        // off.
        t->SetFontSize(static_cast<int>(56 * unit + 0.5f));
        t->SetAlignment(engine::TextAnchor::MiddleCenter);
        t->SetColor(engine::Color::white());
    }
    if (auto* t = label->GetComponentInChildren<engine::Text>()) t->SetText(name);
}

// The frame shrunk into its cell of the sheet by averaging the pixels each cell pixel covers.
void PlaceInCell(const engine::RgbImage& frame, engine::RgbImage& sheet, int cellX, int cellY, int cellW, int cellH) {
    // An empty capture leaves the cell black, as the sheet was filled.
    if (frame.width <= 0 || frame.height <= 0) return;
    for (int y = 0; y < cellH; ++y)
        for (int x = 0; x < cellW; ++x) {
            // The source range of one cell pixel, end excluded. A frame 360 wide in a cell of 180
            // gives x = 5 the columns 10 and 11. If the frame is narrower than the cell, the
            // division can give an empty range (90 into 180, x = 4: from 2 to 2); the max widens
            // it to one pixel.
            const int x0 = x * frame.width / cellW, x1 = std::max(x0 + 1, (x + 1) * frame.width / cellW);
            const int y0 = y * frame.height / cellH, y1 = std::max(y0 + 1, (y + 1) * frame.height / cellH);
            int sum[3] = {0, 0, 0}, n = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx, ++n)
                    for (int c = 0; c < 3; ++c) sum[c] += frame.At(sx, sy)[c];
            // Rows lie one after another with three bytes a pixel. The casts come before the
            // multiplication so that a large sheet cannot overflow int.
            unsigned char* out =
                sheet.pixels.data() +
                (static_cast<size_t>(cellY + y) * static_cast<size_t>(sheet.width) + static_cast<size_t>(cellX + x)) *
                    3;
            for (int c = 0; c < 3; ++c) out[c] = static_cast<unsigned char>(sum[c] / std::max(n, 1));
        }
}

// entries and names run in parallel: the same index means the same cell in both. captured is
// compared with their length at the end.
struct Sheet {
    std::vector<int> entries;  // list positions, in sheet order
    std::vector<std::string> names;
    engine::RgbImage image;
    int captured = 0;
};

// The whole text has to be a number. Negative ones pass, so callers check the range.
bool ParseInt(const std::string& text, int& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

int ContactSheet::Run(const Options& options, const Say& say) {
    // The comma operator reports first and then yields the exit code behind it; the other early
    // returns in this function do the same.
    if (options.out.empty()) return say("contact-sheet: --out FILE.png is needed"), 2;
    if (options.columns < 1 || options.cellWidth < 8 || options.cellHeight < 8 || options.settleFrames < 2)
        return say("contact-sheet: the columns, cell size and settle frames must be positive"), 2;
    // The content root is shared by the whole process. It is changed just for reading the list and
    // put back below, before the game's session sets it for itself.
    const fs::path previousRoot = engine::Resources::ContentRoot();
    if (options.contentDir) {
        std::error_code ec;
        if (!fs::is_directory(*options.contentDir, ec))
            return say("contact-sheet: no content folder at " + options.contentDir->string()), 2;
        engine::Resources::SetContentRoot(*options.contentDir);
    }
    // Lives outside the block because the reading engine is gone at its end; the levels are copied
    // out before that.
    std::vector<LevelName> listed;
    {
        engine::Engine reader;  // the list is read before the game's own engine exists
        RegisterGameContent(engine::ComponentRegistry::Of(reader));
        if (const auto list = engine::Resources::LoadAsset<LevelsData>("LevelsData")) listed = list->levels;
    }
    // Put back before the list is judged, so the returns below leave the root as it was found.
    if (options.contentDir) engine::Resources::SetContentRoot(previousRoot);
    if (listed.empty()) return say("contact-sheet: no level list \"LevelsData\" to picture"), 1;

    Sheet sheet;
    // Named levels keep the order they were given in, and a name given twice gets two cells.
    const std::vector<LevelName> wanted = options.levels.empty() ? listed : options.levels;
    for (LevelName name : wanted) {
        const auto at = std::find(listed.begin(), listed.end(), name);
        if (at == listed.end())
            return say("contact-sheet: the level " + LevelNameToString(name) + " is not in the level list"), 2;
        // The position in the level list, because that is what LoadLevel is given later.
        sheet.entries.push_back(static_cast<int>(at - listed.begin()));
        sheet.names.push_back(LevelNameToString(name));
    }
    const int count = static_cast<int>(sheet.entries.size());
    // No more columns than levels, and rows rounded up: 30 levels in 12 columns make (30 + 11) /
    // 12 = 3 rows. count is at least 1 here, since an empty list has already returned.
    const int columns = std::min(options.columns, count), rows = (count + columns - 1) / columns;
    sheet.image.width = columns * options.cellWidth;
    sheet.image.height = rows * options.cellHeight;
    // Zeroes are black, which is what the unused cells of the last row keep.
    sheet.image.pixels.assign(static_cast<size_t>(sheet.image.width) * static_cast<size_t>(sheet.image.height) * 3, 0);

    // mkdtemp writes the folder's real name over the X letters, so this has to be a writable
    // array.
    char dataPattern[] = "/tmp/ragrail-contact-sheet-XXXXXX";
    if (!mkdtemp(dataPattern)) return say("contact-sheet: cannot make a data directory in /tmp"), 1;
    const fs::path dataDir = dataPattern;

    DesktopGame::Options game;
    game.dataDir = dataDir;
    game.contentDir = options.contentDir;
    // The game itself starts at the first level, so the callback has no level to load at frame 0.
    game.level = wanted.front();
    game.skipSplash = true;  // pictures of the levels, frame by frame from the first
    // Twice the cell in both directions, so PlaceInCell averages four pixels into one and the
    // edges come out smooth.
    game.desktop.window.width = options.cellWidth * 2;
    game.desktop.window.height = options.cellHeight * 2;
    game.desktop.window.hidden = options.hidden;
    game.desktop.fixedStep = true;
    game.desktop.installAudio = false;
    game.desktop.installHaptics = false;
    // Exactly enough frames for each entry to settle: 30 levels of 30 frames make 900.
    game.desktop.frames = count * options.settleFrames;
    const int settle = options.settleFrames;
    // Acts on the first frame of each level: with 30 settle frames, frame 60 loads entry 2. The
    // lambdas capture locals by reference, which holds because DesktopGame::Run returns before
    // they go.
    game.beforeFrame = [&](engine::Engine& engine, int frame) {
        const int index = frame / settle;
        if (frame % settle != 0 || index >= count) return;
        if (index > 0 && GameManager::Instance)
            GameManager::Instance->LoadLevel(sheet.entries[static_cast<size_t>(index)]);
        ShowName(engine.world(), sheet.names[static_cast<size_t>(index)]);
    };
    // Acts on the last frame of each level: with 30 settle frames, frame 29 pictures entry 0 and
    // frame 59 entry 1.
    game.afterDraw = [&](engine::Engine&, int frame) {
        const int index = frame / settle;
        if (frame % settle != settle - 1 || index >= count) return;
        const engine::RgbImage shot =
            engine::Screenshot::CaptureBackBuffer({options.cellWidth * 2, options.cellHeight * 2});
        // In 12 columns, index 13 falls in column 1 of row 1, which starts at pixel 180, 320 with
        // the default cell.
        PlaceInCell(shot, sheet.image, (index % columns) * options.cellWidth, (index / columns) * options.cellHeight,
                    options.cellWidth, options.cellHeight);
        ++sheet.captured;
    };
    const int code = DesktopGame::Run(game, say);
    // The temporary folder goes before the exit code is looked at, so a failed run removes it too.
    // A failure to remove it is ignored.
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    if (code != 0) return code;
    // A zero exit code alone does not prove that each level was pictured. A short count returns 1
    // and no incomplete sheet is written.
    if (sheet.captured != count)
        return say("contact-sheet: pictured " + std::to_string(sheet.captured) + " of " + std::to_string(count) +
                   " levels"),
               1;
    if (!engine::Screenshot::WritePng(options.out.string(), sheet.image)) return 1;
    say("contact-sheet: " + std::to_string(count) + " levels in " + std::to_string(columns) + " x " +
        std::to_string(rows) + " cells of " + std::to_string(options.cellWidth) + " x " +
        std::to_string(options.cellHeight) + " written to " + options.out.string());
    return 0;
}

std::string ContactSheet::Usage() {
    return "usage: ragrail-author contact-sheet --out FILE.png [--content DIR] [--levels NAME,NAME...]\n"
           "                                    [--columns N] [--settle FRAMES] [--show]\n"
           "  Pictures every level's first stop (or the levels named) into one image, the level's\n"
           "  name under each, in the order of the level list.\n";
}

int ContactSheet::Main(const std::vector<std::string>& args) {
    Options options;
    auto say = [](const std::string& line) { std::printf("%s\n", line.c_str()); };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The branches below read args[++i] without a check of their own. A new option with a
        // value must therefore also be named in the !hasValue test, which comes before them.
        const bool hasValue = i + 1 < args.size();
        // Returns the exit code for bad options, so a branch can report and leave in one
        // statement.
        auto bad = [&](const std::string& why) {
            std::fprintf(stderr, "ragrail-author contact-sheet: %s\n%s", why.c_str(), Usage().c_str());
            return 2;
        };
        if (arg == "--help" || arg == "-h") {
            std::printf("%s", Usage().c_str());
            return 0;
        } else if (arg == "--show") {
            options.hidden = false;
        } else if (!hasValue && (arg == "--out" || arg == "--content" || arg == "--levels" || arg == "--columns" ||
                                 arg == "--settle")) {
            return bad("option " + arg + " needs a value");
        } else if (arg == "--out") {
            options.out = args[++i];
        } else if (arg == "--content") {
            options.contentDir = args[++i];
        } else if (arg == "--columns") {
            // The index has already moved when the message is built, so args[i] is the value
            // there.
            if (!ParseInt(args[++i], options.columns) || options.columns < 1 || options.columns > 64)
                return bad("--columns needs a whole number from 1 to 64, got '" + args[i] + "'");
        } else if (arg == "--settle") {
            if (!ParseInt(args[++i], options.settleFrames) || options.settleFrames < 2 || options.settleFrames > 600)
                return bad("--settle needs a number of frames from 2 to 600, got '" + args[i] + "'");
        } else if (arg == "--levels") {
            // Splits at the commas. For "Level1,BusStop" the first comma is at 6, the second
            // search starts at 7 and ends at the size, 14, and from becomes 15, which ends the
            // loop. A trailing comma leaves an empty last name, which goes through EnumParse like
            // the others.
            const std::string names = args[++i];
            size_t from = 0;
            while (from <= names.size()) {
                const size_t comma = std::min(names.find(',', from), names.size());
                const std::string name = names.substr(from, comma - from);
                const auto level = engine::EnumParse<LevelName>(name);
                if (!level) return bad("--levels: no level named '" + name + "'");
                options.levels.push_back(*level);
                from = comma + 1;
            }
        } else {
            return bad("unknown option '" + arg + "'");
        }
    }
    // Run tests this too; here the message comes with the usage text and goes to stderr.
    if (options.out.empty()) {
        std::fprintf(stderr, "ragrail-author contact-sheet: --out FILE.png is needed\n%s", Usage().c_str());
        return 2;
    }
    return Run(options, say);
}
