#pragma once
// HyperLink: a text element with clickable links, the login screen's consent
// line. Anchors in its text (<a href=TARGET>link text</a>) are drawn as blue
// spans of their link text; the rectangles the link's characters occupy (one
// per line a wrapped link covers) are hit-tested on a click, and the first
// link hit raises onHrefClick with its target. The default handler logs
// "超链接信息：" with the target and opens it through the application's URL
// opener, which opens only http and https addresses.
//
// With consentLine set (the default) the element always shows the consent
// sentence with its link to policyUrl, whatever text it was given. Owned by its
// node.
#include <functional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/RectF.h"
#include "platform/ui/Text.h"

struct HyperlinkInfo {
    int startIndex = 0;  // first mesh vertex of the link text (four per character, markup counted)
    int endIndex = 0;    // last mesh vertex of the link text
    std::string name;    // the link target
    std::vector<engine::RectF> boxes;  // in the element's own space, one per line
};

class HyperLink : public engine::Text, public engine::IPointerClickHandler {
    RUNNER_FIELDS_WITH_BASE(engine::Text, consentLine_, policyUrl_);

  public:
    using Opener = std::function<bool(std::string_view url)>;

    const char* TypeName() const override { return "HyperLink"; }

    engine::Event<std::string> onHrefClick;

    // The consent sentence with its link.
    std::string GetHyperlinkInfo() const;
    // Rewrites the anchors into coloured link texts and collects the links.
    std::string GetOutputText(const std::string& text);
    // The default click handler: logs the target and opens it.
    void OnHyperlinkTextInfo(const std::string& info);

    void OnPointerClick(engine::PointerEventData& e) override;
    // The link hit by a point of the element's own space, or null.
    const HyperlinkInfo* LinkAt(glm::vec2 local);

    const std::vector<HyperlinkInfo>& Links();
    const std::string& OutputText() const { return m_outputText; }
    void SetConsentLine(bool v);
    void SetPolicyUrl(std::string url);
    const std::string& PolicyUrl() const { return policyUrl_; }

    // How links are opened (the application's URL opener unless replaced, as tests do).
    static void SetOpener(Opener opener);

  protected:
    void Awake() override;
    void LateUpdate() override;
    std::string_view LayoutSource() const override { return m_outputText; }
    void OnLayoutChanged() override;

  private:
    void Refresh();

    bool consentLine_ = true;
    std::string policyUrl_ = "https://www.example.com/runner/privacy.html";
    std::string m_outputText;
    std::vector<HyperlinkInfo> hyperlinkInfos;
    std::string source_;  // the text the output was made from
    bool boxesDirty_ = true;
    static const std::regex s_HrefRegex;
};
