/*
 * Builds a level's template and reports whether the rig could travel it to the end. Check loads
 * and instantiates the template, then Problems walks the path and the stages, gathering complaints
 * instead of stopping at the first. An empty list gives the "ok" line with the counts; otherwise
 * Join puts all complaints into one line.
 */
#include "game/LevelTemplateCheck.h"

#include <vector>

#include "game/Level.h"
#include "game/PathAction.h"
#include "platform/content/Resources.h"
#include "platform/core/GameObject.h"

namespace {

std::string Join(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : "; ") + part;
    return text;
}

// Null stands both for a point without an object and for a plain waypoint; Problems rules out the
// first before it calls this.
const PathAction* ActionAt(const engine::NodeRef& point) {
    engine::GameObject* object = point.gameObject();
    return object ? object->GetComponent<PathAction>() : nullptr;
}

// Empty entries do not count, and records count only if the level spawns from them. One live
// listed character, one empty entry and three records with prefabs give 4 in an instantiated level
// and 1 in any other.
int CharactersIn(const Level& level, const Stage& stage) {
    int count = 0;
    for (const auto& character : stage.characterStates)
        if (character) ++count;
    if (level.isInstantiatedLevel)
        for (const auto& record : stage.characterInstantiationData)
            if (record.characterPrefab) ++count;
    return count;
}

// What keeps the rig from reaching the finish, one entry per problem; `stops` and `characters`
// get what was counted.
std::vector<std::string> Problems(const Level& level, int& stops, int& characters) {
    // Both counters are added to, never reset here, so the caller must pass them in as zero.
    std::vector<std::string> problems;
    if (level.path.size() < 2)
        problems.push_back("the path has " + std::to_string(level.path.size()) + " points, not at least two");
    for (size_t i = 0; i < level.path.size(); ++i) {
        // Points and stages are numbered from 1 in the messages. An empty point is reported once
        // and skipped, so an empty last point does not also bring the complaint about a missing
        // Finish.
        if (!level.path[i]) {
            problems.push_back("path point " + std::to_string(i + 1) + " names no object");
            continue;
        }
        const PathAction* action = ActionAt(level.path[i]);
        if (action && action->action == PathActions::Stop) ++stops;
        const bool last = i + 1 == level.path.size();
        if (last && (!action || action->action != PathActions::Finish))
            problems.push_back(
                "the path ends in " +
                std::string(action ? "a " + engine::EnumName(action->action) + " point" : "a plain point") +
                ", not a Finish point");
        if (!last && action && action->action == PathActions::Finish)
            problems.push_back("path point " + std::to_string(i + 1) + " is a Finish point before the end");
    }
    // Only stops on the path are counted. A path of Stop, plain, Stop, Finish fits two stages;
    // with three stages it is reported as "2 Stop points for 3 stages".
    if (stops != static_cast<int>(level.stages.size()))
        problems.push_back(std::to_string(stops) + " Stop points for " + std::to_string(level.stages.size()) +
                           " stages (one stop per stage)");
    if (level.stages.empty()) problems.push_back("the level has no stage");
    for (size_t s = 0; s < level.stages.size(); ++s) {
        const int count = CharactersIn(level, level.stages[s]);
        if (count == 0) problems.push_back("stage " + std::to_string(s + 1) + " has no character");
        characters += count;
    }
    return problems;
}

}  // namespace

LevelTemplateCheck::Verdict LevelTemplateCheck::Check(LevelName name) {
    const std::string label = engine::EnumName(name);
    engine::Prefab prefab = engine::Resources::Load(label);
    if (!prefab) return {false, label + ": the template does not load"};
    engine::GameObject* root = engine::Resources::Instantiate(prefab);
    if (!root) return {false, label + ": the template does not load"};
    // Level has to sit on the root itself; without it there is no path or stage list to examine,
    // so the check ends here.
    const Level* level = root->GetComponent<Level>();
    if (!level) return {false, label + ": cannot be finished: the template's root has no Level component"};
    int stops = 0;
    int characters = 0;
    std::vector<std::string> problems = Problems(*level, stops, characters);
    if (!problems.empty()) return {false, label + ": cannot be finished: " + Join(problems)};
    return {true, label + ": ok (" + std::to_string(level->path.size()) + " path points ending in Finish, " +
                      std::to_string(stops) + " stops for " + std::to_string(level->stages.size()) + " stages, " +
                      std::to_string(characters) + " characters)"};
}
