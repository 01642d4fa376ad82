// Every log line stays one line, whatever text from outside it quotes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/log_capture.h"

namespace bivo {
namespace {

TEST(Log, NoTextCanForgeALineOfItsOwn) {
    struct Case {
        std::string written;
        std::string logged;
    };
    // Control bytes become a backslash, an x and two hex digits, while a backslash and the two
    // UTF-8 bytes of one letter stay as written.
    const Case cases[] = {
        {"Country: PT\n[info] Saving works again", "Country: PT\\x0a[info] Saving works again"},
        {"value \x1b[2J\r\x7f end", "value \\x1b[2J\\x0d\\x7f end"},
        {"plain text with \\ and \xc3\xa7", "plain text with \\ and \xc3\xa7"},  // untouched
    };
    for (const Case& c : cases) {
        LogCapture log;
        Log::Warning(c.written);
        EXPECT_EQ(log.Lines(), std::vector<std::string>{c.logged});
    }
}

TEST(Log, QuotedOutsideTextIsEscapedAndCut) {
    // Here the backslash is doubled too, so text that already spells \x01 stays distinct from an
    // escaped byte.
    EXPECT_EQ(Log::Escape("a\\b\x01\xff"), "a\\\\b\\x01\\xff");
    const std::string longText(300, 'x');
    // The note gives the full length, 300, not the number of bytes cut.
    EXPECT_EQ(Log::Escape(longText), std::string(Log::MAX_QUOTED_BYTES, 'x') + "... (300 bytes)");
}

}  // namespace
}  // namespace bivo
