#include "core/LocalizedText.h"

LocalizedText::LocalizedText(std::string k, std::function<void(const std::string &)> show)
    : key(std::move(k)), show_(std::move(show)) {}

void LocalizedText::Awake() {
    if (!LocalizationManager::instance)
        return;
    handler_ = LocalizationManager::instance->SubscribeLanguageChange([this] { LanguageHasChanged(); });
    LanguageHasChanged();
}

void LocalizedText::ChangeKey(std::string newKey) {
    key = std::move(newKey);
    LanguageHasChanged();
}

void LocalizedText::LanguageHasChanged() {
    text = LocalizationManager::GetString(key);
    if (show_)
        show_(text);
}
