#pragma once
// The renderer's GLSL ES 3.00 programs. They keep to what WebGL 2 and every phone's GLES 3 run:
// no extensions, uniform arrays of fixed size, loops with constant bounds.

namespace engine::render::shaders {

inline constexpr int kMaxPointLights = 8;
// The lit program comes in one variant per number of point lights it adds up (an object gets
// the smallest that holds its lights): a loop whose bound is known when the shader compiles
// costs only what it does, where one that breaks early still costs a software rasteriser all
// eight turns.
inline constexpr int kPointLightVariants[] = {0, 2, 4, 8};

// Lit surfaces: ambient, one directional moonlight, up to eight point lights, emission, then
// exponential fog by the distance from the camera. Compiled with and without a texture
// ("#define TEXTURED" first): a software rasteriser pays for a texture read even on the side
// of a branch that is not taken; and with "#define POINT_LIGHTS n" for each light variant. The
// textured variant also draws the surface patterns (wood, canvas, gravel, painted metal) on the
// coordinates the mesh cache gives a mesh that has none: worked out once at upload, as a
// software rasteriser shades the vertices on one thread and every instruction there shows.
//
// The light is summed per vertex and the fragment only multiplies it in. A browser drawing in
// software (and a phone's GPU at full resolution) spends most of a frame on fragments: the
// per-pixel sum of eight lamps took a carnival frame from 38 to 13 frames a second there. The
// generated meshes are fine enough for it (the ground comes in cells of two metres, the lamps
// reach six), so the lamps' pools look the same; only a lamp right against a large flat face
// would lose its highlight. Fog varies slowly enough to be worked out per vertex too.

inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform float uFogDensity;
uniform vec3 uAmbient;
uniform vec3 uMoonDirection;  // towards the moon
uniform vec3 uMoonColor;
#if POINT_LIGHTS > 0
uniform vec4 uPointPosition[POINT_LIGHTS];  // xyz, range; unused ones have no colour
uniform vec3 uPointColor[POINT_LIGHTS];
#endif
#ifdef TEXTURED
// The mesh's coordinates scaled and moved: (1, -1, 0, 1) for a picture's, which run down from
// its top; a pattern's repeats per metre for the faces' own (see MeshCache).
uniform vec4 uUvTransform;
#endif
uniform vec4 uColor;
// The light times the colours, worked out per vertex: the fragment has the fewest inputs to
// interpolate and only the texel to multiply in.
out vec4 vShade;
out vec2 vUv;
out float vFog;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  // Faces are culled from behind (a mirroring transform turns the winding with it), so the
  // normal as it stands is the side seen.
  vec3 n = normalize(uNormalMatrix * aNormal);
  vec3 light = uAmbient + uMoonColor * max(dot(n, uMoonDirection), 0.0);
#if POINT_LIGHTS > 0
  for (int i = 0; i < POINT_LIGHTS; ++i) {
    vec3 toLight = uPointPosition[i].xyz - world.xyz;
    float range = uPointPosition[i].w;
    float d2 = dot(toLight, toLight);
    float x = clamp(1.0 - d2 / (range * range), 0.0, 1.0);
    float lambert = max(dot(n, toLight * inversesqrt(max(d2, 1e-6))), 0.0);
    light += uPointColor[i] * lambert * x * x;
  }
#endif
  vec4 surface = uColor * aColor;
  vShade = vec4(surface.rgb * light, surface.a);
#ifdef TEXTURED
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#else
  vUv = vec2(0.0);
#endif
  vFog = exp(-uFogDensity * distance(world.xyz, uCameraPosition));
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
precision highp float;
in vec4 vShade;
in vec2 vUv;
in float vFog;
uniform vec3 uEmission;
#ifdef TEXTURED
uniform sampler2D uTexture;
#endif
uniform vec3 uFogColor;
uniform vec4 uTint;  // the UI's veil over the world, folded in (alpha 0: none)
out vec4 fragColor;
void main() {
  vec4 base = vShade;
#ifdef TEXTURED
  base *= texture(uTexture, vUv);
#endif
  vec3 color = base.rgb + uEmission;
  // The screen holds no more than white: a glow past it is white under the veil too.
  vec3 shown = clamp(mix(uFogColor, color, vFog), 0.0, 1.0);
  fragColor = vec4(mix(shown, uTint.rgb, uTint.a), base.a);
}
)";

