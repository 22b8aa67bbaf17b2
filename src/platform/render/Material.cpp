/*
 * Stores texture settings per property name in a map and makes renamed copies of whole materials.
 * Getters look the name up through Find and answer defaults for an unknown one without adding it;
 * setters go through Slot, which adds a default slot first. So setting just an offset leaves the
 * texture name empty and the scale at one.
 */
#include "platform/render/Material.h"

namespace engine {

const Material::TextureSlot* Material::Find(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : &it->second;
}

Material::TextureSlot& Material::Slot(std::string_view property) {
    auto it = textures_.find(property);
    // The string key is built only on insertion, since std::less<> lets find compare the view
    // directly.
    if (it == textures_.end()) it = textures_.emplace(std::string(property), TextureSlot{}).first;
    return it->second;
}

std::string Material::GetTexture(std::string_view property) const {
    const TextureSlot* slot = Find(property);
    return slot ? slot->texture : std::string();
}

void Material::SetTexture(std::string_view property, std::string textureName) {
    Slot(property).texture = std::move(textureName);
}

Vec2 Material::GetTextureOffset(std::string_view property) const {
    const TextureSlot* slot = Find(property);
    return slot ? slot->offset : Vec2::zero();
}

void Material::SetTextureOffset(std::string_view property, Vec2 offset) { Slot(property).offset = offset; }

Vec2 Material::GetTextureScale(std::string_view property) const {
    const TextureSlot* slot = Find(property);
    return slot ? slot->scale : Vec2::one();
}

void Material::SetTextureScale(std::string_view property, Vec2 scale) { Slot(property).scale = scale; }

std::shared_ptr<Material> Material::Instantiate(const Material& source) {
    auto copy = std::make_shared<Material>(source);
    copy->name = source.name + " (Instance)";
    return copy;
}

}  // namespace engine
