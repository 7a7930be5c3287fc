#pragma once
// Translated texts. One table, "Localization.csv" (a "Key" column and one column per language,
// quoted fields allowed), is read for one language at a time into a dictionary; GetString
// answers every screen; OnLanguageChange tells LocalizedText labels to refresh after each read.
//
// Rules: before the first table is read a key comes back unchanged; a key missing from the table
// comes back with every "_" turned into a blank; a language without a column reads the "English"
// column; a key that appears twice keeps its first translation (logged).

#include "platform/engine/Result.h"
#include "platform/engine/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class LocalizationManager : public hr::Component {
public:
    static LocalizationManager *instance;

    using LanguageChangeHandler = std::function<void()>;

    // An OnLanguageChange subscription; it unsubscribes when destroyed, also after the manager.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription &&other) noexcept;
        Subscription &operator=(Subscription &&other) noexcept;
        Subscription(const Subscription &) = delete;
        Subscription &operator=(const Subscription &) = delete;
        ~Subscription() { Reset(); }
        void Reset();

    private:
        friend class LocalizationManager;
        struct Handlers;
        Subscription(std::weak_ptr<Handlers> handlers, int id) : handlers_(std::move(handlers)), id_(id) {}
        std::weak_ptr<Handlers> handlers_;
        int id_ = 0;
    };

    // None until the first table is read.
    std::optional<std::unordered_map<std::string, std::string>> localizedText;
    // The non-empty headers of the last table read, in column order.
    std::vector<std::string> supportedList;
    static constexpr std::string_view defaultLanguage = "English";
    static constexpr std::string_view defaultKey = "Key";

    LocalizationManager();
    ~LocalizationManager() override;

    // Keeps the manager's object across scene changes (or destroys a duplicate's).
    void Awake() override;

    // Class-wide, over the live manager.
    [[nodiscard]] static std::string GetString(std::string_view key);
    // Reads the table `csvText` for the language named `langID` (empty: the profile's language)
    // and raises OnLanguageChange.
    static void GetDictionary(std::string_view csvText, std::string_view langID);
    // An error saying what is wrong unless `csvText` is a table the game can read: a header with
    // the key column and the default language, and at least one key with a default text. A
    // downloaded table is checked before it replaces the one on the device.
    [[nodiscard]] static hr::Status CheckTable(std::string_view csvText);

    // OnLanguageChange += handler, for as long as the subscription lives.
    [[nodiscard]] Subscription SubscribeLanguageChange(LanguageChangeHandler handler);

private:
    void Read(std::string_view csvText, std::string_view langID);
    void RaiseLanguageChange();

    std::shared_ptr<Subscription::Handlers> handlers_;
};
