#include "services/text_unescape.h"

#include <cctype>
#include <cstdint>

#include "platform/core/game_error.h"

namespace bivo {
namespace {

// The size of the code point picks one to four bytes: 0xE9 takes the second branch and gives C3
// A9. Surrogate values are not filtered here, so the caller must resolve them first.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

[[noreturn]] void Fail(std::string_view stored, std::string_view why) {
    throw GameError("Translation - Invalid escape (" + std::string(why) +
                    "): " + std::string(stored));
}

std::uint32_t ReadHex(std::string_view stored, std::size_t pos, std::size_t digits) {
    // The length test comes first, so the loop cannot read past the end. For "00E9" the value runs
    // 0, 0, 14, 233.
    if (pos + digits > stored.size()) {
        Fail(stored, "too few hexadecimal digits");
    }
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const char c = stored[pos + i];
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            Fail(stored, "not a hexadecimal digit");
        }
        const std::uint32_t digit =
            std::isdigit(static_cast<unsigned char>(c))
                ? static_cast<std::uint32_t>(c - '0')
                : static_cast<std::uint32_t>(std::tolower(static_cast<unsigned char>(c)) - 'a' +
                                             10);
        value = value * 16 + digit;
    }
    return value;
}

}  // namespace

std::string UnescapeTranslationText(std::string_view stored) {
    std::string out;
    out.reserve(stored.size());
    std::uint32_t pendingHighSurrogate = 0;  // a \u high surrogate waiting for its low half
    auto flushSurrogate = [&] {
        if (pendingHighSurrogate != 0) {
            AppendUtf8(out, 0xFFFD);
            pendingHighSurrogate = 0;
        }
    };
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const char c = stored[i];
        if (c != '\\') {
            flushSurrogate();
            out.push_back(c);
            continue;
        }
        if (i + 1 >= stored.size()) {
            Fail(stored, "backslash at the end");
        }
        const char e = stored[++i];
        if (e == 'u') {
            const std::uint32_t unit = ReadHex(stored, i + 1, 4);
            // Leaves i on the last digit; the loop's ++i steps past it.
            i += 4;
            if (unit >= 0xDC00 && unit <= 0xDFFF && pendingHighSurrogate != 0) {
                AppendUtf8(out,
                           0x10000 + ((pendingHighSurrogate - 0xD800) << 10) + (unit - 0xDC00));
                pendingHighSurrogate = 0;
                continue;
            }
            // An unpaired high half must be written before this unit, or its U+FFFD would land in
            // the wrong place.
            flushSurrogate();
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                pendingHighSurrogate = unit;
            } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
                AppendUtf8(out, 0xFFFD);  // a low half without its high half
            } else {
                AppendUtf8(out, unit);
            }
            continue;
        }
        flushSurrogate();
        switch (e) {
            case 'n':
                out.push_back('\n');
                break;
            case 'r':
                out.push_back('\r');
                break;
            case 't':
                out.push_back('\t');
                break;
            case 'x':
                // The two digits are a code point, not a raw byte: \xE9 becomes the two bytes C3
                // A9.
                AppendUtf8(out, ReadHex(stored, i + 1, 2));
                i += 2;
                break;
            default:
                // The underscore is refused along with letters and digits.
                if (std::isalnum(static_cast<unsigned char>(e)) || e == '_') {
                    Fail(stored, std::string("unknown escape \\") + e);
                }
                out.push_back(e);  // \\ and a backslash before punctuation or a blank
                break;
        }
    }
    flushSurrogate();
    return out;
}

}  // namespace bivo
