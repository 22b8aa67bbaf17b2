/*
 * Loads the rig, pose library and controller from JSON with a registry made for the one call, and
 * hands them out together or not at all. ReadRecord parses a file, checks its type and fills a
 * record; references inside it go to a PosesOnly resolver. The poses must be read before the
 * controller, because the controller's resolver hands out that very library. Shipped keeps the
 * result of one Read for the rest of the run.
 */
#include "platform/bindings/HumanoidAssets.h"

#include <string>

#include "platform/bindings/AnimContent.h"
#include "platform/bindings/AnimatorControllerAsset.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/FieldResolver.h"
#include "platform/content/JsonFile.h"
#include "platform/content/ReadContext.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

// The controller's one reference, its pose library, is the library read just before it; the
// files name nothing else.
class PosesOnly : public FieldResolver {
public:
    // With null poses every lookup is refused, which is how the rig and the pose library are read.
    explicit PosesOnly(std::shared_ptr<const PoseLibrary> poses) : poses_(std::move(poses)) {}

    bool FindObject(int, std::string_view, GameObject*&, std::string& why) override { return Refuse(why); }
    bool FindComponent(int, std::string_view, ComponentMatch, Component*&, std::string& why) override {
        return Refuse(why);
    }
    bool FindTemplate(std::string_view, Prefab&, std::string& why) override { return Refuse(why); }
    bool FindAsset(std::type_index type, std::string_view name, std::shared_ptr<const void>& out,
                   std::string& why) override {
        if (type != typeid(PoseLibrary) || name != HumanoidAssets::kPoses || !poses_) return Refuse(why);
        out = poses_;
        return true;
    }

private:
    static bool Refuse(std::string& why) {
        why = "the stock humanoid's files refer only to \"" + std::string(HumanoidAssets::kPoses) + "\"";
        return false;
    }

    std::shared_ptr<const PoseLibrary> poses_;
};

template <class T>
std::shared_ptr<T> ReadRecord(const ComponentRegistry& registry, const std::filesystem::path& root,
                              std::string_view name, FieldResolver& resolver) {
    const std::string label = std::string(name) + ".json";
    nlohmann::json json;
    std::string error;
    if (!JsonFile::Read(root / label, label, json, error)) {
        Log::Error(error);
        return nullptr;
    }
    // T must be registered by now, since info is used without a null test; Read registers the
    // animation content first.
    const TypeInfo* info = registry.Find<T>();
    auto record = std::make_shared<T>();
    ReadContext ctx(registry, resolver, label);
    // is_object comes first because value() throws on anything but an object.
    if (!json.is_object() || json.value("type", std::string()) != info->name) {
        Log::Error(ReadContext::Format(label, "/type", "expected a " + info->name + " asset"));
        return nullptr;
    }
    if (!info->ReadFields(json, record.get(), ctx, {"type"})) {
        Log::Error(ctx.Error());
        return nullptr;
    }
    return record;
}

}  // namespace

HumanoidAssets::Humanoid HumanoidAssets::Read(const std::filesystem::path& contentRoot) {
    ComponentRegistry registry;
    RegisterAnimContent(registry);
    PosesOnly none(nullptr);
    auto rig = ReadRecord<HumanoidRig>(registry, contentRoot, kRig, none);
    auto poses = ReadRecord<PoseLibrary>(registry, contentRoot, kPoses, none);
    if (!rig || !poses) return {};
    PosesOnly resolver(poses);
    auto controller = ReadRecord<AnimatorControllerAsset>(registry, contentRoot, kController, resolver);
    if (!controller) return {};
    // Validation waits until all three are read, since the controller is checked against the
    // poses; the first failure ends the chain.
    if (!rig->Validate(kRig) || !poses->Validate(kPoses) || !controller->Validate(*poses, kController)) return {};
    return {rig, poses, controller};
}

const HumanoidAssets::Humanoid& HumanoidAssets::Shipped() {
    // A failed read is kept too: later calls get the same empty Humanoid and the files are not
    // tried again.
    static const Humanoid shipped = Read(Resources::DefaultContentRoot());
    return shipped;
}

}  // namespace engine
