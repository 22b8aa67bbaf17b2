#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace engine {

// What every drawn component has: material slots and the enabled flag (a disabled renderer is
// not drawn). Shared materials are the assets as given; material() and materials() give this
// renderer its own copies, made on first access, so changing them leaves every other user of
// the asset alone.
class Renderer : public Behaviour {
public:
    int materialCount() const { return static_cast<int>(slots_.size()); }

    // Slot 0 as given (null when there is none); setting it makes one slot if there were none.
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    std::vector<std::shared_ptr<Material>> sharedMaterials() const;
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    // This renderer's own copy of slot 0: the first call copies the shared material into an
    // instance and keeps it in the slot; later calls return the same instance. Null when the
    // slot is empty.
    std::shared_ptr<Material> material();
    // Puts a material in slot 0 as given, like SetSharedMaterial: a later material() copies it.
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
    // Own copies of every slot, made as material() does.
    std::vector<std::shared_ptr<Material>> materials();
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials) { SetSharedMaterials(std::move(materials)); }

private:
    struct Slot {
        std::shared_ptr<Material> material;
        bool ownInstance = false;  // made by this renderer, so safe to change in place
    };
    std::shared_ptr<Material> InstanceOf(Slot& slot);

    std::vector<Slot> slots_;
};

}  // namespace engine
