/*
 * Walks a template's JSON depth first and appends one NodeDesc for each object to a flat vector,
 * so a parent gets its index before its children. Nested templates are loaded through the store,
 * copied in with shifted indices and then patched by overrides. Component values written in this
 * template are stored as JSON and noted in pending_. They are test-read in a second pass, once the
 * tree is complete, because a reference may name a node that comes later. The methods return false
 * on a problem, which unwinds the whole read, and failure_ keeps the first message.
 */
#include "platform/content/TemplateCompiler.h"

#include <algorithm>

#include "platform/content/CheckResolver.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/FieldIO.h"
#include "platform/content/Layers.h"
#include "platform/content/ReadContext.h"
#include "platform/content/ResourceStore.h"

namespace engine {

namespace {

using json = nlohmann::json;

// Built in one string: every key of a template gets its pointer, kept for the builder's messages.
std::string Join(const std::string& pointer, std::string_view key) {
    std::string joined;
    joined.reserve(pointer.size() + 1 + key.size());
    joined += pointer;
    joined += '/';
    ReadContext::AppendToken(joined, key);
    return joined;
}
std::string Join(const std::string& pointer, size_t index) { return Join(pointer, std::to_string(index)); }

bool IsOneOf(std::string_view key, std::initializer_list<std::string_view> keys) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

// file_ takes a copy for messages before the body moves the parameter into data_, so the two
// strings are independent.
TemplateCompiler::TemplateCompiler(ResourceStore& store, const ComponentRegistry& registry, std::string name,
                                   std::string file)
    : store_(store), registry_(registry), file_(file), data_(std::make_shared<TemplateData>()) {
    data_->name = std::move(name);
    data_->file = std::move(file);
}

// Meant for one call per compiler: nodes, pending fields and the first failure pile up in members
// that are not reset here. On success the caller shares data_ and `failure` is left untouched; on
// failure it gets null and the message.
std::shared_ptr<TemplateData> TemplateCompiler::Compile(const json& root, LoadFailure& failure) {
    if (!root.is_object()) Fail("", "a template must be a JSON object, got " + ReadContext::Describe(root));
    else if (root.contains("type")) Fail("/type", "this file is a data asset, not a template");
    else if (ReadNode(root, "", -1, 0, 0) && CheckFields()) {
        // A root without a name of its own takes the template's name. This also holds for a root
        // that is an instance: the name copied from the nested root is replaced. nodes[0] exists
        // because ReadNode succeeded.
        if (!root.contains("name")) data_->nodes[0].name = data_->name;
        return data_;
    }
    failure = failure_;
    return nullptr;
}

// An empty message stands for "no failure yet", so a later call cannot replace the first problem.
// Returns false so that callers can fail and return in one statement.
bool TemplateCompiler::Fail(const std::string& pointer, std::string_view what) {
    if (failure_.message.empty()) failure_ = {ReadContext::Format(file_, pointer, what), true};
    return false;
}

bool TemplateCompiler::Fail(LoadFailure nested) {
    if (failure_.message.empty()) failure_ = std::move(nested);
    return false;
}

// A JSON value is copied (and later read) recursively: one nested without bound would
// overflow the stack, so its depth is measured without recursion first.
bool TemplateCompiler::ShallowEnough(const json& value, const std::string& pointer) {
    if (ReadContext::Depth(value) <= ReadContext::kMaxDepth) return true;
    return Fail(pointer, "the value is nested deeper than " + std::to_string(ReadContext::kMaxDepth) + " levels");
}

// Appends the node, or the whole nested tree, first and then applies the keys written here, so
// these win over what an instance brought in. `parent` is -1 for the root only. `depth` starts at
// 0 and bounds the recursion through ReadChildren: 64 passes, 65 is refused.
bool TemplateCompiler::ReadNode(const json& j, const std::string& pointer, int parent, int scope, int depth) {
    if (!j.is_object()) return Fail(pointer, "expected an object (a node), got " + ReadContext::Describe(j));
    if (depth > kMaxDepth)
        return Fail(pointer, "the tree is nested deeper than " + std::to_string(kMaxDepth) + " levels");
    if (data_->nodes.size() >= kMaxNodes) return Fail(pointer, "the template has too many objects");
    for (const auto& [key, value] : j.items())
        if (!IsOneOf(key, {"name", "tag", "layer", "active", "transform", "components", "children", "template",
                           "overrides"}))
            return Fail(Join(pointer, key), "unknown key \"" + key +
                                                "\" (a node has name, tag, layer, active, "
                                                "transform, components, children, template, overrides)");
    int index = -1;
    if (j.contains("template")) {
        if (!ReadInstance(j, pointer, parent, scope, index)) return false;
    } else {
        if (j.contains("overrides"))
            return Fail(Join(pointer, "overrides"), "overrides need a \"template\" to apply to");
        // The index is the size before the append: with 3 nodes present the new one is node 3.
        index = static_cast<int>(data_->nodes.size());
        data_->nodes.emplace_back();
        data_->nodes.back().name = "GameObject";
        data_->nodes.back().parent = parent;
        // The parent is reached by index, since emplace_back may have moved the vector and left an
        // earlier reference dangling.
        if (parent >= 0) data_->nodes[static_cast<size_t>(parent)].children.push_back(index);
    }
    // Paths written in this template start at its root. The root has just received its index, 0,
    // and hands it down; deeper nodes pass on the scope they were given.
    const int ownScope = parent < 0 ? index : scope;
    return ReadObjectKeys(j, pointer, index) && ReadComponents(j, pointer, index, ownScope) &&
           ReadChildren(j, pointer, index, ownScope, depth);
}

// Copies the nested template's nodes to the end of this one's and sets `index` to the copied root.
// The nodes are already flattened, so one pass over them covers templates nested inside that one
// too. Their field values were checked when that template was loaded, so they are not added to
// pending_.
bool TemplateCompiler::ReadInstance(const json& j, const std::string& pointer, int parent, int scope, int& index) {
    const std::string at = Join(pointer, "template");
    const json& name = j["template"];
    if (!name.is_string()) return Fail(at, "expected a template name, got " + ReadContext::Describe(name));
    LoadFailure nested;
    auto source = store_.LoadTemplateFor(name.get<std::string>(), nested);
    // A located message already names its own file and place and is passed on as it is; the others
    // are pinned to the "template" key here.
    if (!source) return nested.located ? Fail(std::move(nested)) : Fail(at, nested.message);
    // Checked against the sum before copying: 99,999 nodes plus 1 passes, plus 2 is refused.
    if (data_->nodes.size() + source->nodes.size() > kMaxNodes) return Fail(at, "the template has too many objects");
    const int offset = static_cast<int>(data_->nodes.size());
    // Taken by value, because the indices are rewritten below and the source template must keep
    // its own.
    for (NodeDesc node : source->nodes) {
        // Indices in the source count from its root at 0. With 3 nodes already here the offset is
        // 3: the source's node 1 with parent 0 becomes node 4 with parent 3. The source's root has
        // parent -1 and is hung under `parent` instead.
        node.parent = node.parent < 0 ? parent : node.parent + offset;
        for (int& child : node.children) child += offset;
        for (auto& component : node.components)
            for (auto& setting : component.fields) setting.scope += offset;
        data_->nodes.push_back(std::move(node));
    }
    index = offset;
    if (parent >= 0) data_->nodes[static_cast<size_t>(parent)].children.push_back(index);
    // The copy must carry the assets its values use. For a key already present the entry is
    // replaced.
    for (const auto& [key, asset] : source->assets) data_->assets[key] = asset;
    // Takes over the nested files' stamps, so that a change in one of them also makes this
    // template stale.
    FileStamp::Append(data_->sources, source->sources);
    // Overrides run before this node's own components and children are added, so their paths and
    // component names can match only what the nested template brought. Object keys on the instance
    // are read later and win over an override of its root.
    if (auto it = j.find("overrides"); it != j.end())
        return ReadOverrides(*it, Join(pointer, "overrides"), index, parent < 0 ? index : scope);
    return true;
}

// A missing key leaves the value as it stands: the NodeDesc default for a plain node, the nested
// root's value for an instance.
bool TemplateCompiler::ReadObjectKeys(const json& j, const std::string& pointer, int index) {
    auto node = [&]() -> NodeDesc& { return data_->nodes[static_cast<size_t>(index)]; };
    if (auto it = j.find("name"); it != j.end()) {
        if (!it->is_string())
            return Fail(Join(pointer, "name"), "expected a string, got " + ReadContext::Describe(*it));
        node().name = it->get<std::string>();
    }
    if (auto it = j.find("tag"); it != j.end()) {
        if (!it->is_string()) return Fail(Join(pointer, "tag"), "expected a string, got " + ReadContext::Describe(*it));
        node().tag = it->get<std::string>();
    }
    if (auto it = j.find("layer"); it != j.end())
        if (!ReadLayer(*it, Join(pointer, "layer"), node().layer)) return false;
    if (auto it = j.find("active"); it != j.end()) {
        if (!it->is_boolean())
            return Fail(Join(pointer, "active"), "expected true or false, got " + ReadContext::Describe(*it));
        node().active = it->get<bool>();
    }
    if (auto it = j.find("transform"); it != j.end()) return ReadTransform(*it, Join(pointer, "transform"), node());
    return true;
}

bool TemplateCompiler::ReadLayer(const json& j, const std::string& pointer, int& layer) {
    if (j.is_string()) {
        const int found = Layers::NameToLayer(j.get_ref<const std::string&>());
        if (found < 0) return Fail(pointer, "unknown layer \"" + j.get<std::string>() + "\"");
        layer = found;
        return true;
    }
    // Accepts whole numbers from 0 to Layers::kCount - 1. The range is tested as int64_t before
    // narrowing to int, so a large number cannot wrap into a valid layer. A value such as 2.0 is a
    // float in JSON and is refused.
    if (j.is_number_integer() && j.get<int64_t>() >= 0 && j.get<int64_t>() < Layers::kCount) {
        layer = j.get<int>();
        return true;
    }
    return Fail(pointer, "expected a layer name, got " + ReadContext::Describe(j));
}

bool TemplateCompiler::ReadTransform(const json& j, const std::string& pointer, NodeDesc& node) {
    if (!j.is_object())
        return Fail(pointer, "expected an object with position, rotation, scale, got " + ReadContext::Describe(j));
    // The resolver gets no template data, as positions, rotations and scales hold no references to
    // look up.
    CheckResolver none(store_, nullptr);
    ReadContext ctx(registry_, none, file_);
    ctx.SetBase(pointer);
    for (const auto& [key, value] : j.items()) {
        PathStep step(ctx, key);
        bool ok = true;
        if (key == "position") ok = FieldIO<Vec3>::Read(value, node.position, ctx);
        else if (key == "rotation") ok = FieldIO<Quat>::Read(value, node.rotation, ctx);
        else if (key == "scale") ok = FieldIO<Vec3>::Read(value, node.scale, ctx);
        else ok = ctx.Fail("unknown key \"" + key + "\" (a transform has position, rotation, scale)");
        // The context's error is already a complete message with its place, hence located.
        if (!ok) return Fail({ctx.Error(), true});
    }
    return true;
}

// Appends components in the order written, after those an instance brought in. The same type may
// appear more than once. Field names are settled here, while values wait for CheckFields.
bool TemplateCompiler::ReadComponents(const json& j, const std::string& pointer, int index, int scope) {
    auto it = j.find("components");
    if (it == j.end()) return true;
    const std::string at = Join(pointer, "components");
    if (!it->is_array()) return Fail(at, "expected an array of components, got " + ReadContext::Describe(*it));
    for (size_t i = 0; i < it->size(); ++i) {
        const json& c = (*it)[i];
        const std::string here = Join(at, i);
        if (!c.is_object()) return Fail(here, "expected an object (a component), got " + ReadContext::Describe(c));
        auto type = c.find("type");
        if (type == c.end() || !type->is_string())
            return Fail(type == c.end() ? here : Join(here, "type"), "a component needs \"type\": its type name");
        const TypeInfo* info = registry_.Find(type->get_ref<const std::string&>());
        if (!info || !info->IsComponent())
            return Fail(Join(here, "type"), "unknown component \"" + type->get<std::string>() + "\"");
        ComponentDesc desc;
        desc.type = info;
        for (const auto& [key, value] : c.items()) {
            if (key == "type") continue;
            if (key == "enabled") {
                if (!value.is_boolean())
                    return Fail(Join(here, key), "expected true or false, got " + ReadContext::Describe(value));
                desc.enabled = value.get<bool>();
                continue;
            }
            const FieldInfo* field = info->FindField(key);
            if (!field) return Fail(Join(here, key), "unknown field: " + info->name + " has no field \"" + key + "\"");
            auto place = std::make_shared<const std::string>(Join(here, key));
            // Must come before the copy below, which recurses through the value.
            if (!ShallowEnough(value, *place)) return false;
            // The value is copied into shared ownership because the template outlives the JSON it
            // was read from, and templates that nest this one share it.
            desc.fields.push_back({field, std::make_shared<const json>(value), scope, std::move(place)});
        }
        auto& node = data_->nodes[static_cast<size_t>(index)];
        // Recorded before the push, so components.size() is the index this component is about to
        // take. Indices are kept rather than pointers because the vectors still grow.
        for (size_t f = 0; f < desc.fields.size(); ++f) pending_.push_back({index, node.components.size(), f});
        node.components.push_back(std::move(desc));
    }
    return true;
}

bool TemplateCompiler::ReadChildren(const json& j, const std::string& pointer, int index, int scope, int depth) {
    auto it = j.find("children");
    if (it == j.end()) return true;
    const std::string at = Join(pointer, "children");
    if (!it->is_array()) return Fail(at, "expected an array of nodes, got " + ReadContext::Describe(*it));
    for (size_t i = 0; i < it->size(); ++i)
        if (!ReadNode((*it)[i], Join(at, i), index, scope, depth + 1)) return false;
    return true;
}

bool TemplateCompiler::ReadOverrides(const json& j, const std::string& pointer, int instanceRoot, int scope) {
    if (!j.is_array()) return Fail(pointer, "expected an array of overrides, got " + ReadContext::Describe(j));
    for (size_t i = 0; i < j.size(); ++i)
        if (!ReadOverride(j[i], Join(pointer, i), instanceRoot, scope)) return false;
    return true;
}

// Two roots are in play: "path" is looked up from the instance's root, while references inside
// "value" resolve from `scope`, the root of the template that wrote the override. Without "path"
// the target is the instance's root.
bool TemplateCompiler::ReadOverride(const json& j, const std::string& pointer, int instanceRoot, int scope) {
    if (!j.is_object())
        return Fail(pointer,
                    "expected {\"path\", \"component\", \"field\", \"value\"}, got " + ReadContext::Describe(j));
    for (const auto& [key, value] : j.items())
        if (!IsOneOf(key, {"path", "component", "field", "value"}))
            return Fail(Join(pointer, key),
                        "unknown key \"" + key + "\" (an override has path, component, field, value)");
    auto path = j.find("path");
    auto field = j.find("field");
    auto value = j.find("value");
    if (path != j.end() && !path->is_string())
        return Fail(Join(pointer, "path"), "expected a path, got " + ReadContext::Describe(*path));
    if (field == j.end() || !field->is_string()) return Fail(pointer, "an override needs \"field\": a field name");
    if (value == j.end()) return Fail(pointer, "an override needs \"value\"");
    const std::string targetPath = path == j.end() ? "" : path->get<std::string>();
    const int target = data_->FindNode(instanceRoot, targetPath);
    if (target < 0)
        return Fail(Join(pointer, "path"),
                    "dangling reference: no object at \"" + targetPath + "\" in the nested template");
    const std::string& fieldName = field->get_ref<const std::string&>();
    const std::string valueAt = Join(pointer, "value");
    auto component = j.find("component");
    // Without "component" the override sets a property of the object itself, which is applied at
    // once and needs no later check.
    if (component == j.end()) {
        NodeDesc& node = data_->nodes[static_cast<size_t>(target)];
        if (fieldName == "active") {
            if (!value->is_boolean())
                return Fail(valueAt, "expected true or false, got " + ReadContext::Describe(*value));
            node.active = value->get<bool>();
        } else if (fieldName == "tag") {
            if (!value->is_string()) return Fail(valueAt, "expected a string, got " + ReadContext::Describe(*value));
            node.tag = value->get<std::string>();
        } else if (fieldName == "layer") {
            return ReadLayer(*value, valueAt, node.layer);
        } else {
            return Fail(Join(pointer, "field"),
                        "an object override sets active, tag or layer; name a \"component\" for \"" + fieldName + "\"");
        }
        return true;
    }
    if (!component->is_string())
        return Fail(Join(pointer, "component"),
                    "expected a component type name, got " + ReadContext::Describe(*component));
    auto& components = data_->nodes[static_cast<size_t>(target)].components;
    // Picks the first component whose type name matches exactly, so a second one of the same type
    // is out of an override's reach.
    auto desc = std::find_if(components.begin(), components.end(), [&](const ComponentDesc& c) {
        return c.type->name == component->get_ref<const std::string&>();
    });
    if (desc == components.end())
        return Fail(Join(pointer, "component"),
                    "the object at \"" + targetPath + "\" has no " + component->get<std::string>() + " component");
    if (fieldName == "enabled") {
        if (!value->is_boolean()) return Fail(valueAt, "expected true or false, got " + ReadContext::Describe(*value));
        desc->enabled = value->get<bool>();
        return true;
    }
    const FieldInfo* info = desc->type->FindField(fieldName);
    if (!info)
        return Fail(Join(pointer, "field"),
                    "unknown field: " + desc->type->name + " has no field \"" + fieldName + "\"");
    auto existing =
        std::find_if(desc->fields.begin(), desc->fields.end(), [&](const FieldSetting& s) { return s.field == info; });
    if (!ShallowEnough(*value, valueAt)) return false;
    FieldSetting setting{info, std::make_shared<const json>(*value), scope,
                         std::make_shared<const std::string>(valueAt)};
    // Worked out before push_back, which may invalidate `existing`. When the field is not set yet,
    // `existing` is the end and the slot equals the current size, the index the new setting will
    // take: 2 for a component with two settings. An override of a field already set replaces it in
    // place, so a field keeps a single setting here.
    size_t slot = static_cast<size_t>(existing - desc->fields.begin());
    if (existing != desc->fields.end()) *existing = std::move(setting);
    else desc->fields.push_back(std::move(setting));
    // An override is written in this template, so its value is checked here even when it replaces
    // one the nested template had checked.
    pending_.push_back({target, static_cast<size_t>(desc - components.begin()), slot});
    return true;
}

// Runs once the tree is complete, so a reference to a child or a later sibling can be found. The
// context is moved to each value's recorded place and scope before the read, so messages point at
// where the value was written and paths start from the right root.
bool TemplateCompiler::CheckFields() {
    CheckResolver resolver(store_, data_.get());
    ReadContext ctx(registry_, resolver, file_);
    ctx.checkOnly = true;
    for (const Pending& p : pending_) {
        const ComponentDesc& c = data_->nodes[static_cast<size_t>(p.node)].components[p.component];
        const FieldSetting& s = c.fields[p.field];
        ctx.SetBase(*s.pointer);
        ctx.scope = s.scope;
        // The value is read into the type's scratch component, only to see whether it can be; the
        // template keeps the JSON. If the resolver recorded a nested failure, that one is reported
        // instead of the context's own error.
        if (!s.field->read(*s.value, c.type->target(c.type->Scratch()), ctx))
            return resolver.nestedFailure().empty() ? Fail({ctx.Error(), true})
                                                    : Fail({resolver.nestedFailure(), true});
    }
    return true;
}

}  // namespace engine
