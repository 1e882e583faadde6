/*
 * Hands out the GLSL text of four vertex and fragment pairs: meshes, particles, sky and UI. Each
 * function returns a pointer to a string literal, which lives as long as the program and must not
 * be freed. Within a pair, the `out` names of the vertex stage must match the `in` names of the
 * fragment stage, and uniforms are set by the names spelled here, so a rename has to be made on
 * both sides. The mesh sources are built into variants by preprocessor defines; the others have
 * one form each.
 */
#include "platform/render/BuiltinShaders.h"

namespace engine {

// Lighting and fog are computed per vertex, as mobile shaders do, and folded
// into one colour, so the fragment stage interpolates a single vec4 (plus the
// fog term and uvs when textured) and does a multiply-add: on a software
// rasterizer that is what keeps a full phone-sized frame within budget.
// Primitives are low-poly with flat faces or smooth curvature, where per-vertex
// diffuse looks the same as per-pixel.
const char* BuiltinShaders::MeshVertex() {
    // GLSL wants #version ahead of all other code, so the text starts right after the parenthesis
    // and variant defines have to go in below that line. With a fog range of 20 to 100, a vertex
    // 40 units away gets fog = 60 / 80 = 0.75, keeping three quarters of its own colour; the 1e-4
    // floor avoids dividing by zero when start equals end.
    return R"glsl(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;

#ifdef INSTANCED
// Many copies of one mesh in one material, one draw: each copy's transform and
// the inverse transpose of its linear part come with the instance.
layout(location = 4) in mat4 iModel;         // locations 4..7
layout(location = 8) in mat3 iNormalMatrix;  // locations 8..10
#define MODEL iModel
#define NORMAL_MATRIX iNormalMatrix
#else
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
#define MODEL uModel
#define NORMAL_MATRIX uNormalMatrix
#endif
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
uniform vec3 uCameraPos;
uniform int uFogOn;
uniform vec3 uFogColor;
uniform vec2 uFogRange;     // start, end (world distance from the camera)
#ifdef LIT
uniform vec3 uLightDir;     // the direction the light travels, unit length
uniform vec3 uLightColor;   // colour x intensity; zero when the light is off
uniform vec3 uAmbient;
#endif

#ifdef BEND
// The world bend ("curved world"). With v the vertex in view space (camera at
// the origin, looking down -z):
//
//     v.xy += _QOffset.xy * (v.z / _Dist)^2
//
// so the displacement grows with the square of the distance ahead: at _Dist
// units (material float, 100 by default) the world has moved by exactly
// _QOffset.xy units — x to the right of the screen, y up — at half that
// distance by a quarter. _QOffset.zw are unused. A zero _QOffset leaves v
// untouched, bit for bit, so the track then matches the lit shader exactly.
// Lighting and fog use the unbent position.
uniform vec4 _QOffset;
uniform float _Dist;
#endif

// Untextured: vColor is the final colour before alpha handling.
// Textured:   final rgb = vColor.rgb * texel.rgb + vFogAdd (fog mixed after the
//             texture multiply, split into a product and a sum).
out vec4 vColor;
#ifdef TEXTURED
out vec3 vFogAdd;
out vec2 vUV;
#endif

void main() {
    vec4 world = MODEL * vec4(aPosition, 1.0);
    vec4 v = uView * world;
#ifdef BEND
    float k = v.z / _Dist;
    v.xy += _QOffset.xy * (k * k);
#endif
    gl_Position = uProjection * v;

    vec4 albedo = aColor * _Color;
    vec3 light = vec3(1.0);
#ifdef LIT
    vec3 n = normalize(NORMAL_MATRIX * aNormal);
    light = uAmbient + uLightColor * max(dot(n, -uLightDir), 0.0);
#endif
    float fog = 1.0;  // 1 = no fog, 0 = all fog
    if (uFogOn != 0) {
        float d = length(world.xyz - uCameraPos);
        fog = clamp((uFogRange.y - d) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
    }
#ifdef TEXTURED
    vColor = vec4(albedo.rgb * light * fog, albedo.a);
    vFogAdd = uFogColor * (1.0 - fog);
    vUV = aUV * _MainTex_ST.xy + _MainTex_ST.zw;
#else
    vColor = vec4(mix(uFogColor, albedo.rgb * light, fog), albedo.a);
#endif
}
)glsl";
}

// TEXTURED must be defined for both mesh stages or neither, since vFogAdd and vUV exist only under
// it. The split fog equals a mix done after texturing: light 0.8, fog 0.75, fog colour 1 and texel
// 0.5 give 0.6 * 0.5 + 0.25 = 0.55.
const char* BuiltinShaders::MeshFragment() {
    // The cutoff tests vertex alpha times texel alpha, and a value equal to _Cutoff is kept.
    // Premultiplying comes last, so it scales the added fog as well.
    return R"glsl(#version 330 core
in vec4 vColor;
#ifdef TEXTURED
in vec3 vFogAdd;
in vec2 vUV;
uniform sampler2D _MainTex;
#endif
#ifdef ALPHA_TEST
// "_ALPHATEST_ON": drop fragments with alpha below _Cutoff. A variant of its own:
// a shader that may discard has its depth written only after it has run, so the
// many draws that never discard are built without it.
uniform float _Cutoff;
#endif
uniform int uPremultiply;   // "_ALPHAPREMULTIPLY_ON": rgb *= alpha before blending

out vec4 fragColor;

void main() {
#ifdef TEXTURED
    vec4 texel = texture(_MainTex, vUV);
    vec4 c = vec4(vColor.rgb * texel.rgb + vFogAdd, vColor.a * texel.a);
#else
    vec4 c = vColor;
#endif
#ifdef ALPHA_TEST
    if (c.a < _Cutoff) discard;
#endif
    if (uPremultiply != 0) c.rgb *= c.a;
    fragColor = c;
}
)glsl";
}

