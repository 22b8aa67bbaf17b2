// dismember FILE --bones B1,B2,...: the character breaker's authoring command on a template. The
// CharacterBreaker of the template gets the bones to cut, in order; each must be a bone name and
// stand in the template's skeleton (an object of that name). The cut and the scatter happen in
// play, when DismemberAllBones runs on the built ragdoll.
#include <sstream>
#include <string>
#include <vector>

#include "author/AuthorCommand.h"
#include "author/CommandArgs.h"
#include "author/TemplateTree.h"
#include "platform/anim/BoneId.h"
#include "platform/core/EnumNames.h"

using nlohmann::json;

namespace {

bool Named(const json& object, const std::string& name) {
    if (object.value("name", "") == name) return true;
    for (const json& child : object.value("children", json::array()))
        if (child.is_object() && Named(child, name)) return true;
    return false;
}

bool Dismember(const std::vector<std::string>& args, json& root, std::vector<std::string>& changes,
               std::string& error) {
    std::vector<std::pair<std::string, std::string>> options;
    if (!CommandArgs::Parse(args, {"--bones"}, options, error)) return false;
    const auto given = CommandArgs::Get(options, "--bones");
    if (!given || given->empty()) {
        error = "dismember needs --bones B1,B2,... (bone names such as LeftHand,Head)";
        return false;
    }
    json bones = json::array();
    std::stringstream list(*given);
    for (std::string bone; std::getline(list, bone, ',');) {
        const auto id = engine::EnumParse<engine::BoneId>(bone);
        if (!id || *id == engine::BoneId::Unknown) {
            error = "\"" + bone + "\" is no bone name";
            return false;
        }
        if (!Named(root, bone)) {
            error = "the template's skeleton has no bone \"" + bone + "\"";
            return false;
        }
        bones.push_back(bone);
    }
    int found = 0;
    TemplateTree::ForEachComponent(root, "CharacterBreaker", [&](json& breaker, const std::string& path) {
        ++found;
        const json before = breaker.value("boneID", json::array());
        breaker["boneID"] = bones;
        changes.push_back("CharacterBreaker on " + (path.empty() ? std::string("the root") : "\"" + path + "\"") +
                          ": boneID " + before.dump() + " -> " + bones.dump());
    });
    if (found == 0) {
        error = "no CharacterBreaker in the template";
        return false;
    }
    return true;
}

}  // namespace

const AuthorCommand kDismemberCommand{"dismember", "--bones B1,B2,...",
                                      "set the bones each CharacterBreaker cuts off, checked against the skeleton",
                                      &Dismember};
