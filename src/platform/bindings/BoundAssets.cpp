/*
 * Remembers which named asset was given to which field of a component. Entries are keyed by
 * component address and field name, and hold the asset weakly, so a note here doesn't keep an
 * asset loaded. Get answers only while both the component and the asset are alive; stale entries
 * stay until Put triggers a sweep.
 */
#include "platform/bindings/BoundAssets.h"

#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace engine {

BoundAssets& BoundAssets::Of(const Component& component) { return component.world().engine().GetSystem<BoundAssets>(); }

void BoundAssets::Put(const Component& component, std::string_view field, const std::string& name,
                      std::shared_ptr<const void> asset) {
    Key key{&component, std::string(field)};
    // Assigning no asset forgets the field.
    if (!asset) {
        entries_.erase(key);
        return;
    }
    entries_[std::move(key)] = Entry{component.AliveToken(), name, asset};
    if (entries_.size() >= sweepAt_) DropDead();
}

std::pair<std::string, std::shared_ptr<const void>> BoundAssets::Get(const Component& component,
                                                                     std::string_view field) const {
    auto it = entries_.find(Key{&component, std::string(field)});
    // Another component may live where a destroyed one did: the token tells them apart.
    if (it == entries_.end() || it->second.alive != component.AliveToken() || !*it->second.alive) return {};
    auto asset = it->second.asset.lock();
    return asset ? std::pair{it->second.name, asset} : std::pair<std::string, std::shared_ptr<const void>>{};
}

void BoundAssets::DropDead() {
    std::erase_if(entries_, [](const auto& e) { return !*e.second.alive || e.second.asset.expired(); });
    // Doubling spreads the cost of sweeps over many insertions: 100 survivors put the next at 200
    // entries, 10 survivors at 64.
    sweepAt_ = std::max<size_t>(64, entries_.size() * 2);
}

}  // namespace engine
