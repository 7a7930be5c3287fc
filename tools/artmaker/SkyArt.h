#pragma once
// SkyArt: the six-faced skies of the themes, "Textures/SkyBox/<theme>_front" ... "_down", and
// the sky material "Materials/SkyBox/Sky" (theme 1's faces, the one a scene starts with).
//
// Faces are drawn from the direction each pixel looks along, so they meet without seams. A face
// is seen from inside the box; its picture's right and top point along:
//     front (+Z): right +X, top +Y        back (-Z): right -X, top +Y
//     left  (-X): right +Z, top +Y        right (+X): right -Z, top +Y
//     up    (+Y): right +X, top -Z        down  (-Y): right +X, top +Z
// (the desktop renderer lays the faces out the same way).

#include "platform/engine/Result.h"
#include "tools/artmaker/Color.h"
#include "tools/artmaker/Image.h"

#include <glm/vec3.hpp>

class ArtWriter;

class SkyArt {
public:
    static constexpr int kThemeCount = 7; // themes 1..7

    // The sky of `theme` along the unit direction `dir`.
    static Color Sky(int theme, glm::vec3 dir);
    // Face 0..5 in the order front, back, left, right, up, down.
    static Image Face(int theme, int face, int size = 512);

    [[nodiscard]] static hr::Status WriteAll(ArtWriter &writer);
};
