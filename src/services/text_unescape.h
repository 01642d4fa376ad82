#pragma once

#include <string>
#include <string_view>

namespace bivo {

// Decodes the backslash escapes of a stored translation text: \n \r \t, \\ for one backslash,
// \uXXXX (one UTF-16 unit; a surrogate pair becomes one character), \xXX (one character), and a
// backslash before any other non-alphanumeric character stands for that character. A backslash
// before another letter or digit, a short \u or \x, or a lone backslash at the end is a GameError.
// The result is UTF-8.
std::string UnescapeTranslationText(std::string_view stored);

}  // namespace bivo
