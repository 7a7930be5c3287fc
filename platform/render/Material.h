#pragma once
// Material: how a renderer shades its surface, as data: the name of a shader kind, named texture
// slots (each with an offset and a scale of its texture coordinates) and named colours. The back
// end maps the shader kind and the slot names onto its own shaders; headless keeps the values.
//
// Slot and colour names follow the usual shader property names: "_MainTex" is the main texture,
// "_Color" the tint, "_EmissionColor" the glow; a six-sided sky uses "_FrontTex", "_BackTex",
// "_LeftTex", "_RightTex", "_UpTex" and "_DownTex".
//
// A material file (Resources "Materials/Road/Road_0" is assets/Materials/Road/Road_0.json):
//     { "shader": "Standard",
//       "mainTexture": "Textures/Road/road_0",          resource path of "_MainTex"
//       "mainTextureOffset": [0, 0.25], "mainTextureScale": [1, 4],
//       "color": [1, 1, 1, 1], "emissionColor": [0, 0, 0],
//       "textures": { "_FrontTex": "Textures/SkyBox/1_front" },
//       "colors": { "_TintColor": [1, 0.5, 0.5, 1] } }
// Every key may be left out. Colours are 0..1, alpha 1 when only three numbers are given.
//
// Materials loaded by Resources are shared by every renderer that uses them; a renderer's
// material() makes its own copy first (Renderer.h), so that changing it touches one object only.

#include "platform/engine/Result.h"
#include "platform/services/Json.h"

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hr {

class Texture;

class Material {
public:
    static constexpr std::string_view kMainTex = "_MainTex";
    static constexpr std::string_view kColor = "_Color";
    static constexpr std::string_view kEmissionColor = "_EmissionColor";

    // Resolves a texture path of the file; null for a texture that does not load.
    using TextureLoader = std::function<std::shared_ptr<Texture>(std::string_view path)>;

    // A material of `shader` with a white "_Color" and no textures.
    explicit Material(std::string shader = "Standard");

    // Reads a material file. `what` names it in errors ("Materials/Road/Road_0"). A texture that
    // does not load leaves its slot empty (the loader logs it); a value of the wrong shape is an
    // error that names the key.
    [[nodiscard]] static Result<Material> FromJson(const Json &document, std::string_view what,
                                                   const TextureLoader &loadTexture);

    const std::string &name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string &shader() const { return shader_; }
    void SetShader(std::string shader) { shader_ = std::move(shader); }

    // --- textures
    std::shared_ptr<Texture> GetTexture(std::string_view slot) const;
    void SetTexture(std::string_view slot, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> mainTexture() const { return GetTexture(kMainTex); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture(kMainTex, std::move(texture)); }
    // Texture-coordinate offset and scale of a slot: uv' = uv * scale + offset. (0, 0) and (1, 1)
    // for a slot never set.
    glm::vec2 GetTextureOffset(std::string_view slot) const;
    void SetTextureOffset(std::string_view slot, glm::vec2 offset);
    glm::vec2 GetTextureScale(std::string_view slot) const;
    void SetTextureScale(std::string_view slot, glm::vec2 scale);
    glm::vec2 mainTextureOffset() const { return GetTextureOffset(kMainTex); }
    void SetMainTextureOffset(glm::vec2 offset) { SetTextureOffset(kMainTex, offset); }
    bool HasTexture(std::string_view slot) const { return FindSlot(slot) != nullptr; }
    // The names of every texture slot, in the order they were first set.
    std::vector<std::string> TextureSlotNames() const;

    // --- colours (r, g, b, a)
    // `fallback` for a colour never set.
    glm::vec4 GetColor(std::string_view name, glm::vec4 fallback = glm::vec4(0.0f)) const;
    void SetColor(std::string_view name, glm::vec4 color);
    bool HasColor(std::string_view name) const;
    glm::vec4 color() const { return GetColor(kColor, glm::vec4(1.0f)); }
    void SetColor(glm::vec4 color) { SetColor(kColor, color); }

private:
    struct TextureSlot {
        std::string name;
        std::shared_ptr<Texture> texture;
        glm::vec2 offset{0.0f};
        glm::vec2 scale{1.0f};
    };
    struct NamedColor {
        std::string name;
        glm::vec4 value;
    };

    const TextureSlot *FindSlot(std::string_view slot) const;
    TextureSlot &Slot(std::string_view slot);

    std::string name_;
    std::string shader_;
    std::vector<TextureSlot> textures_;
    std::vector<NamedColor> colors_;
};

} // namespace hr
