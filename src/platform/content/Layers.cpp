/*
 * Keeps the process-wide table of 32 layer names and the list of layer pairs that ignore each
 * other. Apply fills both from parsed settings, names first and pairs second, so that a pair can
 * use a name defined in the same file. Lookups and masks search the same table that Define writes,
 * so their results change as layers are added. ResetToDefaults puts both back to their starting
 * state.
 */
#include "platform/content/Layers.h"

#include "platform/content/ReadContext.h"

namespace engine {

namespace {
// Slots not set here, such as 3, 6 and 7, hold empty strings; an empty name is what marks a layer
// as free for Define.
std::array<std::string, Layers::kCount> Defaults() {
    std::array<std::string, Layers::kCount> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    names[8] = "RagdollCharacter";
    names[9] = "Obstacle";
    return names;
}
}  // namespace

std::array<std::string, Layers::kCount>& Layers::Names() {
    // A function-local static is built on first use, so the table is ready even if called during
    // another file's static initialisation.
    static std::array<std::string, kCount> names = Defaults();
    return names;
}

int Layers::NameToLayer(std::string_view name) {
    // Without this test an empty name would match the first free slot, layer 3 by default.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kCount; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return "";
    return Names()[static_cast<size_t>(layer)];
}

int Layers::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    // Each known name sets the bit of its index: {"Water", "UI"} gives 1<<4 | 1<<5 = 48.
    for (auto name : names)
        if (int layer = NameToLayer(name); layer >= 0) mask |= 1 << layer;
    return mask;
}

bool Layers::Define(int layer, std::string name, std::string& why) {
    if (layer < 0 || layer >= kCount) {
        why = "layer " + std::to_string(layer) + " is outside 0..31";
        return false;
    }
    if (name.empty()) {
        why = "a layer name may not be empty";
        return false;
    }
    auto& slot = Names()[static_cast<size_t>(layer)];
    const int existing = NameToLayer(name);
    // Defining a layer again under its own name succeeds, so the same settings can be applied
    // twice. This must come before the checks below, which would report the name or the slot as
    // taken.
    if (existing == layer) return true;
    if (existing >= 0) {
        why = "the name \"" + name + "\" is already layer " + std::to_string(existing);
        return false;
    }
    if (!slot.empty()) {
        why = "layer " + std::to_string(layer) + " is already \"" + slot + "\"";
        return false;
    }
    slot = std::move(name);
    return true;
}

bool Layers::Apply(const nlohmann::json& settings, std::string_view file, std::vector<std::string>& errors) {
    // "layers" is required even in a file that only lists collision pairs.
    auto layers = settings.is_object() ? settings.find("layers") : settings.end();
    if (!settings.is_object() || layers == settings.end() || !layers->is_object()) {
        errors.push_back(ReadContext::Format(file, "", "expected {\"layers\": {\"Name\": index, ...}}"));
        return false;
    }
    std::string error;
    if (!ApplyLayers(*layers, file, error)) {
        errors.push_back(error);
        return false;
    }
    // Counted from here because `errors` may already hold lines from earlier files, which must not
    // make this call fail.
    const size_t before = errors.size();
    if (auto pairs = settings.find("ignoreCollisions"); pairs != settings.end()) ApplyIgnored(*pairs, file, errors);
    return errors.size() == before;
}

// Entries before a bad one stay defined; nothing is rolled back.
bool Layers::ApplyLayers(const nlohmann::json& layers, std::string_view file, std::string& error) {
    for (const auto& [name, index] : layers.items()) {
        const std::string pointer = "/layers/" + ReadContext::EscapeToken(name);
        if (!index.is_number_integer()) {
            error = ReadContext::Format(file, pointer, "expected a layer index, got " + ReadContext::Describe(index));
            return false;
        }
        std::string why;
        const int64_t value = index.get<int64_t>();
        // The range is checked at 64 bits before narrowing: 4294967306 cast to int would typically
        // become 10 and name the wrong layer. An out-of-range index is passed as -1 so that Define
        // refuses it, and the message below replaces one that would speak of layer -1.
        if (!Define(value < 0 || value >= kCount ? -1 : static_cast<int>(value), name, why)) {
            error =
                ReadContext::Format(file, pointer, value < 0 || value >= kCount ? "the index is outside 0..31" : why);
            return false;
        }
    }
    return true;
}

void Layers::ApplyIgnored(const nlohmann::json& pairs, std::string_view file, std::vector<std::string>& errors) {
    if (!pairs.is_array()) {
        errors.push_back(ReadContext::Format(
            file, "/ignoreCollisions", "expected a list of layer name pairs, got " + ReadContext::Describe(pairs)));
        return;
    }
    for (size_t i = 0; i < pairs.size(); ++i) {
        const std::string pointer = "/ignoreCollisions/" + std::to_string(i);
        std::string error;
        if (!ReadPair(pairs[i], error)) errors.push_back(ReadContext::Format(file, pointer, error));
    }
}

// A name is checked before anything is recorded, so a half-valid pair adds nothing.
bool Layers::ReadPair(const nlohmann::json& entry, std::string& error) {
    if (!entry.is_array() || entry.size() != 2) {
        error = "expected a pair of layer names like [\"A\", \"B\"], got " + ReadContext::Describe(entry);
        return false;
    }
    std::array<int, 2> sides{};
    for (size_t side = 0; side < 2; ++side) {
        const auto& name = entry[side];
        if (!name.is_string()) {
            error = "expected a layer name, got " + ReadContext::Describe(name);
            return false;
        }
        const std::string text = name.get<std::string>();
        // kCount stands for "*": 32 is neither a valid index (0..31) nor the -1 of an unknown
        // name, so the check below still catches bad names.
        sides[side] = text == "*" ? kCount : NameToLayer(text);
        if (sides[side] < 0) {
            error = "no layer is named \"" + text + "\"";
            return false;
        }
    }
    auto& ignored = Ignored();
    // Spreads each "*" over all layers. With "Pickup" as layer 10, ["Pickup", "*"] adds the 32
    // pairs (10, 0) to (10, 31), including (10, 10), and ["*", "*"] adds 1024. Pairs keep the
    // order they were written in, and repeats are not removed.
    for (int a = 0; a < kCount; ++a) {
        if (sides[0] != kCount && sides[0] != a) continue;
        for (int b = 0; b < kCount; ++b)
            if (sides[1] == kCount || sides[1] == b) ignored.emplace_back(a, b);
    }
    return true;
}

const std::vector<std::pair<int, int>>& Layers::IgnoredCollisions() { return Ignored(); }

std::vector<std::pair<int, int>>& Layers::Ignored() {
    static std::vector<std::pair<int, int>> pairs;
    return pairs;
}

void Layers::ResetToDefaults() {
    Names() = Defaults();
    // The pairs hold indexes, not names, so they would outlive the layers they were written for if
    // only the names were reset.
    Ignored().clear();
}

}  // namespace engine
