#pragma once
// A text label that shows the translation of its key and refreshes itself on every language
// change. It drives the hr::Text on its own node. A label made from a template takes its key from
// the text the template gives the label ("READ_ERROR"), so a template names keys where the text
// would stand.

#include "core/LocalizationManager.h"
#include "platform/engine/Component.h"

#include <string>

namespace hr {
class Text;
}

class LocalizedText : public hr::Component {
public:
    std::string key;
    std::string text; // what the label shows

    LocalizedText() = default;
    explicit LocalizedText(std::string key) : key(std::move(key)) {}

    // Takes the node's text label; when a manager exists, subscribes to language changes and
    // shows the key's translation.
    void Awake() override;
    // Sets the key and shows its translation at once.
    void ChangeKey(std::string newKey);
    void LanguageHasChanged();

private:
    hr::Text *label_ = nullptr;
    // Ends the subscription when the label is destroyed.
    LocalizationManager::Subscription handler_;
};
