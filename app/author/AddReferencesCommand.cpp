// add-references: the hit enabler's authoring command. For each bone mapping of every HitEnabler
// in the template it appends two rope variants: Candy, the first child of the mapping's
// objToEnable, and SpiderWeb, its second. Existing entries stay; running it twice adds them twice,
// as the command does in the editor. A child that is not there is appended as none (null) so the
// designer sees the entry to fill in, and said.
#include <string>
#include <vector>

#include "author/AuthorCommand.h"
#include "author/TemplateTree.h"

using nlohmann::json;

namespace {

struct Variant {
    const char* rope;
    size_t child;
};
constexpr Variant kVariants[] = {{"Candy", 0}, {"SpiderWeb", 1}};

std::string Where(const std::string& path) { return path.empty() ? std::string("the root") : "\"" + path + "\""; }

bool AddReferences(const std::vector<std::string>& args, json& root, std::vector<std::string>& changes,
                   std::string& error) {
    if (!args.empty()) {
        error = "add-references takes no arguments after the file, got \"" + args.front() + "\"";
        return false;
    }
    int enablers = 0;
    bool bad = false;
    TemplateTree::ForEachComponent(root, "HitEnabler", [&](json& enabler, const std::string& path) {
        ++enablers;
        json& mappings = enabler["boneMappings"];
        if (mappings.is_null()) mappings = json::array();
        if (!mappings.is_array()) {
            error = "HitEnabler on " + Where(path) + ": boneMappings is not a list";
            bad = true;
            return;
        }
        for (json& mapping : mappings) {
            if (!mapping.is_object()) continue;
            const std::string bone = mapping.value("boneID", "Unknown");
            const json target = mapping.value("objToEnable", json());
            const json* object = target.is_string() ? TemplateTree::Find(root, target.get<std::string>()) : nullptr;
            json& ropes = mapping["ropeMapping"];
            if (!ropes.is_array()) ropes = json::array();
            for (const Variant& v : kVariants) {
                const std::string child = object ? TemplateTree::ChildName(*object, v.child) : "";
                const json reference = child.empty() ? json() : json(target.get<std::string>() + "/" + child);
                ropes.push_back({{"ropeType", v.rope}, {"objToEnable", reference}});
                changes.push_back("HitEnabler on " + Where(path) + ", " + bone + ": added " + v.rope + " -> " +
                                  (child.empty()
                                       ? "none (the mapping's object has no child " + std::to_string(v.child) + ")"
                                       : reference.get<std::string>()));
            }
        }
    });
    if (bad) return false;
    if (enablers == 0) {
        error = "no HitEnabler in the template";
        return false;
    }
    return true;
}

}  // namespace

const AuthorCommand kAddReferencesCommand{
    "add-references", "", "add the Candy and SpiderWeb variants to every bone mapping of each HitEnabler",
    &AddReferences};
