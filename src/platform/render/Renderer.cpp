/*
 * Manages material slots with copy on first access. Shared getters return what a slot holds, while
 * InstanceOf swaps in a copy and flags it. After that swap the shared getters return the instance
 * too, since both use the same slot.
 */
#include "platform/render/Renderer.h"

namespace engine {

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return slots_.empty() ? nullptr : slots_.front().material;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (slots_.empty()) slots_.emplace_back();
    slots_.front() = Slot{std::move(material), false};
}

std::vector<std::shared_ptr<Material>> Renderer::sharedMaterials() const {
    std::vector<std::shared_ptr<Material>> out;
    out.reserve(slots_.size());
    for (const Slot& s : slots_) out.push_back(s.material);
    return out;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    slots_.clear();
    // A null entry still makes a slot, so positions and materialCount match the given list.
    for (auto& m : materials) slots_.push_back(Slot{std::move(m), false});
}

std::shared_ptr<Material> Renderer::InstanceOf(Slot& slot) {
    if (slot.material && !slot.ownInstance) {
        slot.material = Material::Instantiate(*slot.material);
        slot.ownInstance = true;
    }
    return slot.material;
}

std::shared_ptr<Material> Renderer::material() { return slots_.empty() ? nullptr : InstanceOf(slots_.front()); }

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    std::vector<std::shared_ptr<Material>> out;
    out.reserve(slots_.size());
    // The reference matters: InstanceOf writes the copy and its flag back into the slot.
    for (Slot& s : slots_) out.push_back(InstanceOf(s));
    return out;
}

}  // namespace engine
