/*
 * Writes translated texts into a list of labels, on request and on each language change. The
 * subscription is held from OnEnable to OnDisable, so a disabled screen is not called back.
 */
#include "menus/menu_translation_pool.h"

#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "services/game_manager.h"

namespace bivo {

void BivoMenuTranslationPool::OnEnable() {
    languageChanged_ =
        BivoGameManager::OnLanguageChanged.Subscribe([this] { ExecuteTranslationOnScreen(); });
}

void BivoMenuTranslationPool::OnDisable() {
    languageChanged_.Reset();
}

void BivoMenuTranslationPool::ExecuteTranslationOnScreen() {
    if (!BivoGameManager::HasInstance()) {
        return;
    }
    const BivoTranslationManager& translation =
        *BivoGameManager::GetInstanceOrInitialize().translationManager;
    // Leaves the labels alone until a table is loaded; the language change signal then brings
    // another pass.
    if (!translation.IsTranslationInitialized()) {
        return;
    }
    for (Node* label : linkElements) {
        try {
            const std::optional<std::string> text =
                translation.GetTranslatedElement(label->GetName());
            // A label without a translation or without a text component is skipped, and the loop
            // goes on.
            if (text.has_value() && label->GetText() != nullptr) {
                label->GetText()->text = *text;
            }
        } catch (const std::exception& e) {
            Log::Error(std::string("Menu translation stopped: ") + e.what());
            return;
        }
    }
}

}  // namespace bivo
