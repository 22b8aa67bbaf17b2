/*
 * Reads and writes an object's fields through the functions registered for its type. ReadFields
 * works on parsed JSON and reports errors, while the text path reads straight from the characters
 * and answers false for whatever it does not handle.
 */
#include "platform/content/TypeInfo.h"

#include <algorithm>
#include <cstdint>

#include "platform/content/JsonCursor.h"
#include "platform/content/ReadContext.h"
#include "platform/core/Component.h"

namespace engine {

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

// Fields without a key keep their value. Reading stops at the first failure, with earlier fields
// already written.
bool TypeInfo::ReadFields(const nlohmann::json& object, void* owner, ReadContext& ctx,
                          std::initializer_list<std::string_view> reserved) const {
    for (const auto& [key, value] : object.items()) {
        if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
        PathStep step(ctx, key);
        if (!step.ok()) return false;
        const FieldInfo* field = FindField(key);
        if (!field) return ctx.Fail("unknown field: " + name + " has no field \"" + key + "\"");
        if (!field->read(value, owner, ctx)) return false;
    }
    return true;
}

bool TypeInfo::ReadsText() const {
    return std::all_of(fields.begin(), fields.end(), [](const FieldInfo& f) { return static_cast<bool>(f.readText); });
}

// False may come after some fields were written, so `owner` can be partly filled.
bool TypeInfo::ReadFieldsText(JsonCursor& in, void* owner, ReadContext& ctx, bool typed) const {
    // A key given twice is left to ReadFields, which sees only its last value.
    uint64_t seen = 0;
    // `seen` has one bit per field, so a type with 64 or more is left to ReadFields.
    if (fields.size() >= 64 || !in.Open('{')) return false;
    if (in.Close('}')) return !typed;
    bool typeSeen = false;
    std::string key;
    for (bool more = true; more;) {
        if (!in.Key(key)) return false;
        if (typed && key == "type") {
            std::string declared;
            if (typeSeen || !in.String(declared) || declared != name) return false;
            typeSeen = true;
        } else {
            const FieldInfo* field = FindField(key);
            if (!field || !field->readText) return false;
            // The bit comes from the field's position in `fields`: the third field gives 1 << 2,
            // or 4.
            const uint64_t bit = uint64_t{1} << (field - fields.data());
            if ((seen & bit) != 0 || !field->readText(in, owner, ctx)) return false;
            seen |= bit;
        }
        if (!in.Next('}', more)) return false;
    }
    return typeSeen || !typed;
}

bool TypeInfo::ReadAssetText(std::string_view text, void* owner, ReadContext& ctx) const {
    // Nested no deeper than ReadFields follows, which stops a deeper file with an error.
    JsonCursor in(text, static_cast<int>(ReadContext::kMaxDepth));
    // The text must be a single object; anything but space after it gives false.
    return in.SkipSpace() && ReadFieldsText(in, owner, ctx, /*typed=*/true) && in.SkipSpace() && in.AtEnd();
}

nlohmann::json TypeInfo::WriteFields(const void* owner, WriteContext& ctx) const {
    // Starts as an object, so a type without fields gives {} rather than null.
    nlohmann::json out = nlohmann::json::object();
    for (const auto& f : fields) out[f.name] = f.write(owner, ctx);
    return out;
}

// Created on first use and then reused, so it still holds values from earlier reads.
Component& TypeInfo::Scratch() const {
    if (!scratch_) scratch_ = create();
    return *scratch_;
}

}  // namespace engine
