#pragma once
// The render components a template can name, with the JSON properties each reads. The app and
// test fixtures call RegisterRenderComponents once on the engine's registry, beside the game's
// RegisterGameBehaviours. Resource paths go through Resources (install a cache first).
//
// Properties (every key optional; colours are [r, g, b] or [r, g, b, a]):
//   every renderer      "material": path | "materials": [path, ...], "sortingOrder": int
//   MeshFilter          "mesh": {"shape": "sphere", "radius", "segments", "rings"}
//                               | {"shape": "box", "size": [x, y, z]} | {"shape": "quad", "size": [x, y]}
//   MeshRenderer        (renderer keys only)
//   SpriteRenderer      "sprite": path | {"atlas": path, "name": text}, "color", "flipX", "flipY",
//                       "drawMode": "Simple" | "Sliced", "size": [x, y]
//   TextMesh            "text", "color", "fontSize", "characterSize"
//   TrailRenderer       "time", "startWidth", "endWidth", "minVertexDistance", "emitting",
//                       "colorGradient": gradient
//   ParticleSystem      "duration", "loop", "startLifetime", "startSpeed", "startSize", "startColor",
//                       "maxParticles", "playOnAwake", "rateOverTime", "emission" (on/off),
//                       "bursts": [{"time", "count"}], "colorOverLifetime": gradient,
//                       "randomSeed": int (a fixed seed instead of the engine's)
//   Camera              "fieldOfView", "nearClipPlane", "farClipPlane", "orthographic",
//                       "orthographicSize", "depth", "backgroundColor",
//                       "clearFlags": "Skybox" | "SolidColor" | "Depth" | "Nothing"
//   Skybox              "material": path
//   RenderSettings      "skybox": path, "fog": {"enabled", "color", "startDistance", "endDistance",
//                       "density", "mode": "Linear" | "Exponential" | "ExponentialSquared"}
//   LODGroup            "size", "levels": [{"height": 0..1, "renderers": [child path, ...]}]
//   Animator            "controller": path, "speed"
// A gradient is {"colorKeys": [{"color", "time"}], "alphaKeys": [{"alpha", "time"}]}.

namespace hr {

class BehaviourRegistry;

void RegisterRenderComponents(BehaviourRegistry &registry);

} // namespace hr
