/*
 * Stores a material's named properties and derives its draw state from them. Names that the
 * renderer reads on every draw go to dedicated fields, while other names go to small lists
 * searched linearly by type. Setters and getters test the same special names, so a value written
 * by name is read back from the same place. Choosing a shader resets the blend, depth, cull and
 * queue state, so custom values for those must be set afterwards.
 */
#include "platform/render/Material.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Rounds to the nearest factor, so 4.9 gives 5, SrcAlpha. Numbers outside 0 to 10 become One,
// which keeps the cast within the enum's named values.
BlendFactor ToBlendFactor(float v) {
    const int i = static_cast<int>(std::lround(v));
    return (i < 0 || i > 10) ? BlendFactor::One : static_cast<BlendFactor>(i);
}

// Being a template, it accepts const and mutable lists alike. A miss returns the list's own end(),
// which callers must compare against before dereferencing.
template <class Vec>
auto FindByName(Vec& list, std::string_view name) {
    return std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.name == name; });
}

}  // namespace

Material::Material(ShaderKind shader) : shader_(shader) {
    SetShader(shader);
}

// Colour, textures, cutoff, keywords and the listed properties survive a shader change.
void Material::SetShader(ShaderKind shader) {
    shader_ = shader;
    renderQueue_ = RenderQueues::ShaderDefault;
    if (shader == ShaderKind::Transparent || shader == ShaderKind::Sprite) {
        srcBlend_ = BlendFactor::SrcAlpha;
        dstBlend_ = BlendFactor::OneMinusSrcAlpha;
        zWrite_ = false;
    } else {
        srcBlend_ = BlendFactor::One;
        dstBlend_ = BlendFactor::Zero;
        zWrite_ = true;
    }
    cull_ = shader == ShaderKind::Sprite ? CullMode::Off : CullMode::Back;
}

int Material::DefaultQueue(ShaderKind shader) {
    return (shader == ShaderKind::Transparent || shader == ShaderKind::Sprite) ? RenderQueues::Transparent
                                                                               : RenderQueues::Geometry;
}

// Any negative queue, not just ShaderDefault, falls back to the shader's own band.
int Material::RenderQueue() const {
    return renderQueue_ >= 0 ? renderQueue_ : DefaultQueue(shader_);
}

void Material::SetFloat(std::string_view name, float value) {
    if (name == "_SrcBlend") {
        srcBlend_ = ToBlendFactor(value);
    } else if (name == "_DstBlend") {
        dstBlend_ = ToBlendFactor(value);
    } else if (name == "_ZWrite") {
        zWrite_ = value != 0.0f;
    } else if (name == "_Cutoff") {
        cutoff_ = value;
    } else if (name == "_Cull") {
        // An unknown number culls back faces: 3 is out of range and becomes Back.
        const int i = static_cast<int>(std::lround(value));
        cull_ = (i >= 0 && i <= 2) ? static_cast<CullMode>(i) : CullMode::Back;
    } else if (auto it = FindByName(floats_, name); it != floats_.end()) {
        it->value = value;
    } else {
        floats_.push_back({std::string(name), value});
    }
    // The list keeps the raw value and only the mirror is clamped: after setting 0, GetFloat
    // returns 0 but BendDistance() returns 0.001.
    if (name == "_Dist") bendDistance_ = std::max(value, 1e-3f);
}

float Material::GetFloat(std::string_view name, float fallback) const {
    // Properties held in fields always have a value, so the fallback is ignored for them.
    if (name == "_SrcBlend") return static_cast<float>(srcBlend_);
    if (name == "_DstBlend") return static_cast<float>(dstBlend_);
    if (name == "_ZWrite") return zWrite_ ? 1.0f : 0.0f;
    if (name == "_Cutoff") return cutoff_;
    if (name == "_Cull") return static_cast<float>(cull_);
    auto it = FindByName(floats_, name);
    return it != floats_.end() ? it->value : fallback;
}

int Material::GetInt(std::string_view name, int fallback) const {
    return static_cast<int>(std::lround(GetFloat(name, static_cast<float>(fallback))));
}

// Colours under other names share the vector list, so GetVector finds them too.
void Material::SetColor(std::string_view name, const glm::vec4& value) {
    if (name == "_Color")
        color_ = value;
    else
        SetVector(name, value);
}

glm::vec4 Material::GetColor(std::string_view name, const glm::vec4& fallback) const {
    return name == "_Color" ? color_ : GetVector(name, fallback);
}

void Material::SetVector(std::string_view name, const glm::vec4& value) {
    if (name == "_Color") {
        color_ = value;
    } else if (name == "_MainTex_ST") {
        mainTextureST_ = value;
    } else if (auto it = FindByName(vectors_, name); it != vectors_.end()) {
        it->value = value;
    } else {
        vectors_.push_back({std::string(name), value});
    }
}

glm::vec4 Material::GetVector(std::string_view name, const glm::vec4& fallback) const {
    if (name == "_Color") return color_;
    if (name == "_MainTex_ST") return mainTextureST_;
    auto it = FindByName(vectors_, name);
    return it != vectors_.end() ? it->value : fallback;
}

void Material::SetTexture(std::string_view name, TextureHandle texture) {
    if (name == "_MainTex") {
        mainTexture_ = texture;
    } else if (auto it = FindByName(textures_, name); it != textures_.end()) {
        it->value = texture;
    } else {
        textures_.push_back({std::string(name), texture});
    }
}

TextureHandle Material::GetTexture(std::string_view name) const {
    if (name == "_MainTex") return mainTexture_;
    auto it = FindByName(textures_, name);
    return it != textures_.end() ? it->value : TextureHandle{};
}

// Field-backed names count as present even if never set. A name newly given its own field must be
// added here as well, since it no longer reaches the lists.
bool Material::HasProperty(std::string_view name) const {
    static constexpr std::string_view builtIn[] = {"_Color",    "_MainTex", "_MainTex_ST", "_SrcBlend",
                                                   "_DstBlend", "_ZWrite",  "_Cutoff",     "_Cull"};
    for (std::string_view b : builtIn)
        if (b == name) return true;
    return FindByName(floats_, name) != floats_.end() || FindByName(vectors_, name) != vectors_.end() ||
           FindByName(textures_, name) != textures_.end();
}

void Material::EnableKeyword(std::string_view keyword) {
    // The check keeps each keyword in the list at most once.
    if (!IsKeywordEnabled(keyword)) keywords_.emplace_back(keyword);
    RefreshKeywordFlags();
}

void Material::DisableKeyword(std::string_view keyword) {
    std::erase_if(keywords_, [&](const std::string& k) { return k == keyword; });
    RefreshKeywordFlags();
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

// Recomputes both flags from the list, so it must run after every change to keywords_ or the draw
// loop would read stale flags.
void Material::RefreshKeywordFlags() {
    alphaTest_ = IsKeywordEnabled("_ALPHATEST_ON");
    alphaPremultiply_ = IsKeywordEnabled("_ALPHAPREMULTIPLY_ON");
}

}  // namespace engine
