#include "core/LocalizedText.h"

#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

LocalizedText::LocalizedText(std::string k, std::function<void(const std::string &)> show)
    : key(std::move(k)), show_(std::move(show)) {}

void LocalizedText::Awake() {
    // A label from a template shows its text in the interface text on its own node.
    if (!show_)
        if (hr::Text *label = node().GetComponent<hr::Text>())
            show_ = [target = hr::Ref<hr::Text>(label)](const std::string &shown) {
                if (target)
                    target->text = shown;
            };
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
