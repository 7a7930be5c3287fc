#pragma once
// ArtWriter: puts what the art tool draws into the packed assets folder, under the resource paths
// the game loads them by: "Textures/Ball/ball_0_0" becomes <assets>/Textures/Ball/ball_0_0.png.
// Images are PNG (hr::Texture::EncodePng), materials the render data's material JSON, atlases its atlas
// JSON beside the atlas picture. Every file goes through hr::Files (aside, then renamed).

#include "platform/engine/Result.h"
#include "platform/services/Files.h"
#include "platform/services/Json.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <string>
#include <string_view>

class Image;

struct MaterialDef {
    std::string shader = "Standard";
    std::string mainTexture{}; // resource path; empty: none
    glm::vec2 mainTextureScale{1.0f};
    glm::vec4 color{1.0f};
    glm::vec4 emissionColor{0, 0, 0, 1};
    std::map<std::string, std::string> textures{}; // slot name -> resource path
};

class ArtWriter {
public:
    explicit ArtWriter(std::string assetsFolder);

    // Each returns the first failure; later writes are still tried by the caller.
    [[nodiscard]] hr::Status WriteImage(std::string_view resourcePath, const Image &image);
    [[nodiscard]] hr::Status WriteMaterial(std::string_view resourcePath, const MaterialDef &material);
    [[nodiscard]] hr::Status WriteJson(std::string_view resourcePath, const hr::OrderedJson &document);
    // Any other file: <assets>/<resourcePath><ending>.
    [[nodiscard]] hr::Status WriteBytes(std::string_view resourcePath, std::string_view ending, std::string_view bytes);

    int FilesWritten() const { return filesWritten_; }
    const hr::Files &files() const { return files_; }

private:
    hr::Files files_;
    int filesWritten_ = 0;
};
