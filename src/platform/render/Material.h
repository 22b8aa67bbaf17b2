#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/math/Color.h"
#include "platform/math/Vec2.h"

namespace engine {

// How a surface looks: a shader name, a colour, and textures by property name ("_MainTex")
// with their offset and scale. A plain value shared through std::shared_ptr; renderers hand
// out an instance copy when a caller asks to change their own look (Renderer::material()).
class Material {
public:
    static constexpr std::string_view kMainTex = "_MainTex";

    Material() = default;
    explicit Material(std::string materialName) : name(std::move(materialName)) {}

    std::string name;
    std::string shader = "Standard";
    Color color = Color::white();

    // Texture resource names by property; "" when none is set.
    std::string GetTexture(std::string_view property) const;
    void SetTexture(std::string_view property, std::string textureName);
    std::string mainTexture() const { return GetTexture(kMainTex); }
    void SetMainTexture(std::string textureName) { SetTexture(kMainTex, std::move(textureName)); }

    // Offsets and scales in texture space; (0, 0) and (1, 1) for a property never set.
    Vec2 GetTextureOffset(std::string_view property) const;
    void SetTextureOffset(std::string_view property, Vec2 offset);
    Vec2 GetTextureScale(std::string_view property) const;
    void SetTextureScale(std::string_view property, Vec2 scale);
    Vec2 mainTextureOffset() const { return GetTextureOffset(kMainTex); }
    void SetMainTextureOffset(Vec2 offset) { SetTextureOffset(kMainTex, offset); }

    // A copy named "<name> (Instance)", for a renderer that wants its own look.
    static std::shared_ptr<Material> Instantiate(const Material& source);

private:
    struct TextureSlot {
        std::string texture;
        Vec2 offset = Vec2::zero();
        Vec2 scale = Vec2::one();
    };
    const TextureSlot* Find(std::string_view property) const;
    TextureSlot& Slot(std::string_view property);

    std::map<std::string, TextureSlot, std::less<>> textures_;
};

}  // namespace engine
