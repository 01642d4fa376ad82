/*
 * Sets up the match screen for the tutorial tests, with the board and the texts read from the
 * game's own resource files. TutorialScreen registers the scene, builds a match from one board
 * line and opens it; its constructor does all of this, so a test can step frames at once. The
 * scene's services look texts up in a map that the screen or the test fixture owns. The remaining
 * helpers read the panel's nodes, tap its close button and step frames until a condition holds.
 */
#pragma once

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "match_screen/match_screen_layout.h"
#include "match_screen/match_screen_script.h"
#include "match_screen/tutorial_actions_layout.h"
#include "match_screen/tutorial_actions_script.h"
#include "match_test_support.h"
#include "platform/scene/node.h"
#include "platform/storage/resource_locator.h"
#include "services/text_unescape.h"
#include "tutorial/tutorial_factory.h"
#include "tutorial/tutorial_manager.h"

namespace bivo::test {

// The first easy board, as shipped (5 x 5; see the tutorial notes).
inline std::string ShippedTutorialBoardLine() {
    // Only the first line is read. A file that can't be opened gives an empty string here, not an
    // error.
    std::ifstream in(std::string(BIVO_SOURCE_RESOURCES_DIR) + "/boards_easy.txt");
    std::string line;
    std::getline(in, line);
    return line;
}

// The texts of the game in one language ("EN", "PT", "ES"), "KEY;;;text" per line, unescaped
// as the game does.
inline std::map<std::string, std::string> LanguageTexts(const std::string& code) {
    std::map<std::string, std::string> texts;
    std::ifstream in(std::string(BIVO_SOURCE_RESOURCES_DIR) + "/lang_" + code + ".txt");
    for (std::string line; std::getline(in, line);) {
        // The split is at the first separator, so "A;;;b;;;c" gives key "A" and text "b;;;c".
        // Lines without a separator are skipped, and a repeated key keeps its last text.
        const auto sep = line.find(";;;");
        if (sep != std::string::npos) {
            texts[line.substr(0, sep)] = UnescapeTranslationText(line.substr(sep + 3));
        }
    }
    return texts;
}

inline std::map<std::string, std::string> EnglishTexts() {
    return LanguageTexts("EN");
}

// The recording fake, with the game's English texts.
class TranslatedMatchServices : public FakeMatchServices {
public:
    TranslatedMatchServices(FakeGame& game, const std::map<std::string, std::string>& texts)
        : FakeMatchServices(game), texts_(texts) {}
    std::optional<std::string> GetTranslatedText(const std::string& key) override {
        // A missing key gives nullopt, which stays distinct from a key whose text is empty.
        const auto it = texts_.find(key);
        return it == texts_.end() ? std::nullopt : std::optional<std::string>(it->second);
    }

private:
    // Held by reference: the map must outlive these services, and later changes to it show in the
    // lookups.
    const std::map<std::string, std::string>& texts_;
};

// The match screen on the first easy board, with the shipped tutorial script (or none).
struct TutorialScreen {
    MatchScreenHarness m;
    std::map<std::string, std::string> texts = EnglishTexts();
    ResourceLocator resources{BIVO_SOURCE_RESOURCES_DIR};

    explicit TutorialScreen(bool withTutorial = true,
                            const std::string& boardLine = ShippedTutorialBoardLine()) {
        // The builder keeps this pointer and uses m.game and texts when it runs, so the screen
        // must stay where it was constructed.
        m.H().RegisterScene("SceneMatch", [this](Scene& scene) {
            BuildSceneMatch(scene, std::make_unique<TranslatedMatchServices>(m.game, texts), 11);
        });
        BivoMatchEnvironment env;
        env.clock = &m.H().GetBackend().GetManualClock();
        env.random = &m.game.random;
        if (withTutorial) {
            env.buildTutorialManager = MakeTutorialManagerBuilder(*env.clock, resources);
        }
        m.game.match = BivoCurrentMatch::BuildFromStatic(
            BivoStaticBoardRaw::BuildFromTextLine(boardLine, false), 0, env);
        m.Open(nullptr);
    }

    BivoMatchScreenScript& Screen() { return m.Screen(); }
    BivoCurrentMatch& Match() { return m.Match(); }
    // Dereferenced unchecked, so call it only when the match has a tutorial manager.
    BivoTutorialManager& Tutorial() { return *Match().tutorialManager; }

    bool IsPanelOpen() {
        Node* panel = Screen().Tutorial().linkPanelTutorialFullscreen;
        return panel != nullptr && panel->IsActiveInHierarchy();
    }
    std::string Text(Node* node) {
        return node != nullptr && node->GetText() != nullptr ? node->GetText()->text : "";
    }
    std::string Title() { return Text(Screen().Tutorial().linkTutorialFullscreenTitleText); }
    bool Shown(Node* node) { return node != nullptr && node->IsActiveInHierarchy(); }
    // The close button, tapped as a finger would.
    void TapClose() {
        // The panel must already exist, as neither it nor the button is checked for null.
        Node* button =
            Screen().Tutorial().linkPanelTutorialFullscreen->FindChild(TUTORIAL_PANEL_CLOSE_BUTTON);
        m.H().TapNode(*button);
        m.H().Step(2);
    }
    // Steps frames until the test holds; false when maxSeconds went by first.
    bool StepUntil(const std::function<bool()>& test, double maxSeconds = 30.0) {
        // The deadline is on the harness's clock: from 12 with the default limit, it gives up once
        // Now passes 42. The test runs before the deadline check, so a condition that already
        // holds steps no frame.
        const float end = m.Now() + static_cast<float>(maxSeconds);
        while (!test()) {
            if (m.Now() > end) {
                return false;
            }
            m.H().Step();
        }
        return true;
    }
};

}  // namespace bivo::test
