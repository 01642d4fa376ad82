/*
 * Checks small value helpers for drawing: splitting tagged text into bold and plain runs, parsing
 * and mixing colours, and composing 2D transforms. They need no world or engine, so inputs and
 * results are compared directly.
 */
#include <gtest/gtest.h>

#include "platform/render/color.h"
#include "platform/render/math.h"
#include "platform/render/rich_text.h"

namespace bivo {
namespace {

TEST(RichTextTest, BoldTagsSplitTheTextIntoRuns) {
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    // Neighbouring text of the same weight becomes one run. In the nested case the inner closing
    // tag ends the inner level alone, so "b c d" stays whole and bold stops at the outer one. An
    // empty pair leaves no run at all.
    const Case cases[] = {
        {"plain", {{"plain", false}}},
        {"<b>3</b>/4", {{"3", true}, {"/4", false}}},
        {"a <b>b <b>c</b> d</b> e", {{"a ", false}, {"b c d", true}, {" e", false}}},
        {"open <b>to the end", {{"open ", false}, {"to the end", true}}},
        {"stray</b> close", {{"stray close", false}}},
        {"1 < 2 <i>x</i>", {{"1 < 2 <i>x</i>", false}}},
        {"<b></b>", {}},
        {"two\n<b>lines</b>", {{"two\n", false}, {"lines", true}}},
    };
    for (const Case& c : cases) {
        const std::vector<TextRun> runs = ParseRichText(c.text);
        ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text) << c.text;
            EXPECT_EQ(runs[i].bold, c.runs[i].bold) << c.text;
        }
    }
    EXPECT_EQ(StripRichTextTags("<b>EASY</b> #1"), "EASY #1");
    // A bold base makes everything bold.
    ASSERT_EQ(ParseRichText("a<b>b</b>", true).size(), 1u);
}

TEST(ColorTest, HtmlCodesParse) {
    const auto grass = ParseHtmlColor("#27d169");
    ASSERT_TRUE(grass.has_value());
    EXPECT_EQ(*grass, Color::FromBytes(0x27, 0xd1, 0x69));
    EXPECT_EQ(*ParseHtmlColor("228749"), Color::FromBytes(0x22, 0x87, 0x49));
    EXPECT_EQ(*ParseHtmlColor("#fff"), Color::White());
    // An eight-digit code ends with the alpha value, here 0x77 = 119.
    EXPECT_EQ(*ParseHtmlColor("#9aff9877"), Color::FromBytes(154, 255, 152, 119));
    for (const char* bad : {"", "#", "#12345", "#gg0000", "#1234567"}) {
        EXPECT_FALSE(ParseHtmlColor(bad).has_value()) << bad;
    }
    // The channels are mixed independently: red is (0 + 1) / 2 and alpha is (1 + 0) / 2, so white
    // still counts in full although it is transparent.
    const Color mid = LerpColor(Color::Black(), Color::White().WithAlpha(0), 0.5f);
    EXPECT_FLOAT_EQ(mid.r, 0.5f);
    EXPECT_FLOAT_EQ(mid.a, 0.5f);
}

TEST(AffineTest, ComposeInvertAndDecompose) {
    const Affine2 t = Affine2::Compose({3, -1}, 30, {2, 0.5f});
    const Vec2 p{1.5f, -4};
    const Vec2 back = t.Inverse().Apply(t.Apply(p));
    EXPECT_NEAR(back.x, p.x, 1e-5);
    EXPECT_NEAR(back.y, p.y, 1e-5);
    // Angle and scales can be read back like this because the scale is applied before the
    // rotation. The other way round, the uneven scale of 2 and 0.5 would bend the angle away from
    // 30.
    EXPECT_NEAR(t.RotationDegrees(), 30, 1e-4);
    EXPECT_NEAR(t.AxisScale().x, 2, 1e-5);
    EXPECT_NEAR(t.AxisScale().y, 0.5f, 1e-5);
}

}  // namespace
}  // namespace bivo
