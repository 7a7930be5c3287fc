/*
 * Builds a material from JSON and keeps its texture slots and colours in two vectors searched by
 * name. FromJson fills a local Material through the same setters that callers use, so a failed
 * read returns an error and no half-filled material. A setter adds an entry the first time a name
 * is used and overwrites it afterwards, which keeps names unique and in first-set order. Getters
 * add nothing and answer with a default for an unknown name.
 */
#include "platform/render/Material.h"

#include "platform/engine/JsonShapes.h"
#include "platform/render/Texture.h"
#include "platform/services/Files.h"

namespace hr {

Material::Material(std::string shader) : shader_(std::move(shader)) { SetColor(kColor, glm::vec4(1.0f)); }

Result<Material> Material::FromJson(const Json &document, std::string_view what, const TextureLoader &loadTexture) {
    if (!document.is_object())
        return MakeError("Material: '{}': the file must hold a JSON object", what);
    Material material;
    material.name_ = std::string(Files::LastPathPart(what));

    // The helpers below name only the key in their errors; this adds the material's name in front.
    auto fail = [&](const Error &e) { return MakeError("Material: '{}': {}", what, e.message); };
    auto texturePath = [&](const Json &value, std::string_view key) -> Result<std::string> {
        if (!value.is_string())
            return MakeError("'{}' must be a resource path ({})", key, value.dump());
        return value.get<std::string>();
    };
    auto setTexture = [&](std::string_view slot, const Json &value, std::string_view key) -> Status {
        Result<std::string> path = texturePath(value, key);
        if (!path)
            return path.GetError();
        // An empty path skips the loader and leaves a null texture. The slot exists even so, as it
        // does when loading fails, so HasTexture answers true for it.
        material.SetTexture(slot, path->empty() ? nullptr : loadTexture(*path));
        return {};
    };

    if (auto it = document.find("shader"); it != document.end()) {
        if (!it->is_string() || it->get<std::string>().empty())
            return MakeError("Material: '{}': 'shader' must be a shader name ({})", what, it->dump());
        material.shader_ = it->get<std::string>();
    }
    if (auto it = document.find("mainTexture"); it != document.end())
        if (Status s = setTexture(kMainTex, *it, "mainTexture"); !s)
            return fail(s.GetError());
    // Read after mainTexture, so a "_MainTex" entry here replaces the texture set above.
    if (auto it = document.find("textures"); it != document.end()) {
        if (!it->is_object())
            return MakeError("Material: '{}': 'textures' must map slot names to paths ({})", what, it->dump());
        for (auto slot = it->begin(); slot != it->end(); ++slot)
            if (Status s = setTexture(slot.key(), slot.value(), slot.key()); !s)
                return fail(s.GetError());
    }
    // An offset without any texture still creates the "_MainTex" slot, with a null texture.
    if (auto it = document.find("mainTextureOffset"); it != document.end()) {
        Result<glm::vec2> offset = ReadJsonVec2(*it, "mainTextureOffset");
        if (!offset)
            return fail(offset.GetError());
        material.SetTextureOffset(kMainTex, *offset);
    }
    if (auto it = document.find("mainTextureScale"); it != document.end()) {
        Result<glm::vec2> scale = ReadJsonVec2(*it, "mainTextureScale");
        if (!scale)
            return fail(scale.GetError());
        material.SetTextureScale(kMainTex, *scale);
    }
    for (auto [key, slot] : {std::pair{"color", kColor}, std::pair{"emissionColor", kEmissionColor}}) {
        if (auto it = document.find(key); it != document.end()) {
            Result<glm::vec4> c = ReadJsonColor(*it, key);
            if (!c)
                return fail(c.GetError());
            material.SetColor(slot, *c);
        }
    }
    // Read after the two short keys, so the named entry wins: "color" white with "_Color": [1, 0,
    // 0, 1] here ends up red.
    if (auto it = document.find("colors"); it != document.end()) {
        if (!it->is_object())
            return MakeError("Material: '{}': 'colors' must map colour names to colours ({})", what, it->dump());
        for (auto entry = it->begin(); entry != it->end(); ++entry) {
            Result<glm::vec4> c = ReadJsonColor(entry.value(), entry.key());
            if (!c)
                return fail(c.GetError());
            material.SetColor(entry.key(), *c);
        }
    }
    return material;
}

const Material::TextureSlot *Material::FindSlot(std::string_view slot) const {
    for (const TextureSlot &s : textures_)
        if (s.name == slot)
            return &s;
    return nullptr;
}

// Finds the slot or appends it. The reference holds only until another slot is added, because
// push_back may move the vector; the setters write through it at once.
Material::TextureSlot &Material::Slot(std::string_view slot) {
    for (TextureSlot &s : textures_)
        if (s.name == slot)
            return s;
    // Offset and scale start at (0, 0) and (1, 1), the same values the getters give for a missing
    // slot, so creating a slot does not change what they return.
    textures_.push_back(TextureSlot{std::string(slot), nullptr});
    return textures_.back();
}

// Null means either no slot or a slot without a texture; HasTexture tells the two apart.
std::shared_ptr<Texture> Material::GetTexture(std::string_view slot) const {
    const TextureSlot *s = FindSlot(slot);
    return s ? s->texture : nullptr;
}

void Material::SetTexture(std::string_view slot, std::shared_ptr<Texture> texture) {
    Slot(slot).texture = std::move(texture);
}

glm::vec2 Material::GetTextureOffset(std::string_view slot) const {
    const TextureSlot *s = FindSlot(slot);
    return s ? s->offset : glm::vec2(0.0f);
}

void Material::SetTextureOffset(std::string_view slot, glm::vec2 offset) { Slot(slot).offset = offset; }

glm::vec2 Material::GetTextureScale(std::string_view slot) const {
    const TextureSlot *s = FindSlot(slot);
    return s ? s->scale : glm::vec2(1.0f);
}

void Material::SetTextureScale(std::string_view slot, glm::vec2 scale) { Slot(slot).scale = scale; }

std::vector<std::string> Material::TextureSlotNames() const {
    std::vector<std::string> names;
    for (const TextureSlot &s : textures_)
        names.push_back(s.name);
    return names;
}

// The fallback serves only a missing name; a stored colour is returned even when it is all zero.
glm::vec4 Material::GetColor(std::string_view name, glm::vec4 fallback) const {
    for (const NamedColor &c : colors_)
        if (c.name == name)
            return c.value;
    return fallback;
}

void Material::SetColor(std::string_view name, glm::vec4 color) {
    for (NamedColor &c : colors_)
        if (c.name == name) {
            c.value = color;
            return;
        }
    colors_.push_back(NamedColor{std::string(name), color});
}

bool Material::HasColor(std::string_view name) const {
    for (const NamedColor &c : colors_)
        if (c.name == name)
            return true;
    return false;
}

} // namespace hr
