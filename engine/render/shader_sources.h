#pragma once
// The renderer's GLSL ES 3.00 programs. They keep to what WebGL 2 and every phone's GLES 3 run:
// no extensions, uniform arrays of fixed size, loops with constant bounds.

namespace engine::render::shaders {

inline constexpr int kMaxPointLights = 8;

// Lit surfaces: ambient, one directional moonlight, up to eight point lights, emission, then
// exponential fog by the distance from the camera.
inline constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = vec2(aUv.x, 1.0 - aUv.y);
  vColor = aColor;
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform bool uTextured;
uniform sampler2D uTexture;
uniform vec3 uAmbient;
uniform vec3 uMoonDirection;  // towards the moon
uniform vec3 uMoonColor;
uniform int uPointCount;
uniform vec4 uPointPosition[8];  // xyz, range
uniform vec3 uPointColor[8];
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
  vec4 base = uColor * vColor;
  if (uTextured) base *= texture(uTexture, vUv);
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 light = uAmbient + uMoonColor * max(dot(n, uMoonDirection), 0.0);
  for (int i = 0; i < 8; ++i) {
    if (i >= uPointCount) break;
    vec3 toLight = uPointPosition[i].xyz - vWorld;
    float range = uPointPosition[i].w;
    float d2 = dot(toLight, toLight);
    float x = clamp(1.0 - d2 / (range * range), 0.0, 1.0);
    float lambert = max(dot(n, toLight * inversesqrt(max(d2, 1e-6))), 0.0);
    light += uPointColor[i] * lambert * x * x;
  }
  vec3 color = base.rgb * light + uEmission;
  float fog = exp(-uFogDensity * distance(vWorld, uCameraPosition));
  fragColor = vec4(mix(uFogColor, color, fog), base.a);
}
)";

// The night sky behind everything: a gradient from the horizon up, a scatter of faint stars.
inline constexpr const char* kSkyVertex = R"(#version 300 es
out vec2 vNdc;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vNdc = corner * 2.0 - 1.0;
  gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
out vec4 fragColor;
void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
  float up = clamp(dir.y, 0.0, 1.0);
  vec3 color = mix(uSkyHorizon, uSkyTop, sqrt(up));
  vec3 cell = floor(dir * 220.0);
  float h = fract(sin(dot(cell, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
  color += vec3(step(0.997, h) * smoothstep(0.05, 0.4, up) * 0.6);
  fragColor = vec4(color, 1.0);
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

inline constexpr const char* kQuadFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform bool uDistanceField;
uniform vec3 uFogColor;
uniform float uFog;
out vec4 fragColor;
void main() {
  vec4 color = vColor;
  if (uDistanceField) {
    float d = texture(uTexture, vUv).r;
    float w = max(fwidth(d) * 0.7, 1e-4);
    color.a *= smoothstep(0.5 - w, 0.5 + w, d);
  } else {
    color *= texture(uTexture, vUv);
  }
  if (color.a <= 0.0) discard;
  fragColor = vec4(mix(color.rgb, uFogColor, uFog), color.a);
}
)";

}  // namespace engine::render::shaders
