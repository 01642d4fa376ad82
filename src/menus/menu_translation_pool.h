#pragma once

#include <vector>

#include "platform/scene/behaviour.h"

namespace bivo {

class Node;

// Fills the labels of a menu screen from the translation table: the key of each label is its
// own node name. It translates when the screen starts and again whenever a language was loaded,
// while it is active. A key missing from the table is logged and leaves that label and the ones
// after it as they were.
class BivoMenuTranslationPool : public Behaviour {
public:
    explicit BivoMenuTranslationPool(std::vector<Node*> labels) : linkElements(std::move(labels)) {}

    void ExecuteTranslationOnScreen();

    std::vector<Node*> linkElements;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override { ExecuteTranslationOnScreen(); }

private:
    Subscription languageChanged_;
};

}  // namespace bivo
