#pragma once
// The GLSL 3.30 sources of the desktop renderer's three programs.
//
// surface: meshes, sprites, 3-D text, trails and canvases. The colour is texture x material
//   colour x vertex colour; lit surfaces take one soft light from above; emission is added; fog
//   blends towards its colour by distance (Fog::Visibility's rules). uAlphaTexture reads a glyph
//   page's coverage as alpha; uGate takes alpha from the texture alone (a gate's colour has alpha
//   0 by design), faded out within a few units of the camera; uFogFade fades additive surfaces
//   to black rather than to the fog colour.
// sky: the six faces, drawn at infinity behind everything, unlit and without fog.
// points: particles as camera-facing squares of their size in world units (normal.x).

namespace hr::glsl {

inline constexpr const char *kSurfaceVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
uniform mat4 uNormalMatrix;
uniform vec4 uUvTransform; // scale (xy), offset (zw)
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out float vDistance;
void main() {
    vec4 view = uView * uModel * vec4(aPosition, 1.0);
    gl_Position = uProjection * view;
    vNormal = mat3(uNormalMatrix) * aNormal;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor;
    vDistance = length(view.xyz);
}
)";

inline constexpr const char *kFog = R"(
uniform int uFogMode;     // 0 off, 1 linear, 2 exponential, 3 exponential squared
uniform vec4 uFogColor;
uniform vec3 uFogParams;  // start, end, density
float FogVisibility(float d) {
    if (uFogMode == 1) {
        if (uFogParams.y <= uFogParams.x) return d < uFogParams.x ? 1.0 : 0.0;
        return clamp((uFogParams.y - d) / (uFogParams.y - uFogParams.x), 0.0, 1.0);
    }
    if (uFogMode == 2) return clamp(exp(-uFogParams.z * d), 0.0, 1.0);
    if (uFogMode == 3) { float k = uFogParams.z * d; return clamp(exp(-k * k), 0.0, 1.0); }
    return 1.0;
}
)";

inline constexpr const char *kSurfaceFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in float vDistance;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uLit;
uniform int uAlphaTexture;
uniform int uGate;
uniform int uFogFade;
uniform vec3 uLightDirection; // towards the light, world space
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    if (uAlphaTexture == 1) t = vec4(1.0, 1.0, 1.0, t.r);
    vec4 c = t * uColor * vColor;
    // A gate fades out as the camera reaches it, so passing through one never fills the screen.
    if (uGate == 1) c.a = t.a * vColor.a * smoothstep(4.0, 14.0, vDistance);
    if (uLit == 1) {
        float d = max(dot(normalize(vNormal), uLightDirection), 0.0);
        c.rgb *= 0.58 + 0.55 * d;
    }
    c.rgb += uEmission;
    float v = FogVisibility(vDistance);
    if (uFogFade == 1) c.rgb *= v; else c.rgb = mix(uFogColor.rgb, c.rgb, v);
    if (c.a < 0.004) discard;
    fragColor = c;
}
)";

inline constexpr const char *kSkyVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vUv;
void main() {
    vec4 p = uProjection * mat4(mat3(uView)) * vec4(aPosition, 1.0);
    gl_Position = p.xyww; // at the far plane
    vUv = aUv;
}
)";

inline constexpr const char *kSkyFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uTexture, vUv).rgb, 1.0); }
)";

inline constexpr const char *kPointsVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
uniform float uViewportHeight;
uniform int uOrthographic;
out vec4 vColor;
out float vDistance;
void main() {
    vec4 view = uView * uModel * vec4(aPosition, 1.0);
    gl_Position = uProjection * view;
    float depth = uOrthographic == 1 ? 1.0 : max(view.z, 0.01);
    gl_PointSize = clamp(aNormal.x * uProjection[1][1] * uViewportHeight * 0.5 / depth, 1.0, 256.0);
    vColor = aColor;
    vDistance = length(view.xyz);
}
)";

inline constexpr const char *kPointsFragment = R"(
in vec4 vColor;
in float vDistance;
uniform sampler2D uTexture;
uniform int uHasTexture;
uniform vec4 uColor;
uniform int uFogFade;
out vec4 fragColor;
void main() {
    vec2 p = gl_PointCoord;
    vec4 t = texture(uTexture, vec2(p.x, 1.0 - p.y));
    if (uHasTexture == 0) t.a = 1.0 - smoothstep(0.55, 1.0, length(p * 2.0 - 1.0));
    vec4 c = t * uColor * vColor;
    float v = FogVisibility(vDistance);
    if (uFogFade == 1) c.rgb *= v; else c.rgb = mix(uFogColor.rgb, c.rgb, v);
    if (c.a < 0.004) discard;
    fragColor = c;
}
)";

} // namespace hr::glsl
