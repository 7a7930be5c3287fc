#pragma once
// EffectArt: the pictures and materials of the run's items and effects, for the templates to
// name. Textures (all white or neutral where the game tints them):
//   "Textures/Effects/particle"  soft round dot        "Textures/Effects/spark"  four-point glint
//   "Textures/Effects/shadow"    soft round shadow     "Textures/Effects/trail"  ribbon fading at its sides
//   "Textures/Items/gate"        gate curtain stripes  "Textures/Items/arrow"    the tutorial's arrow
//   "Textures/Items/gold"        a coin face           "Textures/Items/box"      a mystery box face
//   "Textures/Items/note"        a note                "Textures/SkyBox/black"   black (the recording look's sky)
//   "Textures/Planet/planet_0".."planet_2"  the road's decorative planets
// Materials (shader names as the desktop renderer knows them):
//   "Materials/Ball" (Standard), "Materials/Gate" and "Materials/WhiteGate" (Gate),
//   "Materials/Arrow", "Materials/Shadow", "Materials/Note" (Unlit/Transparent),
//   "Materials/Gold" (Standard: plain glowing gold, for the road's coin), "Materials/Box" (Standard),
//   "Materials/Particle", "Materials/Spark" (Particles/Additive), "Materials/Trail" (Particles/Alpha
//   Blended), "Materials/Planet_0".."Planet_2" (Standard).

#include "platform/engine/Result.h"

class ArtWriter;
class Lettering;

class EffectArt {
public:
    [[nodiscard]] static hr::Status WriteAll(ArtWriter &writer, const Lettering &letters);
};
