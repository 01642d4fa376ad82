/*
 * Runs one pass over linkElements at screen start and on each language event, overwriting label
 * texts in place.
 */
#include "services/translation_pool.h"

#include <exception>

#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "services/translation_manager.h"

namespace bivo {

void BivoTranslationPool::OnEnable() {
    // The callback captures this, so it must not outlive the pool; OnDisable ends it by resetting
    // the stored subscription.
    languageSubscription_ = languageChanged_.Subscribe([this] { CallbackLanguageChanged(); });
}

void BivoTranslationPool::ExecuteTranslationOnScreen() {
    if (translation_ == nullptr || !translation_->IsTranslationInitialized()) {
        return;
    }
    for (Node* label : linkElements) {
        if (label == nullptr || label->GetText() == nullptr) {
            continue;
        }
        try {
            // An empty optional leaves this label unchanged and the pass goes on, whereas a
            // missing key throws.
            if (std::optional<std::string> text =
                    translation_->GetTranslatedElement(label->GetName())) {
                label->GetText()->text = *text;
            }
        } catch (const std::exception& e) {
            Log::Error(e.what());
            return;  // the labels from here on keep their old texts
        }
    }
}

}  // namespace bivo
