#pragma once

#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/event.h"

namespace bivo {

class BivoTranslationManager;
class Node;

// Fills a screen's text labels from the translation table: the key of a label is its node's
// name. Runs when the screen starts and again whenever a language is loaded, while active.
class BivoTranslationPool : public Behaviour {
public:
    // translation: the table to use; languageChanged: raised after a language was loaded (the
    // game manager's OnLanguageChanged). Both must outlive the screen.
    BivoTranslationPool(BivoTranslationManager& translation, Event<>& languageChanged)
        : translation_(&translation), languageChanged_(languageChanged) {}

    // The labels it manages (nodes with a text), set when the screen is built.
    std::vector<Node*> linkElements;

    // Sets each label, in order, to its key's text. Does nothing before a language is loaded. A
    // missing key is logged and stops the pass: the labels from there on keep their old texts.
    void ExecuteTranslationOnScreen();
    void CallbackLanguageChanged() { ExecuteTranslationOnScreen(); }

protected:
    void Start() override { ExecuteTranslationOnScreen(); }
    void OnEnable() override;
    void OnDisable() override { languageSubscription_.Reset(); }

private:
    BivoTranslationManager* translation_;
    Event<>& languageChanged_;
    Subscription languageSubscription_;
};

}  // namespace bivo