// The night sky behind everything: a gradient from the horizon up, a scatter of faint stars.
inline constexpr const char* kSkyVertex = R"(#version 300 es
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
out vec3 vRay;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vec2 ndc = corner * 2.0 - 1.0;
  // A point on the far plane: its w is the same at every corner, so the ray from the eye to
  // it interpolates exactly across the screen.
  vec4 far = uInverseViewProjection * vec4(ndc, 1.0, 1.0);
  vRay = far.xyz / far.w - uCameraPosition;
  gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec3 vRay;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec4 uTint;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(vRay);
  float up = clamp(dir.y, 0.0, 1.0);
  vec3 color = mix(uSkyHorizon, uSkyTop, sqrt(up));
  // Stars: one cell in a few hundred of a grid on the sky lights up (an integer hash is far
  // cheaper than the usual sine one on a software rasteriser).
  uvec3 cell = uvec3(ivec3(floor(dir * 220.0)) + 1024);
  uint h = cell.x * 73856093u ^ cell.y * 19349663u ^ cell.z * 83492791u;
  h = (h ^ (h >> 13u)) * 1274126177u;
  float star = float((h >> 8u) % 1000u < 3u);
  color += vec3(star * smoothstep(0.05, 0.4, up) * 0.6);
  fragColor = vec4(mix(clamp(color, 0.0, 1.0), uTint.rgb, uTint.a), 1.0);
}
)";

// Screen-space UI and text in the world: coloured quads, sprites, and glyphs from the font's
// distance field; world text also takes the fog of where it stands.
inline constexpr const char* kQuadVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

// One program per kind of quad: a branch on a uniform still costs a software rasteriser the
// texture reads of both sides, and plain rectangles are most of the UI's pixels.
inline constexpr const char* kQuadFragmentPlain = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform vec3 uFogColor;
uniform float uFog;
uniform vec4 uTint;
out vec4 fragColor;
void main() {
  fragColor = vec4(mix(mix(vColor.rgb, uFogColor, uFog), uTint.rgb, uTint.a), vColor.a);
}
)";

inline constexpr const char* kQuadFragmentGlyphs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec3 uFogColor;
uniform float uFog;
uniform vec4 uTint;
out vec4 fragColor;
void main() {
  float d = texture(uTexture, vUv).r;
  float w = max(fwidth(d) * 0.7, 1e-4);
  float coverage = smoothstep(0.5 - w, 0.5 + w, d);
  fragColor = vec4(mix(mix(vColor.rgb, uFogColor, uFog), uTint.rgb, uTint.a), vColor.a * coverage);
}
)";

inline constexpr const char* kQuadFragmentSprite = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec3 uFogColor;
uniform float uFog;
uniform vec4 uTint;
out vec4 fragColor;
void main() {
  vec4 color = vColor * texture(uTexture, vUv);
  fragColor = vec4(mix(mix(color.rgb, uFogColor, uFog), uTint.rgb, uTint.a), color.a);
}
)";

// The 3D pass's picture, drawn at a lower scale, stretched over the screen.
inline constexpr const char* kBlitVertex = R"(#version 300 es
out vec2 vUv;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kBlitFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv);
}
)";

// Overdraw: every fragment that passes the depth test at the time it is shaded adds one step
// to the red channel (additive blending), so the picture read back counts them per pixel.
inline constexpr const char* kCountFragment = R"(
precision mediump float;
in vec4 vShade;
in vec2 vUv;
in float vFog;
out vec4 fragColor;
void main() {
  fragColor = vec4(1.0 / 255.0, 0.0, 0.0, 1.0);
}
)";

}  // namespace engine::render::shaders
