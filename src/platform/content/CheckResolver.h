#pragma once
#include <string>

#include "platform/content/FieldResolver.h"

namespace engine {

class ResourceStore;
struct TemplateData;

// Answers references while content is checked: paths against the template's tree (none for a
// data asset), template names against the content folder, assets by loading them. Loaded
// assets are kept in `data` so that builds need not look them up again.
class CheckResolver : public FieldResolver {
public:
    CheckResolver(ResourceStore& store, TemplateData* data) : store_(store), data_(data) {}

    bool FindObject(int scope, std::string_view path, GameObject*& out, std::string& why) override;
    bool FindComponent(int scope, std::string_view path, ComponentMatch matches, Component*& out,
                       std::string& why) override;
    bool FindTemplate(std::string_view name, Prefab& out, std::string& why) override;
    bool FindAsset(std::type_index type, std::string_view name, std::shared_ptr<const void>& out,
                   std::string& why) override;

    // Set when an asset failed inside its own file: that message is the one to report.
    const std::string& nestedFailure() const { return nestedFailure_; }

private:
    ResourceStore& store_;
    TemplateData* data_;
    std::string nestedFailure_;
};

}  // namespace engine
