#pragma once
// Lettering: short words drawn into pictures ("24H", "VIP", "NEW"), with stb_truetype over the
// system's DejaVu Sans Bold. Only pictures carry lettering; the game's own texts are drawn by the
// back end at run time.

#include "platform/engine/Result.h"
#include "tools/artmaker/Color.h"

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Image;
namespace hr {
class Files;
}

class Lettering {
public:
    static constexpr std::string_view kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    [[nodiscard]] static hr::Result<Lettering> Open(const hr::Files &files,
                                                    const std::string &fontPath = std::string(kDefaultFont));
    ~Lettering();
    Lettering(Lettering &&) noexcept;
    Lettering &operator=(Lettering &&) noexcept;

    // Draws `text` (ASCII) with its box centred on `centre`, letters `height` pixels tall (cap
    // height), with an outline of `outline` pixels in `outlineColor` when above 0.
    void Draw(Image &image, std::string_view text, glm::vec2 centre, float height, Color color, float outline = 0,
              Color outlineColor = Color{0, 0, 0, 1}) const;

private:
    struct Font;
    explicit Lettering(std::unique_ptr<Font> font);
    std::unique_ptr<Font> font_;
};
