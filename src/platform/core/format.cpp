/*
 * Rewrites a composite text in one left-to-right pass: text outside slots is copied, and a slot
 * changes only when its spec is all zeros. Nothing is rejected here; malformed text goes on to
 * fmt, whose error FormatComposite turns into a GameError.
 */
#include "platform/core/format.h"

#include <cctype>

namespace bivo {

std::string ToFmtSyntax(std::string_view composite) {
    std::string out;
    out.reserve(composite.size());
    for (std::size_t i = 0; i < composite.size(); ++i) {
        const char c = composite[i];
        // A lone '{' at the very end is copied as it is. In "{{0:00}}" the two opening braces go
        // out together, so 0:00 stays plain text.
        if (c != '{' || i + 1 >= composite.size() || composite[i + 1] == '{') {
            out.push_back(c);
            if (c == '{' && i + 1 < composite.size()) {  // keep an escaped "{{" whole
                out.push_back(composite[++i]);
            }
            continue;
        }
        const std::size_t close = composite.find('}', i);
        if (close == std::string_view::npos) {
            out.append(composite.substr(i));
            break;
        }
        std::string_view slot = composite.substr(i + 1, close - i - 1);
        const std::size_t colon = slot.find(':');
        if (colon != std::string_view::npos) {
            std::string_view spec = slot.substr(colon + 1);
            bool allZeros = !spec.empty();
            for (char s : spec) {
                allZeros = allZeros && s == '0';
            }
            if (allZeros) {  // "00" means zero-padded to that many digits
                out += '{';
                out.append(slot.substr(0, colon));
                // "{1:000}" has a spec of size 3 and becomes "{1:03}".
                out += ":0" + std::to_string(spec.size()) + "}";
                i = close;
                continue;
            }
        }
        out += '{';
        out.append(slot);
        out += '}';
        i = close;
    }
    return out;
}

}  // namespace bivo
