// A translation file loaded as the game loads it at start: as Portuguese, with the shipped English
// file beside it, and as the English file itself. Every key is looked up as the screens' label
// pools do and every composing operation formats its texts with the arguments the game passes.
// A file that does not read never stops the game (English or the key stands in), so the load and
// every composing operation must not fail at all; a lookup of a key no file holds fails with
// "Translation not found", which the label pools catch. No text may take long or much memory.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/core/game_error.h"
#include "services/translation_manager.h"

using namespace bivo;

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Runs one composing operation, which must not fail.
template <typename Fn>
void Compose(const char* what, Fn&& fn) {
    try {
        const std::string text = fn();
        if (text.size() > 64 * 1024) {
            fuzz::Finding(what, "a text of " + std::to_string(text.size()) + " bytes");
        }
    } catch (const std::exception& e) {
        fuzz::Finding(what, e);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLogs();
    static const std::string english =
        fuzz::ShippedResources().LoadTextResource("lang_EN").value_or("");
    // The first byte chooses which file the rest replaces.
    const bool asEnglish = size > 0 && (data[0] & 1) != 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    InMemoryTextResources resources;
    resources.Set("lang_EN", asEnglish ? text : english);
    resources.Set("lang_PT", text);
    BivoTranslationManager manager(nullptr, &resources);
    try {
        manager.SetLanguageAndLoad(asEnglish ? BivoLanguageType::EN : BivoLanguageType::PT);
    } catch (const std::exception& e) {
        fuzz::Finding("loading the language", e);  // the game would stop at start
    }

    // The screens' label pools look every key up and catch what fails.
    for (const BivoTranslationLine& line : manager.loadedTranslationLinesList) {
        try {
            manager.GetTranslatedElement(line.elemName);
        } catch (const GameError&) {
        } catch (const std::exception& e) {
            fuzz::Finding("looking a key up", e);
        }
        if (StartsWith(line.elemName, "TUT_OVEXPL_")) {
            const std::string code = line.elemName.substr(11);
            Compose("tutorial texts", [&] {
                return manager.GetTutorialOverlayExplainText(code) +
                       manager.GetTutorialOverlayActionText(code) +
                       manager.GetTutorialFullscreenTitle(code) +
                       manager.GetTutorialFullscreenBody(code);
            });
        }
    }

    for (const BivoDifficultyType diff : BivoDifficultyTypeMethods::enumTypesArray) {
        Compose("difficulty", [&] { return manager.GetDifficultyName(diff); });
        Compose("board title", [&] { return manager.GetWorldBoardDiffAndNum(diff, 400); });
    }
    Compose("loading video", [&] { return manager.GetPhraseLoadingVideo(); });
    Compose("daily reward", [&] { return manager.GetMainMenuDailyRewardBodyText(); });
    Compose("assistant", [&] {
        return manager.GetAssistantTitleAssistant() + manager.GetAssistantTitleTutorial() +
               manager.GetAssistantTitleIssueNumber(0, 1) +
               manager.GetAssistantTitleIssueNumber(2, 5) + manager.GetLineOrColString(true) +
               manager.GetLineOrColString(false) + manager.GetTentWord(true) +
               manager.GetTentWord(false);
    });
    for (const std::int32_t coins : {0, 7, 9, INT_MIN, INT_MAX}) {
        Compose("coins", [&] {
            return manager.GetCoinsOnWatchVideo(coins) + manager.GetNotEnoughCoinsForHint(coins, 3);
        });
    }
    using T = BivoValidationIssueType;
    const std::vector<std::vector<std::int32_t>> params = {
        {0, 0, 0}, {1, 4, 2}, {3, 32, 1}, {0, 7, 4}, {2, 2, 0}, {INT_MAX, INT_MAX, INT_MAX}};
    for (int type = 0; type < 16; ++type) {
        for (const auto& p : params) {
            Compose("issue text", [&] {
                try {
                    return manager.GetValidationIssueText(static_cast<T>(type), p);
                } catch (const GameError& e) {
                    if (StartsWith(e.what(), "Unknown issue type: ")) {
                        return std::string();  // not an issue the game raises
                    }
                    throw;
                }
            });
        }
    }
    return 0;
}
