#pragma once
#include <memory>
#include <string>

namespace engine {

struct TemplateData;

// A template by resource name. A field of this type holds only the name (templates may name each
// other, or themselves, without loading forever); Resources::Load fills in the parsed template.
class Prefab {
public:
    Prefab() = default;
    explicit Prefab(std::string name, std::shared_ptr<const TemplateData> data = nullptr)
        : name_(std::move(name)), data_(std::move(data)) {}

    const std::string& name() const { return name_; }
    bool IsSet() const { return !name_.empty(); }
    explicit operator bool() const { return IsSet(); }
    const std::shared_ptr<const TemplateData>& data() const { return data_; }  // null until loaded

    bool operator==(const Prefab& other) const { return name_ == other.name_; }

private:
    std::string name_;
    std::shared_ptr<const TemplateData> data_;
};

}  // namespace engine