// The corner is turned and scaled in the quad's own plane, then laid along the camera's axes:
// corner (0.5, 0.5) with edge 2 and a quarter turn becomes (-1, 1). The bend has no define here
// and always runs, so _Dist must be non-zero even when _QOffset is zero.
const char* BuiltinShaders::ParticleVertex() {
    return R"glsl(#version 330 core
layout(location = 0) in vec2 aCorner;          // -0.5 .. 0.5
layout(location = 1) in vec4 iPositionSize;    // per particle: centre xyz, edge length
layout(location = 2) in vec4 iColor;
layout(location = 3) in float iRotation;

uniform mat4 uView;
uniform mat4 uProjection;
uniform vec3 uCameraRight;   // world axes of the camera, so quads face it
uniform vec3 uCameraUp;
uniform vec4 _QOffset;       // the world bend as in the track shader; zero for unbent batches
uniform float _Dist;

out vec2 vUV;
out vec4 vColor;

void main() {
    float c = cos(iRotation), s = sin(iRotation);
    vec2 r = vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y) * iPositionSize.w;
    vec3 world = iPositionSize.xyz + uCameraRight * r.x + uCameraUp * r.y;
    vec4 v = uView * vec4(world, 1.0);
    float k = v.z / _Dist;
    v.xy += _QOffset.xy * (k * k);
    gl_Position = uProjection * v;
    vUV = aCorner + 0.5;
    vColor = iColor;
}
)glsl";
}

// Tinting comes before premultiplying, so rgb is scaled by the final alpha: 0.5 from the texel and
// 0.5 from the particle scale it by 0.25.
const char* BuiltinShaders::ParticleFragment() {
    return R"glsl(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uPremultiply;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vUV) * vColor;
    if (uPremultiply != 0) c.rgb *= c.a;
    fragColor = c;
}
)glsl";
}

// Needs a draw of three vertices: ids 0, 1 and 2 become (-1, -1), (3, -1) and (-1, 3), one
// triangle that covers the viewport with no diagonal seam. vHeight reaches 2 at the last corner
// but is 1 at the visible top edge.
const char* BuiltinShaders::SkyVertex() {
    return R"glsl(#version 330 core
out float vHeight;  // 0 at the bottom of the viewport, 1 at the top
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vHeight = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)glsl";
}

// Everything below uHorizonHeight stays the plain horizon colour. With 0.45, a height of 0.725 is
// halfway and mixes both colours equally. The value must stay below 1, because smoothstep is
// undefined when its edges meet.
const char* BuiltinShaders::SkyFragment() {
    return R"glsl(#version 330 core
in float vHeight;
uniform vec4 uHorizon;
uniform vec4 uTop;
uniform float uHorizonHeight;  // where the gradient starts, 0..1 of the viewport
out vec4 fragColor;
void main() {
    float t = smoothstep(uHorizonHeight, 1.0, vHeight);
    fragColor = mix(uHorizon, uTop, t);
}
)glsl";
}

// Every vertex has z = 0, so under an orthographic projection overlapping quads share one depth
// and only draw order can layer them.
const char* BuiltinShaders::UIVertex() {
    return R"glsl(#version 330 core
layout(location = 0) in vec2 aPosition;   // pixels, origin bottom-left
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUV;
out vec4 vColor;
void main() {
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
    vUV = aUV;
    vColor = aColor;
}
)glsl";
}

// Alpha-only (glyph atlas) textures need no branch here: they are created with a
// swizzle that reads as (1, 1, 1, red), so text takes the vertex colour.
const char* BuiltinShaders::UIFragment() {
    // The result is not premultiplied here: glyph coverage 0.5 under vertex colour (1, 0, 0, 0.8)
    // gives (1, 0, 0, 0.4).
    return R"glsl(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUV) * vColor;
}
)glsl";
}

}  // namespace engine
