/*
 * Turns the program's arguments into a CommandLine, or into an error text that says what was
 * wrong. Parse walks the arguments once, checking each value as it reads it, and stops at the
 * first error. Only when every option was good on its own does CheckCombination judge them
 * together, using the list of options really given. Usage holds the help text, written by hand
 * apart from the parser, so a new option or default has to be changed in both.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/core/EnumNames.h"
#include "platform/sdk/ConsentFlowSettings.h"

namespace {

// Succeeds only when the whole text is one finite number: "4" passes, while "4s", an empty text
// and "inf" do not. The range is the caller's to check.
bool ParseFloat(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // A NaN compares false with every bound, so it must be refused here or it slips through.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// For an unsigned type from_chars accepts no minus sign and reports overflow, so "-1" and
// "4294967296" are both refused rather than wrapped.
bool ParseUInt(const std::string& text, uint32_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Accepts negative numbers, so the caller has to test the lower bound as well as the upper.
bool ParseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Built from the enum's own names, so the error text follows when a weapon is added. None is left
// out because Parse refuses it as a value.
std::string WeaponNames() {
    std::string names;
    for (const auto& name : engine::EnumNames<WeaponType>()) {
        if (name == "None") continue;
        if (!names.empty()) names += ", ";
        names += name;
    }
    return names;
}

// Tells an option that was typed from a field that merely holds its default.
bool Given(const std::vector<std::string>& given, const char* option) {
    return std::find(given.begin(), given.end(), option) != given.end();
}

}  // namespace

// The first error ends the loop, so its message is the one that is kept. Fields set before it stay
// set, and the caller must look at error before using them.
CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine cl;
    std::vector<std::string> given;
    for (size_t i = 0; i < args.size() && cl.error.empty(); ++i) {
        const std::string& arg = args[i];
        // Records options only; the values are skipped by value() and never reach this list, so
        // Given cannot mistake one for an option.
        given.push_back(arg);
        // Takes the next argument and moves i past it. For "--seed 7" at i = 0 it returns "7" and
        // leaves i at 1, and the loop goes on at 2. As arg is a reference bound before the step,
        // messages still name the option. With nothing left it sets the error and returns null.
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                cl.error = "option " + arg + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            // Does not end the parsing, so a mistake in a later argument is still reported beside
            // help.
            cl.help = true;
        } else if (arg == "--data-dir") {
            if (auto* v = value()) cl.dataDir = *v;
        } else if (arg == "--content") {
            if (auto* v = value()) cl.contentDir = *v;
        } else if (arg == "--seconds") {
            // Set apart from the number because giving the default value by hand must still count
            // as given in CheckCombination.
            cl.secondsGiven = true;
            // The test for v keeps the missing-value message from being replaced. Zero is refused
            // and 3600 is allowed.
            if (auto* v = value(); v && (!ParseFloat(*v, cl.seconds) || cl.seconds <= 0 || cl.seconds > 3600))
                cl.error = "--seconds needs a number of seconds between 0 and 3600, got '" + *v + "'";
        } else if (arg == "--seed") {
            // The whole unsigned 32-bit range is valid, so parsing is the only check needed.
            if (auto* v = value(); v && !ParseUInt(*v, cl.seed))
                cl.error = "--seed needs a whole number from 0 to 4294967295, got '" + *v + "'";
        } else if (arg == "--headless") {
            cl.headless = true;
        } else if (arg == "--autoplay") {
            cl.autoplay = true;
        } else if (arg == "--skip-splash") {
            cl.skipSplash = true;
        } else if (arg == "--drag") {
            cl.heldDrag = true;
        } else if (arg == "--levels") {
            // ParseInt runs first, so the bounds are compared only with a number that was really
            // read.
            if (auto* v = value(); v && (!ParseInt(*v, cl.levels) || cl.levels < 1 || cl.levels > kMaxLevels))
                cl.error =
                    "--levels needs a whole number from 1 to " + std::to_string(kMaxLevels) + ", got '" + *v + "'";
        } else if (arg == "--ads") {
            if (auto* v = value()) {
                cl.ads = *v;
                // A leading dash means the next option was taken as the value, as in "--ads
                // --headless". Whether a profile of that name exists is not checked here.
                if (cl.ads.empty() || cl.ads.starts_with("-"))
                    cl.error = "--ads needs a profile name, got '" + *v + "'";
            }
        } else if (arg == "--region") {
            // The comma stores the text first and then tests it, so region holds even a refused
            // value; the error tells the two apart.
            if (auto* v = value(); v && (cl.region = *v, !engine::ConsentFlowSettings::ParseRegion(*v)))
                cl.error = "--region needs gdpr, other or unknown, got '" + *v + "'";
        } else if (arg == "--consent") {
            // Stored before it is tested, as with the region. Only these two exact words pass.
            if (auto* v = value(); v && (cl.consent = *v, *v != "accept" && *v != "decline"))
                cl.error = "--consent needs accept or decline, got '" + *v + "'";
        } else if (arg == "--weapon") {
            if (auto* v = value()) {
                // The result is empty for an unknown name. None is a real name of the enum and
                // would parse, so it is refused separately.
                cl.weapon = engine::EnumParse<WeaponType>(*v);
                if (!cl.weapon || *cl.weapon == WeaponType::None)
                    cl.error = "--weapon needs one of " + WeaponNames() + " (exact letters), got '" + *v + "'";
            }
        } else if (arg == "--watch") {
            cl.watch = true;
        } else if (arg == "--check-framing") {
            cl.checkFraming = true;
        } else if (arg == "--level") {
            if (auto* v = value()) {
                // Names must match the enum exactly, since the parsed result is the only test
                // made.
                cl.level = engine::EnumParse<LevelName>(*v);
                if (!cl.level)
                    cl.error = "--level needs a level name such as Level1 or BusStop (exact letters), got '" + *v + "'";
            }
        } else {
            cl.error = "unknown option '" + arg + "'";
        }
    }
    // Skipped after an error, because a complaint about the combination would overwrite the more
    // precise message.
    if (cl.error.empty()) cl.CheckCombination(given);
    return cl;
}

// Refuses options that are valid alone but mean nothing together. It reads the fields Parse has
// filled, so it has to run after the last argument, and the order in which options were typed does
// not matter.
void CommandLine::CheckCombination(const std::vector<std::string>& given) {
    // Both have defaults, so the fields cannot show whether they were typed; the list of given
    // options can.
    for (const char* option : {"--levels", "--seconds"})
        if (Given(given, option) && !headless) {
            error = std::string(option) + " needs --headless: the window plays until it is closed (or --frames N)";
            return;
        }
    // One chain, so only the first conflict is reported: "--headless --watch --drag" complains
    // about --watch alone. A new rule belongs where its message should win over those below it.
    if (watch && headless) error = "--watch is for the window: it reloads the level a person is looking at";
    else if (heldDrag && headless) error = "--drag is for the window; the headless game's finger is --autoplay";
    else if (heldDrag && autoplay) error = "--drag and --autoplay are two fingers; give one";
    else if (autoplay && secondsGiven)
        error = "--seconds is for a run without --autoplay; autoplay stops after --levels levels";
    else if (checkFraming && !(headless && autoplay))
        error = "--check-framing needs --headless --autoplay: the stops are judged as the levels are played";
    else if (headless && !autoplay && Given(given, "--levels"))
        error = "--levels needs --autoplay: without it nobody plays the levels";
}

std::string CommandLine::Usage() {
    // Neighbouring string literals join into one text, so each piece needs its own line end. The
    // defaults and weapon names are typed out here and do not follow the fields or the enum.
    return "usage: ragrail [--autoplay | --drag] [--seed S] [--weapon NAME] [--level NAME] [--watch]\n"
           "               [--ads PROFILE] [--region R] [--consent A] [--skip-splash]\n"
           "               [--data-dir DIR] [--content DIR] [window options]\n"
           "       ragrail --headless [--autoplay [--check-framing]] [--levels N] [--seed S] [--weapon NAME]\n"
           "               [--level NAME] [--ads PROFILE] [--region R] [--consent A] [--skip-splash]\n"
           "               [--data-dir DIR] [--content DIR] [--seconds N]\n"
           "  Without --headless the game opens a window where a display is available (the mouse is\n"
           "  the finger) and otherwise plays itself headless for three levels.\n"
           "  --data-dir DIR  where saved progress and the analytics outbox live\n"
           "                  (default: $XDG_DATA_HOME/ragrail or ~/.local/share/ragrail)\n"
           "  --seconds N     game seconds the headless game without autoplay runs (default 4)\n"
           "  --seed S        seed of the game's random numbers (default 1)\n"
           "  --headless      the game without a window: the gameplay scene, stepped in 1/60 s frames\n"
           "  --autoplay      a scripted finger plays the equipped weapon as a player would: ropes and\n"
           "                  whip grab a standing character, drag and let go; punch and slime gun aim\n"
           "                  at one and release; the freezing hand holds on one, then touches the statue\n"
           "  --drag          window: a scripted finger grabs a character and holds it, the stick out\n"
           "  --levels N      levels headless autoplay completes before it stops (default 3)\n"
           "  --weapon NAME   store NAME as the equipped weapon first: CandyRope, SpiderRope,\n"
           "                  ElectricGun, Plunger, Whip, Punch, SlimeGun or FreezingHand\n"
           "  --check-framing headless autoplay: report every character a stop does not show whole,\n"
           "                  in view and not behind a prop (exit status 1 when there is one)\n"
           "  --level NAME    start at that level of the list (stored as the progress before the scene)\n"
           "  --watch         window: reload the level in play whenever its template file is saved\n"
           "  --content DIR   the content folder (default: the repository's content/)\n"
           "  --ads PROFILE   how the simulated ad networks behave: fill (default), nofill, slow,\n"
           "                  offline, noinit, showfail, early-close or flaky (seeded by --seed);\n"
           "                  the start-up's failures: solar-fail (SolarEngine reports code 100),\n"
           "                  firebase-missing (Firebase's dependencies missing) or firebase-error\n"
           "                  (Firebase's check cannot start); the numbers are in\n"
           "                  content/settings/ad_profiles.json\n"
           "  --region R      where the ad network's consent flow places the player: gdpr (asks\n"
           "                  with a consent dialog on a first start), other or unknown\n"
           "                  (default: content/settings/consent.json)\n"
           "  --consent A     answer the consent dialog beforehand: accept or decline\n"
           "  --skip-splash   start in the gameplay scene, without the splash screen (the services\n"
           "                  start in the same timed order beside the level)\n"
           "  --help          this text\n";
}
