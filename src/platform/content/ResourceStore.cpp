/*
 * Turns content names into compiled templates, loaded assets and live objects, keeping one cache
 * for templates and one for assets. A load first calls Sync, which rescans the folder and drops
 * both caches when the content root has changed. It then looks the name up in the index, reuses a
 * cached entry whose file stamps still match, and otherwise reads the content and stores the
 * result. The For variants hand failures back in a LoadFailure, while LoadTemplate, LoadAsset and
 * ParseTemplate log them. Templates and data assets share the loading_ stack, which catches files
 * that lead back to themselves.
 */
#include "platform/content/ResourceStore.h"

#include <optional>

#include "platform/content/CheckResolver.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/JsonFile.h"
#include "platform/content/Layers.h"
#include "platform/content/ReadContext.h"
#include "platform/content/Resources.h"
#include "platform/content/TemplateBuilder.h"
#include "platform/content/TemplateCompiler.h"
#include "platform/core/Log.h"

namespace engine {

ResourceStore::ResourceStore(Engine& engine) : engine_(engine), registry_(ComponentRegistry::Of(engine)) {}

// Brings index, caches and layers in line with the current content root. While the index is
// scanned and the generation unchanged it returns at once, so nested loads can call it freely.
void ResourceStore::Sync() {
    if (index_.scanned() && generation_ == Resources::RootGeneration()) return;
    generation_ = Resources::RootGeneration();
    root_ = Resources::ContentRoot();
    index_.Scan(root_);
    // Entries are keyed by name, and the same name may mean another file under the new root.
    templates_.clear();
    assets_.clear();
    // Reset before the settings are read, so a root whose layers.json is absent or unreadable does
    // not keep the previous root's layers.
    Layers::ResetToDefaults();
    const auto layers = root_ / "settings" / "layers.json";
    std::error_code ec;
    if (!std::filesystem::exists(layers, ec)) return;
    nlohmann::json settings;
    std::string error;
    if (!JsonFile::Read(layers, index_.Label(layers), settings, error)) {
        Log::Error(error);
        return;
    }
    std::vector<std::string> errors;
    Layers::Apply(settings, index_.Label(layers), errors);
    for (const auto& line : errors) Log::Error(line);
}

const std::filesystem::path& ResourceStore::root() {
    Sync();
    return root_;
}

// An empty list counts as fresh, which is how an asset made without a file stays cached.
bool ResourceStore::Fresh(const std::vector<FileStamp>& sources) {
    for (const auto& s : sources)
        if (!s.Unchanged()) return false;
    return true;
}

// Asks the disk as well as the index, so a name that leads to a directory or a deleted file counts
// as absent.
bool ResourceStore::HasResource(std::string_view name) {
    Sync();
    auto file = index_.Find(name);
    std::error_code ec;
    return file && std::filesystem::is_regular_file(*file, ec);
}

bool ResourceStore::Exists(std::string_view name) { return HasResource(name); }

// Looks for the file on the loading stack, comparing files and not names, since one file can go by
// its path or its bare file name. The chain starts at the first match: with A, B and C loading, a
// request for B reports "B -> C -> B" and leaves A out. Call it before pushing the file, or the
// load would find itself.
bool ResourceStore::InCycle(const std::filesystem::path& file, std::string_view name, std::string_view what,
                            LoadFailure& failure) const {
    for (size_t i = 0; i < loading_.size(); ++i) {
        if (loading_[i].file != file) continue;
        std::string chain;
        for (size_t k = i; k < loading_.size(); ++k) chain += loading_[k].name + " -> ";
        failure = {std::string(what) + " form a cycle: " + chain + std::string(name), false};
        return true;
    }
    return false;
}

std::shared_ptr<const TemplateData> ResourceStore::LoadTemplateFor(std::string_view name, LoadFailure& failure) {
    Sync();
    const std::string key(name);
    std::string why;
    auto file = index_.Find(name, &why);
    // end() stands for both "no file" and "no entry", so a name the index cannot resolve never
    // hits the cache.
    auto cached = file ? templates_.find(key) : templates_.end();
    // A fresh entry is not being loaded: a template is cached only once it has compiled.
    if (cached != templates_.end() && FileStamp::FreshWith(cached->second->sources, *file)) return cached->second;
    std::error_code ec;
    if (!file || !std::filesystem::is_regular_file(*file, ec)) {
        templates_.erase(key);
        // A reason given by the index wins over the general message.
        failure = {why.empty() ? "missing template: no template named \"" + key + "\"" : why, false};
        return nullptr;
    }
    if (InCycle(*file, name, "nested templates", failure)) return nullptr;
    if (cached != templates_.end()) templates_.erase(cached);
    // Stamped before the read: if the file is saved meanwhile, the stamp is the older one and the
    // next load sees the difference. Stamped afterwards, old content could pass as current.
    const FileStamp stamp = FileStamp::Of(*file);
    const std::string label = index_.Label(*file);
    nlohmann::json json;
    std::string error;
    if (!JsonFile::Read(*file, label, json, error)) {
        failure = {error, true};
        return nullptr;
    }
    // On the stack only while compiling, when nested names can come back into this store. The pop
    // precedes the result check, so a failed compile leaves the stack balanced too.
    loading_.push_back({*file, key});
    TemplateCompiler compiler(*this, registry_, std::filesystem::path(key).filename().string(), label);
    auto data = compiler.Compile(json, failure);
    loading_.pop_back();
    if (!data) return nullptr;
    // Adds this file's own stamp to the sources that the freshness test above goes by.
    data->sources.push_back(stamp);
    templates_[key] = data;
    return data;
}

Prefab ResourceStore::LoadTemplate(std::string_view name) {
    LoadFailure failure;
    auto data = LoadTemplateFor(name, failure);
    if (!data) {
        // A located message already names its file and place; others get a prefix instead.
        Log::Error(failure.located ? failure.message : "content: " + failure.message);
        return Prefab();
    }
    return Prefab(std::string(name), data);
}

// Compiles text already in memory, with `file` as the label for parse errors. Sync still runs,
// because names used inside the text are looked up in the index.
Prefab ResourceStore::ParseTemplate(std::string_view text, std::string name, std::string file) {
    Sync();
    nlohmann::json json;
    std::string error;
    if (!JsonFile::Parse(text, file, json, error)) {
        Log::Error(error);
        return Prefab();
    }
    LoadFailure failure;
    TemplateCompiler compiler(*this, registry_, name, file);
    auto data = compiler.Compile(json, failure);
    if (!data) {
        Log::Error(failure.located ? failure.message : file + ": " + failure.message);
        return Prefab();
    }
    return Prefab(std::move(name), data);
}

// Types with a loadAsset function go to LoadMadeAsset; the rest must be registered records, read
// from JSON. When `sources` is given, a success appends the asset's stamps to it, from the cache
// or newly taken, so the caller can go stale along with the asset.
std::shared_ptr<const void> ResourceStore::LoadAssetFor(std::type_index type, std::string_view name,
                                                        LoadFailure& failure, std::vector<FileStamp>* sources) {
    Sync();
    const std::string key(name);
    const TypeInfo* info = registry_.Find(type);
    if (info && info->loadAsset) return LoadMadeAsset(*info, name, failure, sources);
    if (!info || info->IsComponent()) {
        failure = {"the asset type asked for \"" + key + "\" is not a registered record", false};
        return nullptr;
    }
    std::string why;
    auto file = index_.Find(name, &why);
    // The key is only the name, so the type is compared as well: the same name asked for as
    // another type misses here, and a successful load then replaces the entry.
    if (auto it = file ? assets_.find(key) : assets_.end();
        it != assets_.end() && it->second.type == type && FileStamp::FreshWith(it->second.sources, *file)) {
        if (sources) FileStamp::Append(*sources, it->second.sources);
        return it->second.data;
    }
    std::error_code ec;
    if (!file || !std::filesystem::is_regular_file(*file, ec)) {
        assets_.erase(key);
        failure = {why.empty() ? "missing asset: no asset named \"" + key + "\"" : why, false};
        return nullptr;
    }
    if (InCycle(*file, name, "assets that refer to each other", failure)) return nullptr;
    loading_.push_back({*file, key});
    std::vector<FileStamp> stamps{FileStamp::Of(*file)};
    auto data = ReadAsset(type, *file, failure);
    loading_.pop_back();
    if (!data) return nullptr;
    assets_[key] = {type, data, stamps};
    if (sources) FileStamp::Append(*sources, stamps);
    return data;
}

// Gets an asset from its type's own loader. If the type has no extension, or no file is found for
// the name, the loader receives a null path and decides whether the name alone is enough.
std::shared_ptr<const void> ResourceStore::LoadMadeAsset(const TypeInfo& info, std::string_view name,
                                                         LoadFailure& failure, std::vector<FileStamp>* sources) {
    const std::string key(name);
    std::optional<std::filesystem::path> file;
    std::string why;
    if (!info.assetExtension.empty()) {
        file = index_.Find(name, info.assetExtension, &why);
        std::error_code ec;
        if (file && !std::filesystem::is_regular_file(*file, ec)) file.reset();
        // A file that is simply absent is left to the loader; only a reason from the index ends
        // the load here.
        if (!file && !why.empty()) {
            assets_.erase(key);
            failure = {why, false};
            return nullptr;
        }
    }
    if (auto it = assets_.find(key); it != assets_.end() && it->second.type == info.type && Fresh(it->second.sources)) {
        if (sources) FileStamp::Append(*sources, it->second.sources);
        return it->second.data;
    }
    std::vector<FileStamp> stamps;
    if (file) stamps.push_back(FileStamp::Of(*file));
    // Unplaced: the reference that asked for it says where, and the loader's line says what.
    auto data = info.loadAsset(AssetSource{name, file ? &*file : nullptr, file ? index_.Label(*file) : ""}, why);
    if (!data) {
        assets_.erase(key);
        failure = {why.empty() ? "the " + info.name + " \"" + key + "\" could not be made" : why, false};
        return nullptr;
    }
    assets_[key] = {info.type, data, stamps};
    if (sources) FileStamp::Append(*sources, stamps);
    return data;
}

// Reads a data asset, trying the text directly where the type supports it and falling back to
// parsed JSON. The caller has already checked that the type is a registered record, so `info` is
// not null.
std::shared_ptr<const void> ResourceStore::ReadAsset(std::type_index type, const std::filesystem::path& file,
                                                     LoadFailure& failure) {
    const TypeInfo* info = registry_.Find(type);
    const std::string label = index_.Label(file);
    std::string text;
    std::string error;
    if (!JsonFile::ReadText(file, label, text, error)) {
        failure = {error, true};
        return nullptr;
    }
    if (info->ReadsText()) {
        // Straight from the text when it holds nothing the parsed read has to judge. Its resolver
        // is its own: a nested failure it met must not stand for the parsed read's first fault.
        CheckResolver resolver(*this, nullptr);
        std::shared_ptr<void> record = info->createRecord();
        ReadContext ctx(registry_, resolver, label);
        // False is not yet an error: this record and context are dropped, and the parsed read
        // starts over with new ones, so no half-read values carry over.
        if (info->ReadAssetText(text, record.get(), ctx)) return record;
    }
    nlohmann::json json;
    if (!JsonFile::Parse(text, label, json, error)) {
        failure = {error, true};
        return nullptr;
    }
    auto declared = json.is_object() ? json.find("type") : json.end();
    // A root that is not an object is reported with an empty pointer, as it has no "/type" to
    // point at; {"type": 3} is reported at "/type".
    if (!json.is_object() || declared == json.end() || !declared->is_string()) {
        failure = {ReadContext::Format(label, json.is_object() ? "/type" : "",
                                       "a data asset needs \"type\": \"" + info->name + "\""),
                   true};
        return nullptr;
    }
    if (*declared != info->name) {
        failure = {ReadContext::Format(label, "/type",
                                       "expected a " + info->name + " asset, got " + ReadContext::Describe(*declared)),
                   true};
        return nullptr;
    }
    std::shared_ptr<void> record = info->createRecord();
    CheckResolver resolver(*this, nullptr);
    ReadContext ctx(registry_, resolver, label);
    if (!info->ReadFields(json, record.get(), ctx, {"type"})) {
        // A failure met in a referenced file is reported in place of this file's own error, so the
        // message leads to where the fault lies.
        failure = {resolver.nestedFailure().empty() ? ctx.Error() : resolver.nestedFailure(), true};
        return nullptr;
    }
    return record;
}

std::shared_ptr<const void> ResourceStore::LoadAsset(std::type_index type, std::string_view name) {
    LoadFailure failure;
    auto data = LoadAssetFor(type, name, failure);
    if (!data) Log::Error(failure.located ? failure.message : "content: " + failure.message);
    return data;
}

// A prefab that carries data is used as it is, without looking at the disk; one with only a name
// is loaded now, through the cache.
std::shared_ptr<const TemplateData> ResourceStore::Resolve(const Prefab& prefab) {
    if (!prefab) {
        Log::Error("Instantiate: no template given");
        return nullptr;
    }
    if (prefab.data()) return prefab.data();
    return LoadTemplate(prefab.name()).data();
}

GameObject* ResourceStore::Instantiate(const Prefab& prefab, const Vec3* position, const Quat* rotation,
                                       SceneNode* parent) {
    auto data = Resolve(prefab);
    if (!data) return nullptr;
    std::vector<GameObject*> objects;
    TemplateBuilder::Placement placement{position, rotation, parent, false};
    if (!TemplateBuilder::Build(engine_.world(), *data, placement, objects)) return nullptr;
    // Node 0 is the template's root. Build fails on a template without nodes, so there is a first
    // element here.
    return objects.front();
}

bool ResourceStore::InstantiateRoots(const Prefab& prefab, std::vector<GameObject*>& roots) {
    auto data = Resolve(prefab);
    if (!data) return false;
    std::vector<GameObject*> objects;
    TemplateBuilder::Placement placement{nullptr, nullptr, nullptr, true};
    if (!TemplateBuilder::Build(engine_.world(), *data, placement, objects)) return false;
    // Cleared only after a successful build, so a failure leaves the caller's list as it was.
    roots.clear();
    // Starts at 1 because node 0 is the container that was not made. With node parents -1, 0, 1, 0
    // the roots are objects 1 and 3.
    for (size_t i = 1; i < objects.size(); ++i)
        if (data->nodes[i].parent == 0) roots.push_back(objects[i]);
    return true;
}

// Drops the store's own references only; whoever holds a shared_ptr to a template or asset keeps
// it alive.
void ResourceStore::ClearCache() {
    templates_.clear();
    assets_.clear();
    index_.Clear();
}

}  // namespace engine
