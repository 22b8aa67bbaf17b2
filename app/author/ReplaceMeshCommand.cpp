// replace-mesh FILE --source PATH --rig PATH: the mesh replacer's authoring command on a template.
// The MeshReplacer of the template is pointed at the model that carries the new skinned mesh and
// at the root of the rig to put it on (objects of the template, by path); the model must carry a
// SkinnedMeshRenderer. The mesh is rebound when ReplaceMesh runs on the built character, where
// a bone that is not on the rig is told ("Could not find bone: ...").
#include <string>
#include <vector>

#include "author/AuthorCommand.h"
#include "author/CommandArgs.h"
#include "author/TemplateTree.h"

using nlohmann::json;

namespace {

bool CarriesSkin(const json& object) {
    for (const json& c : object.value("components", json::array()))
        if (c.is_object() && c.value("type", "") == "SkinnedMeshRenderer") return true;
    for (const json& child : object.value("children", json::array()))
        if (child.is_object() && CarriesSkin(child)) return true;
    return false;
}

bool ReplaceMesh(const std::vector<std::string>& args, json& root, std::vector<std::string>& changes,
                 std::string& error) {
    std::vector<std::pair<std::string, std::string>> options;
    if (!CommandArgs::Parse(args, {"--source", "--rig"}, options, error)) return false;
    const auto source = CommandArgs::Get(options, "--source");
    const auto rig = CommandArgs::Get(options, "--rig");
    if (!source || !rig) {
        error = "replace-mesh needs --source PATH and --rig PATH (objects of the template)";
        return false;
    }
    const json* model = TemplateTree::Find(root, *source);
    if (!model) {
        error = "no object at \"" + *source + "\" for --source";
        return false;
    }
    if (!CarriesSkin(*model)) {
        error = "Source model has no SkinnedMeshRenderer. (\"" + *source + "\")";
        return false;
    }
    if (!TemplateTree::Find(root, *rig)) {
        error = "no object at \"" + *rig + "\" for --rig";
        return false;
    }
    int found = 0;
    TemplateTree::ForEachComponent(root, "MeshReplacer", [&](json& replacer, const std::string& path) {
        ++found;
        const std::string where = path.empty() ? "the root" : "\"" + path + "\"";
        for (const auto& [field, value] : {std::pair<const char*, std::string>{"sourceModelWithSkinnedMesh", *source},
                                           std::pair<const char*, std::string>{"targetRigRoot", *rig}}) {
            const json before = replacer.value(field, json());
            replacer[field] = value;
            changes.push_back("MeshReplacer on " + where + ": " + field + " " + before.dump() + " -> \"" + value +
                              "\"");
        }
    });
    if (found == 0) {
        error = "no MeshReplacer in the template";
        return false;
    }
    return true;
}

}  // namespace

const AuthorCommand kReplaceMeshCommand{"replace-mesh", "--source PATH --rig PATH",
                                        "point each MeshReplacer at a skinned model and a rig root of the template",
                                        &ReplaceMesh};
