/*
 * Turns a key into the text of a label: waking finds the label and subscribes, and a language
 * change or a new key runs the same lookup.
 */
#include "core/LocalizedText.h"

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/ui/Text.h"

void LocalizedText::Awake() {
    label_ = node().GetComponent<hr::Text>();
    if (!label_)
        hr::Log::Error("LocalizedText: '{}' has no text label; the translation of '{}' is kept unshown", node().Path(),
                       key);
    // A key set beforehand wins; the label's own text must be taken before the first refresh
    // overwrites it.
    if (key.empty() && label_)
        key = label_->text;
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
    if (label_)
        label_->text = text;
}
