#pragma once
// Material: how a mesh is shaded — which built-in shader, a colour, an optional
// texture, named float / colour / vector properties, the blend and depth-write
// settings and keywords, and a render queue. A plain CPU object owned by whoever
// made it (a component or the game's tables); draw items point at it for one
// frame and the renderer only reads it.
//
// Blend and depth settings are named properties the way a game engine's standard
// shader has them: "_SrcBlend", "_DstBlend" (BlendFactor numbers) and "_ZWrite"
// (0 or 1), so code that switches rendering modes by property name works as is.
// Those, "_Color", "_Cutoff", "_Cull" and "_MainTex" are kept in fields the
// renderer reads directly; every other name goes to a small list.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/RenderHandles.h"

namespace engine {

enum class ShaderKind : uint8_t {
    Lit,          // diffuse lighting from the directional light plus ambient, fog
    Unlit,        // colour x texture, fog
    Track,        // Lit, plus the world bend from the global "_QOffset"
    Transparent,  // Unlit, alpha blended, no depth write, queue 3000
    Sprite,       // Transparent, both sides drawn (world-space sprites)
    Count
};

// Blend factors, numbered the way a game engine's blend-mode enum numbers them.
enum class BlendFactor : uint8_t {
    Zero = 0,
    One = 1,
    DstColor = 2,
    SrcColor = 3,
    OneMinusDstColor = 4,
    SrcAlpha = 5,
    OneMinusSrcColor = 6,
    DstAlpha = 7,
    OneMinusDstAlpha = 8,
    SrcAlphaSaturate = 9,
    OneMinusSrcAlpha = 10,
};

// Numbered as "_Cull" is: 0 draws both sides, 1 culls front faces, 2 back faces.
enum class CullMode : uint8_t { Off = 0, Front = 1, Back = 2 };

// Render queue bands. Queues above TransparentThreshold are drawn after the
// opaque ones, back to front.
struct RenderQueues {
    static constexpr int Geometry = 2000;
    static constexpr int AlphaTest = 2450;
    static constexpr int TransparentThreshold = 2500;
    static constexpr int Transparent = 3000;
    static constexpr int ShaderDefault = -1;
};

class Material {
  public:
    explicit Material(ShaderKind shader = ShaderKind::Lit);

    ShaderKind Shader() const { return shader_; }
    // Changes the shader and resets blend, depth write, cull and queue to its defaults.
    void SetShader(ShaderKind shader);

    // "_Color" (RGBA, multiplies the texture and the vertex colour).
    const glm::vec4& Color() const { return color_; }
    void SetColor(const glm::vec4& color) { color_ = color; }
    // "_MainTex"; no texture samples as opaque white.
    TextureHandle MainTexture() const { return mainTexture_; }
    void SetMainTexture(TextureHandle texture) { mainTexture_ = texture; }
    // "_MainTex_ST": xy scale, zw offset of the texture coordinates.
    const glm::vec4& MainTextureScaleOffset() const { return mainTextureST_; }

    // Named properties. Floats and ints share one store, as they do in shaders.
    void SetFloat(std::string_view name, float value);
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    int GetInt(std::string_view name, int fallback = 0) const;
    void SetColor(std::string_view name, const glm::vec4& value);
    glm::vec4 GetColor(std::string_view name, const glm::vec4& fallback = glm::vec4(0.0f)) const;
    void SetVector(std::string_view name, const glm::vec4& value);
    glm::vec4 GetVector(std::string_view name, const glm::vec4& fallback = glm::vec4(0.0f)) const;
    void SetTexture(std::string_view name, TextureHandle texture);
    TextureHandle GetTexture(std::string_view name) const;
    bool HasProperty(std::string_view name) const;

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& Keywords() const { return keywords_; }

    // The queue as set (RenderQueues::ShaderDefault means "the shader's own").
    int RawRenderQueue() const { return renderQueue_; }
    void SetRenderQueue(int queue) { renderQueue_ = queue; }
    // The queue the renderer sorts by.
    int RenderQueue() const;
    bool IsTransparentQueue() const { return RenderQueue() > RenderQueues::TransparentThreshold; }
    static int DefaultQueue(ShaderKind shader);

    BlendFactor SrcBlend() const { return srcBlend_; }
    BlendFactor DstBlend() const { return dstBlend_; }
    // One/Zero replaces the target: blending is off.
    bool BlendEnabled() const { return !(srcBlend_ == BlendFactor::One && dstBlend_ == BlendFactor::Zero); }
    bool ZWrite() const { return zWrite_; }
    CullMode Cull() const { return cull_; }
    float AlphaCutoff() const { return cutoff_; }
    // The keywords the built-in shaders act on, kept as flags for the draw loop:
    // "_ALPHATEST_ON" (discard below "_Cutoff") and "_ALPHAPREMULTIPLY_ON" (rgb x
    // alpha). "_ALPHABLEND_ON" is kept like any keyword; blending itself always
    // follows "_SrcBlend" / "_DstBlend".
    bool AlphaTest() const { return alphaTest_; }
    bool AlphaPremultiply() const { return alphaPremultiply_; }
    // The distance of the track shader's world bend: "_Dist" (kept in the float
    // list like any property, and mirrored here because every bent draw reads it),
    // 100 when unset, never below 0.001.
    float BendDistance() const { return bendDistance_; }
    static constexpr float kDefaultBendDistance = 100.0f;

  private:
    struct FloatProperty {
        std::string name;
        float value;
    };
    struct VectorProperty {
        std::string name;
        glm::vec4 value;
    };
    struct TextureProperty {
        std::string name;
        TextureHandle value;
    };
    void RefreshKeywordFlags();

    ShaderKind shader_;
    glm::vec4 color_{1.0f};
    glm::vec4 mainTextureST_{1.0f, 1.0f, 0.0f, 0.0f};
    TextureHandle mainTexture_;
    BlendFactor srcBlend_ = BlendFactor::One;
    BlendFactor dstBlend_ = BlendFactor::Zero;
    bool zWrite_ = true;
    CullMode cull_ = CullMode::Back;
    float cutoff_ = 0.5f;
    int renderQueue_ = RenderQueues::ShaderDefault;
    bool alphaTest_ = false;
    bool alphaPremultiply_ = false;
    float bendDistance_ = kDefaultBendDistance;
    std::vector<FloatProperty> floats_;
    std::vector<VectorProperty> vectors_;
    std::vector<TextureProperty> textures_;
    std::vector<std::string> keywords_;
};

}  // namespace engine
