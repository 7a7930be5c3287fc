/*
 * Encodes pictures, materials and JSON documents and funnels the results into WriteBytes, which
 * resolves the path, makes the folder, writes the file and counts it. WriteMaterial gets there
 * through WriteJson. WriteImage encodes first, so a picture that fails to encode leaves the disk
 * untouched.
 */
#include "tools/artmaker/ArtWriter.h"

#include "platform/render/Texture.h"
#include "tools/artmaker/Image.h"

#include <vector>

namespace {

hr::OrderedJson Vec(glm::vec2 v) { return hr::OrderedJson::array({v.x, v.y}); }
hr::OrderedJson Vec(glm::vec4 v) { return hr::OrderedJson::array({v.x, v.y, v.z, v.w}); }

} // namespace

ArtWriter::ArtWriter(std::string assetsFolder) : files_(assetsFolder, assetsFolder) {}

hr::Status ArtWriter::WriteBytes(std::string_view resourcePath, std::string_view ending, std::string_view bytes) {
    const std::string path = files_.AssetPath(std::string(resourcePath) + std::string(ending));
    // The folder is cut from the resolved path because the resource path may itself hold folders.
    // A path with no slash has no folder to make.
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos)
        if (hr::Status made = files_.CreateFolder(path.substr(0, slash)); !made)
            return made;
    if (hr::Status written = files_.WriteAtomic(path, bytes); !written)
        return written;
    // Reached once the write has succeeded, so failures are not counted. Writing the same path
    // twice counts as two.
    ++filesWritten_;
    return {};
}

hr::Status ArtWriter::WriteImage(std::string_view resourcePath, const Image &image) {
    const std::vector<uint8_t> rgba = image.ToRgba8();
    hr::Result<std::string> png = hr::Texture::EncodePng(image.Width(), image.Height(), rgba, resourcePath);
    if (!png)
        return hr::MakeError("ArtWriter::WriteImage: {}", png.ErrorMessage());
    return WriteBytes(resourcePath, ".png", *png);
}

hr::Status ArtWriter::WriteMaterial(std::string_view resourcePath, const MaterialDef &material) {
    hr::OrderedJson doc;
    doc["shader"] = material.shader;
    if (!material.mainTexture.empty()) {
        doc["mainTexture"] = material.mainTexture;
        doc["mainTextureScale"] = Vec(material.mainTextureScale);
    }
    doc["color"] = Vec(material.color);
    doc["emissionColor"] = Vec(material.emissionColor);
    // The map is walked in slot name order, so equal materials give the same text whatever order
    // their slots were filled in.
    if (!material.textures.empty()) {
        hr::OrderedJson slots = hr::OrderedJson::object();
        for (const auto &[slot, path] : material.textures)
            slots[slot] = path;
        doc["textures"] = std::move(slots);
    }
    return WriteJson(resourcePath, doc);
}

hr::Status ArtWriter::WriteJson(std::string_view resourcePath, const hr::OrderedJson &document) {
    return WriteBytes(resourcePath, ".json", hr::DumpJson(document, 2) + "\n");
}
