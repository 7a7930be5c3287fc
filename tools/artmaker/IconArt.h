#pragma once
// IconArt: the interface's drawing vocabulary. Every icon is flat and rounded, drawn the same
// way: a darker copy of the shape just below it (its depth), the body in a soft top-to-bottom
// gradient, and a faint gloss on the upper half. Sizes are the icon's nominal width in pixels;
// positions are centres. Nothing here knows which sprite uses it (UiArt does).

#include "tools/artmaker/Color.h"
#include "tools/artmaker/Image.h"

#include <glm/vec2.hpp>
#include <string_view>

class Lettering;

class IconArt {
public:
    // The house style applied to any shape spanning rows top..bottom.
    static void Body(Image &image, const Image::Sdf &shape, Color base, float top, float bottom, float depth);

    static void Coin(Image &image, glm::vec2 c, float size);
    static void Gem(Image &image, glm::vec2 c, float size, Color base = Color::Hex(0x49D9FF));
    static void Heart(Image &image, glm::vec2 c, float size, Color base = Color::Hex(0xFF4D6D));
    static void Star(Image &image, glm::vec2 c, float size, Color base);
    static void Note(Image &image, glm::vec2 c, float size, Color base);
    static void Padlock(Image &image, glm::vec2 c, float size, bool open, Color base);
    static void Gear(Image &image, glm::vec2 c, float size, Color base);
    static void Bag(Image &image, glm::vec2 c, float size, Color base);
    static void Speaker(Image &image, glm::vec2 c, float size, Color base, bool off);
    static void Phone(Image &image, glm::vec2 c, float size, Color base, bool off);
    static void Gift(Image &image, glm::vec2 c, float size, Color box, Color ribbon);
    static void Chest(Image &image, glm::vec2 c, float size, Color lid, Color treasure);
    static void Crown(Image &image, glm::vec2 c, float size);
    static void Trophy(Image &image, glm::vec2 c, float size);
    static void Check(Image &image, glm::vec2 c, float size);
    static void Disc(Image &image, glm::vec2 c, float size);
    static void Folder(Image &image, glm::vec2 c, float size, bool back);
    static void Play(Image &image, glm::vec2 c, float size, Color base);
    static void Video(Image &image, glm::vec2 c, float size);
    static void Flame(Image &image, glm::vec2 c, float size);
    static void Bell(Image &image, glm::vec2 c, float size, Color base);
    static void Share(Image &image, glm::vec2 c, float size, Color base);
    static void Person(Image &image, glm::vec2 c, float size, Color base);
    static void Infinity(Image &image, glm::vec2 c, float size, Color base);
    // A diagonal strike through an icon, to mark it off.
    static void Strike(Image &image, glm::vec2 c, float size);

    // A rounded panel of `size` with a `corner` radius, in the house style (buttons, frames).
    static Image Panel(glm::ivec2 size, float corner, Color base, bool raised = true);
    // A frame: a rounded outline of `thickness`.
    static Image Frame(glm::ivec2 size, float corner, float thickness, Color color);
    // A word on a rounded tag (label_hot, label_new).
    static Image Tag(const Lettering &letters, std::string_view word, Color base, glm::ivec2 size);
};
