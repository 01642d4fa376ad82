#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace bivo {

// Where Debian's fonts-dejavu-core puts the game's two faces; the web build bundles them at the
// same paths.
inline constexpr const char* DEJAVU_SANS_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* DEJAVU_SANS_BOLD_FILE =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The font file fontconfig picks for a pattern such as "DejaVu Sans" or "DejaVu Sans:bold": from
// the system's configuration, or from configFile alone when one is given. Empty when fontconfig
// knows no font at all, and always in the browser, which has no fontconfig.
std::optional<std::string> FontconfigFile(const std::string& pattern,
                                          const std::filesystem::path& configFile = {});

// The game's default file of a face: what fontconfig picks for DejaVu Sans (bold or not), else
// the fonts-dejavu-core file. Asked once per run.
const std::string& DefaultFontFile(bool bold);

}  // namespace bivo
