// How a label is broken into lines before it is drawn: at '\n', and between words for wrapping
// labels, measured with the real Korean font.
#include <gtest/gtest.h>

#include "platform/sdl/FontFinder.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/TextCache.h"

namespace platform {
namespace {

TEST(TextLayout, BreaksAtNewlinesAndBetweenWordsToTheWidth) {
    TextCache fonts(nullptr, FontFinder::FindKorean());
    const int px = 24;
    EXPECT_EQ(SdlRenderer::BreakLines("베스트 점수 : 123", 0, fonts, px),
              std::vector<std::string>{"베스트 점수 : 123"});
    EXPECT_EQ(SdlRenderer::BreakLines("a\n\nb", 0, fonts, px), (std::vector<std::string>{"a", "", "b"}));

    const int width = fonts.Measure("훈장 획득", px).width;  // two words fit, three do not
    auto lines = SdlRenderer::BreakLines("훈장 획득 훈장 획득 훈장", width, fonts, px);
    EXPECT_EQ(lines, (std::vector<std::string>{"훈장 획득", "훈장 획득", "훈장"}));
    for (const auto& l : lines) EXPECT_LE(fonts.Measure(l, px).width, width) << l;

    // A word wider than the rect stays whole on a line of its own.
    EXPECT_EQ(SdlRenderer::BreakLines("가 나다라마바사아자차카타파하 가", fonts.Measure("가", px).width * 2,
                                      fonts, px),
              (std::vector<std::string>{"가", "나다라마바사아자차카타파하", "가"}));
}

}  // namespace
}  // namespace platform
