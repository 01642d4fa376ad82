/*
 * Checks that FormatComposite fills numbered slots from its arguments and throws when a slot has
 * none.
 */
#include "platform/core/format.h"

#include <gtest/gtest.h>

namespace bivo {
namespace {

TEST(FormatComposite, NumberedSlotsAndTwoDigitPadding) {
    struct Case {
        const char* text;
        std::string expected;
    };
    const Case cases[] = {
        {"{0} #{1}", "Board #7"},
        {"{2:00}:{1:00}", "05:07"},
        {"{{literal}} {0}", "{literal} Board"},
    };
    // Every case gets the same arguments, so {2:00} takes the 5 and {1:00} the 7.
    for (const Case& c : cases) {
        EXPECT_EQ(FormatComposite(c.text, "Board", 7, 5), c.expected) << c.text;
    }
}

TEST(FormatComposite, MissingArgumentIsAGameError) {
    EXPECT_THROW(FormatComposite("{0} and {3}", 1), GameError);
}

}  // namespace
}  // namespace bivo
