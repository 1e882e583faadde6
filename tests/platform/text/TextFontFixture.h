#pragma once
// The system CJK font, opened once for every test of this program that draws text;
// tests skip with the reason when it is not installed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/FontLibrary.h"
#include "platform/ui/FontLocator.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextLayout.h"

namespace engine {

class SystemFontTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        path_ = FontLocator::FindCjkFont();
        if (!path_.empty()) fonts_ = std::make_unique<FontLibrary>(path_);
    }
    static void TearDownTestSuite() { fonts_.reset(); }
    void SetUp() override {
        if (!fonts_ || !fonts_->IsValid()) GTEST_SKIP() << "no CJK system font: install fonts-wqy-microhei";
    }

    static FontLibrary& Fonts() { return *fonts_; }
    static const std::string& FontPath() { return path_; }

    static TextLayoutSettings Settings(float width, float height, int size = 20) {
        TextLayoutSettings s;
        s.style.size = size;
        s.rectSize = {width, height};
        return s;
    }

    // The characters laid out on `line`, as UTF-8 taken back from the source.
    static std::string LineText(const TextLayout& layout, std::string_view source, int line) {
        std::string out;
        const TextLine& l = layout.Lines()[line];
        for (int i = l.firstCharacter; i < l.firstCharacter + l.characterCount; ++i) {
            std::size_t pos = layout.Characters()[i].byteOffset;
            const std::size_t begin = pos;
            RichText::DecodeUtf8(source, pos);
            out.append(source.substr(begin, pos - begin));
        }
        return out;
    }

  private:
    static inline std::string path_;
    static inline std::unique_ptr<FontLibrary> fonts_;
};

}  // namespace engine
