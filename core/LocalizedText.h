#pragma once
// A label that shows the translation of its key and refreshes itself on every language change.
// It keeps the text it shows; the UI text it drives is attached by the screen that owns it.

#include "core/LocalizationManager.h"

#include <functional>
#include <string>

class LocalizedText {
public:
    std::string key;
    std::string text; // what the label shows

    // `show` receives every text the label takes (may be empty).
    explicit LocalizedText(std::string key, std::function<void(const std::string &)> show = {});
    // The subscription calls back into this object: it stays where it was made.
    LocalizedText(const LocalizedText &) = delete;
    LocalizedText &operator=(const LocalizedText &) = delete;

    // Sets the key and shows its translation at once.
    void ChangeKey(std::string newKey);
    void LanguageHasChanged();

private:
    std::function<void(const std::string &)> show_;
    LocalizationManager::Subscription handler_;
};
