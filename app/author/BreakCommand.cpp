// break FILE --chunks N [--seed S]: the mesh destruction's authoring command on a template. The
// MeshDestruction of the template is set to cut its object's mesh into N chunks, and the cut is
// tried on that mesh (a built-in one, named by the object's MeshFilter) to say how the triangles
// fall: the chunks themselves are made in play, where they fly. It needs the MeshDestruction on an
// object with a MeshFilter and a MeshRenderer, as Break does.
#include <charconv>
#include <string>
#include <vector>

#include "author/AuthorCommand.h"
#include "author/CommandArgs.h"
#include "author/TemplateTree.h"
#include "characters/MeshDestruction.h"
#include "platform/bindings/PrimitiveMeshes.h"
#include "platform/core/Random.h"
#include "platform/render/Mesh.h"

using nlohmann::json;

namespace {

// from_chars accepts no leading space or plus sign, and ptr == end refuses trailing text, so "12x"
// fails although 12 is already stored in out. Use out only when this returns true.
bool PositiveInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out > 0;
}

// Looks only at the object's own components, not its children's; a missing or non-array list
// counts as having none.
bool HasComponent(const json& object, const char* type) {
    auto components = object.find("components");
    if (components == object.end() || !components->is_array()) return false;
    for (const json& c : *components)
        if (c.is_object() && c.value("type", "") == type) return true;
    return false;
}

// Takes the first MeshFilter whose mesh is a string, passing over one whose mesh is missing or of
// another type; "" when none fits.
std::string MeshName(const json& object) {
    for (const json& c : object.value("components", json::array()))
        if (c.is_object() && c.value("type", "") == "MeshFilter" && c.value("mesh", json()).is_string())
            return c["mesh"].get<std::string>();
    return "";
}

// The options are checked before the tree is touched, then each MeshDestruction is edited inside
// the walk. A failure there can leave earlier ones already changed in root, so the caller must
// drop root on false.
bool Break(const std::vector<std::string>& args, json& root, std::vector<std::string>& changes, std::string& error) {
    std::vector<std::pair<std::string, std::string>> options;
    if (!CommandArgs::Parse(args, {"--chunks", "--seed"}, options, error)) return false;
    int chunks = 0, seed = 1;
    const auto given = CommandArgs::Get(options, "--chunks");
    if (!given || !PositiveInt(*given, chunks)) {
        error = "break needs --chunks N, a whole number above 0" + (given ? ", got \"" + *given + "\"" : std::string());
        return false;
    }
    if (const auto s = CommandArgs::Get(options, "--seed"); s && !PositiveInt(*s, seed)) {
        error = "--seed needs a whole number above 0, got \"" + *s + "\"";
        return false;
    }
    int found = 0;
    bool bad = false;
    TemplateTree::ForEachComponent(root, "MeshDestruction", [&](json& destruction, const std::string& path) {
        // The walk cannot be stopped from its callback, so after a failure the remaining calls do
        // nothing and the first error is kept.
        if (bad) return;
        ++found;
        const json* object = TemplateTree::Find(root, path);
        const std::string where = path.empty() ? "the root" : "\"" + path + "\"";
        if (!object || !HasComponent(*object, "MeshFilter") || !HasComponent(*object, "MeshRenderer")) {
            error = "MeshDestruction on " + where + ": its object needs a MeshFilter and a MeshRenderer to break";
            bad = true;
            return;
        }
        const std::string name = MeshName(*object);
        const auto mesh = engine::PrimitiveMeshes::Make(name);
        if (!mesh) {
            error = "MeshDestruction on " + where + ": its MeshFilter names no built-in mesh (\"" + name + "\")";
            bad = true;
            return;
        }
        // Read before the assignment below overwrites it; a template without chunkCount reports
        // the component's own default as the old value.
        const json before = destruction.value("chunkCount", json(MeshDestruction().chunkCount));
        destruction["chunkCount"] = chunks;
        // Seeded again for every MeshDestruction, so the trial cut of one does not depend on how
        // many came before it.
        engine::Random::InitState(static_cast<uint32_t>(seed));
        const auto groups = MeshDestruction::GroupTriangles(mesh->triangles(), chunks);
        std::string sizes;
        int empty = 0;
        for (const auto& g : groups) {
            // A group is a flat list of indices, three to a triangle: groups of 12, 0 and 24
            // indices read "4 0 8", and the middle one raises empty to 1.
            sizes += (sizes.empty() ? "" : " ") + std::to_string(g.size() / 3);
            empty += g.empty();
        }
        changes.push_back("MeshDestruction on " + where + ": chunkCount " + before.dump() + " -> " +
                          std::to_string(chunks));
        changes.push_back("  " + name + " (" + std::to_string(mesh->triangles().size() / 3) +
                          " triangles) cut with seed " + std::to_string(seed) + ": triangles per chunk " + sizes +
                          (empty ? ", " + std::to_string(empty) + " empty" : ""));
    });
    if (bad) return false;
    if (found == 0) {
        error = "no MeshDestruction in the template";
        return false;
    }
    return true;
}

}  // namespace

// A const at namespace scope is private to its file by default; the extern declaration in
// AuthorCommand.h is what lets other files link to this one.
const AuthorCommand kBreakCommand{"break", "--chunks N [--seed S]",
                                  "set each MeshDestruction to N chunks and show how its mesh's triangles fall",
                                  &Break};
