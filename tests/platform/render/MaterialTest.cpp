// Materials: the blend/depth/queue properties read by name the way rendering
// mode switches write them, and the queue band that decides opaque or transparent.
#include <gtest/gtest.h>

#include "platform/render/Material.h"

namespace engine {
namespace {

// The two rendering-mode switches the game uses, written as the game writes
// them: through named properties, keywords and the queue.
void RenderingModeOpaque(Material& m) {
    // One and Zero copy the source over the target, so nothing behind shows through.
    m.SetInt("_SrcBlend", 1);
    m.SetInt("_DstBlend", 0);
    m.SetInt("_ZWrite", 1);
    // All three keywords are cleared whichever mode was set before, so a switch can't leave an
    // earlier mode's keyword behind.
    m.DisableKeyword("_ALPHATEST_ON");
    m.DisableKeyword("_ALPHABLEND_ON");
    m.DisableKeyword("_ALPHAPREMULTIPLY_ON");
    // -1 is no queue position but hands the choice back to the shader: RawRenderQueue() keeps the
    // -1 while RenderQueue() gives 2000 for a Lit material.
    m.SetRenderQueue(-1);
}

void RenderingModeTransparent1(Material& m) {
    m.SetInt("_SrcBlend", 1);
    // With One as the source factor, 10 (OneMinusSrcAlpha) gives source + target * (1 - alpha): at
    // alpha 0.25 the target keeps 0.75 of its colour. The source must already be multiplied by its
    // alpha, hence the premultiply keyword below.
    m.SetInt("_DstBlend", 10);
    // Depth writes stay on, unlike the Transparent shader's default, so this surface can hide what
    // is drawn behind it later.
    m.SetInt("_ZWrite", 1);
    m.DisableKeyword("_ALPHATEST_ON");
    m.DisableKeyword("_ALPHABLEND_ON");
    m.EnableKeyword("_ALPHAPREMULTIPLY_ON");
    m.SetRenderQueue(3000);
}

TEST(MaterialTest, RenderingModeSwitchesReachTheStateTheRendererReads) {
    Material m(ShaderKind::Lit);
    RenderingModeTransparent1(m);
    EXPECT_EQ(m.SrcBlend(), BlendFactor::One);
    EXPECT_EQ(m.DstBlend(), BlendFactor::OneMinusSrcAlpha);
    EXPECT_TRUE(m.ZWrite());
    EXPECT_TRUE(m.BlendEnabled());
    EXPECT_TRUE(m.AlphaPremultiply());
    EXPECT_FALSE(m.AlphaTest());
    EXPECT_EQ(m.RenderQueue(), 3000);
    EXPECT_TRUE(m.IsTransparentQueue());
    EXPECT_EQ(m.GetInt("_DstBlend"), 10);

    // The same material is switched back, so any transparent state the opaque switch failed to
    // reset would show up here.
    RenderingModeOpaque(m);
    EXPECT_FALSE(m.BlendEnabled());
    EXPECT_FALSE(m.AlphaPremultiply());
    EXPECT_EQ(m.RawRenderQueue(), -1);
    EXPECT_EQ(m.RenderQueue(), 2000);  // the lit shader's own
    EXPECT_FALSE(m.IsTransparentQueue());
    EXPECT_TRUE(m.Keywords().empty());
}

TEST(MaterialTest, BlendFactorNumbersMatchTheEngineNumbering) {
    const std::pair<int, BlendFactor> table[] = {
        {0, BlendFactor::Zero},
        {1, BlendFactor::One},
        {2, BlendFactor::DstColor},
        {3, BlendFactor::SrcColor},
        {4, BlendFactor::OneMinusDstColor},
        {5, BlendFactor::SrcAlpha},
        {6, BlendFactor::OneMinusSrcColor},
        {7, BlendFactor::DstAlpha},
        {8, BlendFactor::OneMinusDstAlpha},
        {9, BlendFactor::SrcAlphaSaturate},
        {10, BlendFactor::OneMinusSrcAlpha},
    };
    Material m;
    for (const auto& [number, factor] : table) {
        m.SetInt("_SrcBlend", number);
        EXPECT_EQ(m.SrcBlend(), factor) << number;
    }
    m.SetInt("_SrcBlend", 42);  // not a factor: falls back to One rather than garbage
    // The loop's last pass left OneMinusSrcAlpha, so One can't be a value kept from the write
    // before.
    EXPECT_EQ(m.SrcBlend(), BlendFactor::One);
}

TEST(MaterialTest, ShaderDefaultsAndQueueBands) {
    struct Case {
        ShaderKind shader;
        int queue;
        bool transparent, blend, zWrite;
        CullMode cull;
    };
    const Case cases[] = {
        {ShaderKind::Lit, 2000, false, false, true, CullMode::Back},
        {ShaderKind::Unlit, 2000, false, false, true, CullMode::Back},
        {ShaderKind::Track, 2000, false, false, true, CullMode::Back},
        {ShaderKind::Transparent, 3000, true, true, false, CullMode::Back},
        {ShaderKind::Sprite, 3000, true, true, false, CullMode::Off},
    };
    for (const Case& c : cases) {
        const Material m(c.shader);
        // The checks are shared by every row, so the trace adds the shader's number to tell which
        // row failed.
        SCOPED_TRACE(static_cast<int>(c.shader));
        EXPECT_EQ(m.RenderQueue(), c.queue);
        EXPECT_EQ(m.IsTransparentQueue(), c.transparent);
        EXPECT_EQ(m.BlendEnabled(), c.blend);
        EXPECT_EQ(m.ZWrite(), c.zWrite);
        EXPECT_EQ(m.Cull(), c.cull);
    }
    Material cutout(ShaderKind::Lit);
    cutout.SetRenderQueue(RenderQueues::AlphaTest);  // 2450 still sorts with the opaque draws
    EXPECT_FALSE(cutout.IsTransparentQueue());
    // With 2450 opaque and 2501 transparent, the edge of the band is held to somewhere between
    // them; 2500 itself is not checked.
    cutout.SetRenderQueue(2501);
    EXPECT_TRUE(cutout.IsTransparentQueue());
}

TEST(MaterialTest, NamedPropertiesRoundTripAndKeywordsAreASet) {
    Material m;
    m.SetColor("_Color", {0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_EQ(m.Color(), glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
    m.SetFloat("_Dist", 80.0f);
    m.SetFloat("_Dist", 90.0f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Dist"), 90.0f);
    // The second argument comes back because the name was never set.
    EXPECT_FLOAT_EQ(m.GetFloat("_Missing", 7.0f), 7.0f);
    m.SetVector("_Tint", {1, 2, 3, 4});
    EXPECT_EQ(m.GetVector("_Tint"), glm::vec4(1, 2, 3, 4));
    // The handle is made up by hand with no renderer behind it; only storing and returning it
    // matters.
    m.SetTexture("_MainTex", TextureHandle{3, 1});
    EXPECT_EQ(m.MainTexture(), (TextureHandle{3, 1}));
    EXPECT_TRUE(m.HasProperty("_Tint"));
    // Nothing here sets _ZWrite, yet it counts as present, because render state is reachable as a
    // named property too.
    EXPECT_TRUE(m.HasProperty("_ZWrite"));
    EXPECT_FALSE(m.HasProperty("_Nothing"));

    m.EnableKeyword("_ALPHATEST_ON");
    m.EnableKeyword("_ALPHATEST_ON");
    EXPECT_EQ(m.Keywords().size(), 1u);
    EXPECT_TRUE(m.AlphaTest());
    m.SetFloat("_Cutoff", 0.25f);
    EXPECT_FLOAT_EQ(m.AlphaCutoff(), 0.25f);
    // One disable undoes both enables: keywords are not counted.
    m.DisableKeyword("_ALPHATEST_ON");
    EXPECT_FALSE(m.AlphaTest());
    EXPECT_FALSE(m.IsKeywordEnabled("_ALPHATEST_ON"));
}

}  // namespace
}  // namespace engine
