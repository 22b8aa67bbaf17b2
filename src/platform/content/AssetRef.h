#pragma once
#include <memory>
#include <string>

namespace engine {

// A loaded data asset (a registered record read from its own file) and the name it was loaded
// by. Assets are shared and read-only: every holder sees the one copy Resources keeps.
template <class T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::string name, std::shared_ptr<const T> asset) : name_(std::move(name)), asset_(std::move(asset)) {}

    const T* get() const { return asset_.get(); }
    const T* operator->() const { return asset_.get(); }
    const T& operator*() const { return *asset_; }
    explicit operator bool() const { return asset_ != nullptr; }
    const std::string& name() const { return name_; }
    const std::shared_ptr<const T>& shared() const { return asset_; }

private:
    std::string name_;
    std::shared_ptr<const T> asset_;
};

}  // namespace engine
