/*
 * Asks fontconfig which font file serves a pattern, and keeps the answers for the two faces for
 * the rest of the run, each with a fixed path behind it for when there is no answer.
 */
#include "platform/sdl/font_lookup.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

namespace bivo {

#ifdef __EMSCRIPTEN__
std::optional<std::string> FontconfigFile(const std::string&, const std::filesystem::path&) {
    return std::nullopt;
}
#else
std::optional<std::string> FontconfigFile(const std::string& pattern,
                                          const std::filesystem::path& configFile) {
    // A configuration of its own, destroyed after the question: the game asks twice per run.
    FcConfig* config = nullptr;
    if (configFile.empty()) {
        config = FcInitLoadConfigAndFonts();  // the system's, as FONTCONFIG_FILE may name it
    } else if ((config = FcConfigCreate()) != nullptr) {
        const auto* file = reinterpret_cast<const FcChar8*>(configFile.c_str());
        // FcTrue makes an unreadable file an error. Either failure must destroy the configuration
        // here, because the null check below returns before the FcConfigDestroy at the end.
        if (FcConfigParseAndLoad(config, file, FcTrue) == FcFalse ||
            FcConfigBuildFonts(config) == FcFalse) {
            FcConfigDestroy(config);
            config = nullptr;
        }
    }
    if (config == nullptr) {
        return std::nullopt;
    }
    std::optional<std::string> found;
    if (FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()))) {
        // Both substitutions have to come before FcFontMatch: the first applies the
        // configuration's aliases and rules, the second fills in properties the pattern left open.
        FcConfigSubstitute(config, wanted, FcMatchPattern);
        FcDefaultSubstitute(wanted);
        FcResult result = FcResultNoMatch;
        // This is the nearest font, not an exact one, so the file may belong to another family
        // than the pattern names.
        if (FcPattern* match = FcFontMatch(config, wanted, &result)) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
                // The string belongs to match, so it is copied before the pattern is destroyed.
                found = reinterpret_cast<const char*>(file);
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(wanted);
    }
    FcConfigDestroy(config);
    return found;
}
#endif

// The first call looks up both faces, whichever is asked for.
const std::string& DefaultFontFile(bool bold) {
    static const std::string regular = FontconfigFile("DejaVu Sans").value_or(DEJAVU_SANS_FILE);
    static const std::string boldFace =
        FontconfigFile("DejaVu Sans:bold").value_or(DEJAVU_SANS_BOLD_FILE);
    return bold ? boldFace : regular;
}

}  // namespace bivo
