#pragma once
// The look of a ball model (a copy of the ball template) for a colour index: the texture of its
// 3-D ball or, in flat-sprite mode, one of its flat sprites. The same-colour rule of the player's
// ball compares exactly these looks, so every ball is coloured through here.
//
// A model's child 0 is the 3-D ball: the first material of its renderer carries the texture in
// "_MainTex"; with level-of-detail on, the renderers at positions 1 to 3 of those found in child 0
// and its descendants (the lower levels) carry it too. The child "BallSprite" is the flat look.

#include <glm/vec4.hpp>
#include <memory>

namespace hr {
class Node;
class Sprite;
class Texture;
} // namespace hr

enum class BallSpriteSet { F, L }; // sprBallF: static and trap balls; sprBallL: moving balls

class BallLook {
public:
    BallLook() = delete;

    // The position of `color` in GSetting::ListColor; -1 when it is not a run colour.
    [[nodiscard]] static int ColorIndex(glm::vec4 color);
    // A road ball's look for colour index `index`: the flat sprite when the remote flag
    // ActiveBall3DFake is on, else the texture.
    static void Apply(hr::Node &model, int index, BallSpriteSet set);
    // Shows the 3-D ball with `texture` (the player's ball always shows it).
    static void ShowTexture(hr::Node &model, std::shared_ptr<hr::Texture> texture);
    // The texture shown by the 3-D ball; null when it has none.
    [[nodiscard]] static const hr::Texture *TextureOf(const hr::Node &model);
    // The sprite of "BallSprite"; null when it has none.
    [[nodiscard]] static const hr::Sprite *SpriteOf(const hr::Node &model);
};
