#pragma once
// A label that shows the translation of its key and refreshes itself on every language change.
// It keeps the text it shows and hands each new text to `show`, which the screen owning the UI
// text label sets; without one, the text goes to the interface Text on the label's own node.
// Template value: "key".

#include "core/LocalizationManager.h"
#include "platform/engine/Component.h"

#include <functional>
#include <string>

class LocalizedText : public hr::Component {
public:
    std::string key;
    std::string text; // what the label shows

    LocalizedText() = default;
    // `show` receives every text the label takes (may be empty).
    explicit LocalizedText(std::string key, std::function<void(const std::string &)> show = {});

    // Subscribes to language changes (when a manager exists) and shows the key's translation.
    void Awake() override;
    // Sets the key and shows its translation at once.
    void ChangeKey(std::string newKey);
    void LanguageHasChanged();

private:
    std::function<void(const std::string &)> show_;
    // Ends the subscription when the label is destroyed.
    LocalizationManager::Subscription handler_;
};
