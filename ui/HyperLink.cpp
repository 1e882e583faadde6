/*
 * Rewrites anchors into coloured text and turns clicks on that text into link targets. Refresh
 * derives the output text and the character range of each link from the source text; once the text
 * is laid out, OnLayoutChanged turns those ranges into boxes, which LinkAt tests. source_
 * remembers which text the output belongs to, so LateUpdate and Links can tell when it is stale,
 * and boxesDirty_ does the same for the boxes.
 */
#include "ui/HyperLink.h"

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

// "[\s\S]" stands for a dot that also matches line feeds.
const std::regex HyperLink::s_HrefRegex(R"(<a href=([^>\n\s]+)>([\s\S]*?)(</a>))");

namespace {
HyperLink::Opener& CurrentOpener() {
    static HyperLink::Opener opener = [](std::string_view url) { return Application::OpenURL(url); };
    return opener;
}

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "é" takes two bytes but
// counts as one.
int CodePoints(std::string_view s) {
    int n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}
}  // namespace

// An empty opener brings the application's own back.
void HyperLink::SetOpener(Opener opener) {
    CurrentOpener() =
        opener ? std::move(opener) : [](std::string_view url) { return Application::OpenURL(url); };
}

std::string HyperLink::GetHyperlinkInfo() const {
    return "我已详细阅读并同意<a href=" + policyUrl_ + ">用户协议及隐私政策</a>";
}

void HyperLink::Awake() {
    Text::Awake();
    onHrefClick.Add([this](const std::string& target) { OnHyperlinkTextInfo(target); });
    Refresh();
}

void HyperLink::LateUpdate() {
    // A text set since the last frame: rewrite it before it is drawn.
    if (GetText() != source_) Refresh();
}

// Turning it on overwrites the current text; turning it off leaves the consent sentence in place
// until another text is set.
void HyperLink::SetConsentLine(bool v) {
    consentLine_ = v;
    Refresh();
}

void HyperLink::SetPolicyUrl(std::string url) {
    policyUrl_ = std::move(url);
    Refresh();
}

void HyperLink::Refresh() {
    if (consentLine_) {
        const std::string line = GetHyperlinkInfo();
        if (GetText() != line) SetText(line);
    }
    // Read after SetText, so the next LateUpdate does not take the consent line for a new text.
    source_ = GetText();
    m_outputText = GetOutputText(source_);
    boxesDirty_ = true;
    MarkLayoutDirty();
}

std::string HyperLink::GetOutputText(const std::string& text) {
    std::string out;
    hyperlinkInfos.clear();
    auto p = text.cbegin();
    for (std::sregex_iterator it(text.begin(), text.end(), s_HrefRegex), end; it != end; ++it) {
        const std::smatch& m = *it;
        out.append(p, m[0].first);
        out += "<color=blue>";
        HyperlinkInfo info;
        // Four mesh vertices per character of the output before the link, markup included.
        const int before = CodePoints(out);
        // For "Hi <a href=u>ok</a>" the output so far is "Hi <color=blue>", 3 + 12 = 15
        // characters, so startIndex is 60 and endIndex is (15 + 2) * 4 - 1 = 67. OnLayoutChanged
        // divides these back into characters 15 up to, but not including, 17.
        info.startIndex = before * 4;
        info.endIndex = (before + CodePoints(m.str(2))) * 4 - 1;
        // The target is taken as written, so quotes around it would become part of the name.
        info.name = m.str(1);
        hyperlinkInfos.push_back(std::move(info));
        out += m.str(2);
        out += "</color>";
        p = m[0].second;
    }
    out.append(p, text.cend());
    return out;
}

const std::vector<HyperlinkInfo>& HyperLink::Links() {
    if (GetText() != source_) Refresh();
    Layout();
    // Still dirty only if Layout did not already lead to OnLayoutChanged.
    if (boxesDirty_) OnLayoutChanged();
    return hyperlinkInfos;
}

void HyperLink::OnLayoutChanged() {
    boxesDirty_ = false;
    const std::vector<CharacterQuad>& chars = Layout().Characters();
    for (HyperlinkInfo& link : hyperlinkInfos) {
        link.boxes.clear();
        const uint32_t first = static_cast<uint32_t>(link.startIndex / 4);
        const uint32_t last = static_cast<uint32_t>((link.endIndex + 1) / 4);  // one past
        bool open = false;
        RectF box;
        for (size_t i = 0; i < chars.size(); ++i) {
            if (chars[i].sourceIndex < first || chars[i].sourceIndex >= last) continue;
            const RectF r = CharacterRect(static_cast<int>(i));
            // A character left of the box's start: the link went on to a new line.
            if (open && r.min.x < box.min.x) {
                // With a box starting at x = 40, a character at x = 0 closes it and starts the box
                // of the next line.
                link.boxes.push_back(box);
                open = false;
            }
            if (!open) {
                box = r;
                open = true;
            } else {
                const glm::vec2 lo = glm::min(box.min, r.min);
                const glm::vec2 hi = glm::max(box.Max(), r.Max());
                box = RectF{lo, hi - lo};
            }
        }
        // Closes the last line's box. A link without laid-out characters gets no boxes and cannot
        // be hit.
        if (open) link.boxes.push_back(box);
    }
}

const HyperlinkInfo* HyperLink::LinkAt(glm::vec2 local) {
    for (const HyperlinkInfo& link : Links())
        for (const RectF& box : link.boxes)
            if (box.Contains(local)) return &link;
    return nullptr;
}

void HyperLink::OnPointerClick(PointerEventData& e) {
    glm::vec2 local;
    if (!Rect() || !Rect()->ScreenToLocal(e.position, local)) return;
    if (const HyperlinkInfo* link = LinkAt(local)) {
        const std::string target = link->name;  // the handlers may change the links
        onHrefClick.Raise(target);
    }
}

void HyperLink::OnHyperlinkTextInfo(const std::string& info) {
    Log::Info("超链接信息：{}", info);
    CurrentOpener()(info);
}
