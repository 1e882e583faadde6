// Hyperlink text: anchors rewritten into coloured spans with their targets, a
// wrapped link's two boxes, clicks through the real input path, and the URL
// opener that opens http(s) addresses only.
#include "platform/ui/RectTransform.h"
#include "tests/ui/UiFixture.h"
#include "ui/HyperLink.h"

using namespace engine;

namespace ui_test {
namespace {

// Replaces the function that opens addresses with one that records them, so a click can be checked
// without leaving the program. Make builds a link element and steps a frame so that spans and
// boxes are worked out; TapLocal then presses a point of that element through the input system.
// The tests compare the rewritten text, the link data and the recorded addresses. The opener is
// static and refers to the fixture, so the destructor has to take it out again. The last test does
// so early, to reach the application's own opener.
class HyperLinkTest : public UiFixture {
  protected:
    HyperLinkTest() {
        HyperLink::SetOpener([this](std::string_view url) {
            opened.emplace_back(url);
            return true;
        });
    }
    ~HyperLinkTest() override { HyperLink::SetOpener(nullptr); }

    // The consent line has to be switched off first, or the given text would be replaced by the
    // policy sentence. The default width of 900 keeps short texts on one line; a narrower size
    // forces a wrap.
    HyperLink* Make(const std::string& text, glm::vec2 size = {900, 400}) {
        Node* n = Node::Create("Consent", Gui().root.Get());
        n->AddComponent<RectTransform>()->SetSizeDelta(size);
        auto* link = n->AddComponent<HyperLink>();
        link->SetConsentLine(false);
        link->SetFontSize(40);
        link->SetText(text);
        Frame();
        return link;
    }
    // Taps a point of the element's own space through the input system.
    void TapLocal(HyperLink* link, glm::vec2 local) {
        // Link boxes are in the element's own space while the input system takes a position on the
        // screen, so the point is converted first and its x and y are used as that position.
        const glm::vec3 world = link->GetNode()->TransformPoint(glm::vec3(local, 0.0f));
        // Queued for the next frame, since the current one has already been handled; the three
        // frames after it let the press and its click play out.
        InputSystem::Instance().QueueTap(Time::FrameCount() + 1, glm::vec2(world));
        Frame(3);
    }
    std::vector<std::string> opened;
};

TEST_F(HyperLinkTest, ATextWithoutAnchorsIsDrawnUnchangedAndHasNoLinks) {
    HyperLink* link = Make("Plain words, no links.");
    EXPECT_EQ(link->OutputText(), "Plain words, no links.");
    EXPECT_TRUE(link->Links().empty());
    // A tap on the text itself must stay without effect when there are no links.
    TapLocal(link, {0, 0});
    EXPECT_TRUE(opened.empty());
}

TEST_F(HyperLinkTest, TwoAnchorsMakeTwoColouredSpansEachWithItsTarget) {
    HyperLink* link = Make(
        "Read <a href=https://a.example/terms>the terms</a> and <a href=http://b.example>the policy</a>.");
    EXPECT_EQ(link->OutputText(), "Read <color=blue>the terms</color> and <color=blue>the policy</color>.");
    const auto& links = link->Links();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].name, "https://a.example/terms");
    EXPECT_EQ(links[1].name, "http://b.example");
    // Vertex indices: four per character of the output before the link, markup counted.
    EXPECT_EQ(links[0].startIndex, static_cast<int>(std::string("Read <color=blue>").size()) * 4);
    // "the terms" adds 9 characters, and the index is the last vertex of the last one: 26 * 4 - 1
    // = 103.
    EXPECT_EQ(links[0].endIndex, (17 + 9) * 4 - 1);
    ASSERT_EQ(links[1].boxes.size(), 1u);
    // Taps the second link, so a lookup that stops at the first link would record the wrong
    // address.
    TapLocal(link, links[1].boxes[0].Center());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "http://b.example");
    EXPECT_TRUE(Logged("超链接信息：http://b.example"));
}

TEST_F(HyperLinkTest, AWrappedLinkHasTwoBoxesAndEitherOpensIt) {
    HyperLink* link = Make("Go <a href=https://c.example>here and there and everywhere</a>", {300, 400});
    const auto& links = link->Links();
    ASSERT_EQ(links.size(), 1u);
    // At least two, because the exact number of lines depends on the font's widths.
    ASSERT_GE(links[0].boxes.size(), 2u);
    TapLocal(link, links[0].boxes[0].Center());
    TapLocal(link, links[0].boxes[1].Center());
    // Both boxes belong to one link, so the same address is recorded twice, once for each tap.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://c.example", "https://c.example"}));
    // Outside every box: nothing.
    TapLocal(link, {-140, 190});
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(HyperLinkTest, TheConsentLineLinksToThePolicyPage) {
    Node* n = Node::Create("Consent", Gui().root.Get());
    n->AddComponent<RectTransform>()->SetSizeDelta({900, 120});
    auto* link = n->AddComponent<HyperLink>();
    // SetConsentLine is not called here, so the element keeps its default and builds the policy
    // sentence around this address; the text passed below is ignored.
    link->SetPolicyUrl("https://policy.example/p");
    link->SetText("anything else");
    Frame();
    // GetText returns the source with its anchor, while OutputText is what gets drawn, with the
    // anchor turned into a coloured span.
    EXPECT_EQ(link->GetText(), "我已详细阅读并同意<a href=https://policy.example/p>用户协议及隐私政策</a>");
    EXPECT_EQ(link->OutputText(), "我已详细阅读并同意<color=blue>用户协议及隐私政策</color>");
    ASSERT_EQ(link->Links().size(), 1u);
    EXPECT_EQ(link->Links()[0].name, "https://policy.example/p");
}

TEST_F(HyperLinkTest, TheOpenerOpensOnlyHttpAndHttps) {
    HyperLink::SetOpener(nullptr);  // the application's own opener
    for (const char* url :
         {"ftp://files.example/x", "javascript:alert(1)", "file:///etc/passwd", "mailto:a@b"}) {
        // Cleared for each address, or the message from the previous round would satisfy the
        // check.
        logs.clear();
        EXPECT_FALSE(Application::OpenURL(url)) << url;
        EXPECT_TRUE(Logged("not opening a URL that is not http(s)")) << url;
    }
    // The link is still built with this target: the scheme is judged when the address is opened,
    // not when the text is parsed.
    HyperLink* link = Make("x <a href=file:///etc/passwd>secret</a>");
    logs.clear();
    TapLocal(link, link->Links()[0].boxes[0].Center());
    // The click is logged before or apart from the opener's decision, so both lines appear
    // although nothing is opened.
    EXPECT_TRUE(Logged("超链接信息：file:///etc/passwd"));
    EXPECT_TRUE(Logged("not opening a URL that is not http(s)"));
}

}  // namespace
}  // namespace ui_test
