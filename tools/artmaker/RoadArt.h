#pragma once
// RoadArt: the road surfaces. Textures "Textures/Road/road_0".."road_4" and "road_cg", with the
// materials the run loads ("Materials/Road/Road_0".."Road_4", "Materials/Road/RoadCG"); road k is
// the shop's road k + 1. U runs across the road (0 at its left edge), V along it; a texture is
// square, so the road shows one tile per road width when V keeps the texture's aspect.
// The previews of the shop: "road_<k>" tiles (home atlas) and "road_buy_<k>" pictures.

#include "platform/engine/Result.h"
#include "tools/artmaker/Color.h"
#include "tools/artmaker/Image.h"

class ArtWriter;
class AtlasBuilder;

class RoadArt {
public:
    static constexpr int kRoadCount = 5;
    static constexpr int kCgRoad = kRoadCount; // the plain road of the recording look

    // The surface of road `road` at texture coordinates u, v (0..1, V up).
    static Color Surface(int road, float u, float v);
    static Image Texture(int road, int size = 256);
    // The road running away from the viewer under a sky.
    static Image Preview(int road, int width, int height);

    [[nodiscard]] static hr::Status WriteAll(ArtWriter &writer);
    static void AddTiles(AtlasBuilder &atlas);    // road_0..road_4
    static void AddPictures(AtlasBuilder &atlas); // road_buy_0..road_buy_4
};
