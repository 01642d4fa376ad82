#pragma once

#include <string>
#include <string_view>

namespace bivo {

// Whether an executable file of that name is in one of the folders of `path` (':'-separated, as
// the PATH variable; the process's PATH when omitted).
bool IsProgramOnPath(std::string_view program);
bool IsProgramOnPath(std::string_view program, std::string_view path);

}  // namespace bivo
