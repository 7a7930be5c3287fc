/*
 * Turns a CSV table into a dictionary for one language and tells subscribers when it has been
 * replaced. GetDictionary runs Read and then raises the change, and GetString answers from the
 * dictionary through the live instance. Handlers sit in a shared block that the manager owns and
 * subscriptions only watch, so either side can be destroyed first. CheckTable examines a text on
 * its own, without touching the manager or its dictionary.
 */
#include "core/LocalizationManager.h"

#include "core/AppService.h"
#include "core/CsvReader.h"
#include "core/PlayerData.h"
#include "platform/engine/Check.h"
#include "platform/engine/Log.h"

// Ids start at 1, leaving 0 for a subscription that holds nothing. The map is ordered by id, so
// handlers run in the order they subscribed.
struct LocalizationManager::Subscription::Handlers {
    int nextId = 1;
    std::map<int, LanguageChangeHandler> byId;
};

LocalizationManager *LocalizationManager::instance = nullptr;

// The source ends up with no handlers and id 0, so its destructor cannot remove the handler that
// now belongs to this object.
LocalizationManager::Subscription::Subscription(Subscription &&other) noexcept
    : handlers_(std::move(other.handlers_)), id_(other.id_) {
    other.id_ = 0;
}

LocalizationManager::Subscription &LocalizationManager::Subscription::operator=(Subscription &&other) noexcept {
    if (this != &other) {
        // The handler held so far is removed first; once its id is overwritten, nothing could
        // unsubscribe it.
        Reset();
        handlers_ = std::move(other.handlers_);
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

// The lock fails once the manager is gone, and then there is nothing to erase. Calling this twice
// is harmless because the first call clears the pointer.
void LocalizationManager::Subscription::Reset() {
    if (auto handlers = handlers_.lock())
        handlers->byId.erase(id_);
    handlers_.reset();
    id_ = 0;
}

LocalizationManager::LocalizationManager() : handlers_(std::make_shared<Subscription::Handlers>()) {
    if (!instance)
        instance = this;
}

LocalizationManager::~LocalizationManager() {
    if (instance == this)
        instance = nullptr;
}

// The second argument tells whether this is the live manager or a duplicate.
void LocalizationManager::Awake() { AppService::KeepOrDestroy(*this, instance == this); }

LocalizationManager::Subscription LocalizationManager::SubscribeLanguageChange(LanguageChangeHandler handler) {
    int id = handlers_->nextId++;
    handlers_->byId.emplace(id, std::move(handler));
    return Subscription(handlers_, id);
}

void LocalizationManager::RaiseLanguageChange() {
    // A handler may subscribe or unsubscribe others: walk a copy of the ids and skip the gone.
    std::vector<int> ids;
    // A handler added during the round is not in this copy, so it is first called at the next
    // change.
    for (const auto &[id, handler] : handlers_->byId)
        ids.push_back(id);
    for (int id : ids) {
        auto it = handlers_->byId.find(id);
        if (it != handlers_->byId.end() && it->second) {
            LanguageChangeHandler handler = it->second; // the handler may unsubscribe itself
            handler();
        }
    }
}

// The result is a copy, so it survives a later table read. A missing key such as "PLAY_NOW" comes
// back as "PLAY NOW".
std::string LocalizationManager::GetString(std::string_view key) {
    if (!instance || !instance->localizedText)
        return std::string(key);
    auto it = instance->localizedText->find(std::string(key));
    if (it != instance->localizedText->end())
        return it->second;
    std::string readable(key);
    for (char &c : readable)
        if (c == '_')
            c = ' ';
    return readable;
}

void LocalizationManager::GetDictionary(std::string_view csvText, std::string_view langID) {
    HR_CHECK_VOID(instance, "LocalizationManager::GetDictionary: no manager exists");
    instance->Read(csvText, langID);
    // Raised after the read, so a handler that calls GetString gets the new texts. It is raised
    // even when Read stopped early and left the dictionary empty.
    instance->RaiseLanguageChange();
}

namespace {

// Removes blanks and tabs at both ends and leaves those inside; text made only of them becomes
// empty.
std::string Trim(std::string_view text) {
    size_t a = 0, b = text.size();
    while (a < b && (text[a] == ' ' || text[a] == '\t'))
        ++a;
    while (b > a && (text[b - 1] == ' ' || text[b - 1] == '\t'))
        --b;
    return std::string(text.substr(a, b - a));
}

// Turns the two characters backslash and n into one line break, so a cell can hold several lines.
// Any other backslash is kept, including one at the very end.
std::string WithLineBreaks(std::string_view cell) {
    std::string out;
    out.reserve(cell.size());
    for (size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] == '\\' && i + 1 < cell.size() && cell[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += cell[i];
        }
    }
    return out;
}

} // namespace

hr::Status LocalizationManager::CheckTable(std::string_view csvText) {
    if (csvText.starts_with("\xEF\xBB\xBF"))
        csvText.remove_prefix(3);
    // With no line break, the whole text is taken as the header, and the later test on this
    // position reports a table without texts.
    const size_t end = csvText.find('\n');
    std::string_view headerLine = csvText.substr(0, end);
    // Lines may end in CR LF; the CR left by the cut would otherwise become part of the last
    // column name.
    if (headerLine.ends_with('\r'))
        headerLine.remove_suffix(1);
    std::optional<size_t> keyColumn, englishColumn;
    const CsvReader::Row header = CsvReader::SplitLine(headerLine);
    for (size_t c = 0; c < header.size(); ++c) {
        const std::string name = Trim(header[c]);
        if (name == defaultKey && !keyColumn)
            keyColumn = c;
        if (name == defaultLanguage && !englishColumn)
            englishColumn = c;
    }
    if (!keyColumn || !englishColumn)
        return hr::MakeError("the first line is not a header with a '{}' and an '{}' column", defaultKey,
                             defaultLanguage);
    if (end == std::string_view::npos)
        return hr::MakeError("the table holds no text");
    // One row with both a key and a default text is enough. Each column index is tested against
    // the row's size first, because rows can be shorter than the header.
    for (const CsvReader::Row &row : CsvReader::Split(csvText.substr(end + 1)))
        if (*keyColumn < row.size() && *englishColumn < row.size() && !row[*keyColumn].empty() &&
            !row[*englishColumn].empty())
            return {};
    return hr::MakeError("the table holds no text");
}

void LocalizationManager::Read(std::string_view csvText, std::string_view langID) {
    std::string language(langID);
    // An empty name means the profile's language, or English while no profile object exists. The
    // enumeration name works here because it is also the column header.
    if (language.empty())
        language = std::string(LanguageName(PlayerData::Instance ? PlayerData::Instance->Language : Language::English));
    if (csvText.starts_with("\xEF\xBB\xBF")) // a byte-order mark is not part of the first header
        csvText.remove_prefix(3);

    // The old dictionary is discarded before parsing. From here on a table counts as read, so even
    // if it turns out empty, GetString changes underscores to blanks instead of returning keys
    // unchanged.
    localizedText.emplace();
    supportedList.clear();
    std::vector<CsvReader::Row> rows = CsvReader::Split(csvText);
    if (rows.empty()) {
        hr::Log::Warning("LocalizationManager::GetDictionary: the table is empty");
        return;
    }

    // The first column serves as the key column when no header carries the key name.
    size_t keyColumn = 0;
    std::optional<size_t> languageColumn, englishColumn;
    for (size_t c = 0; c < rows[0].size(); ++c) {
        std::string header = Trim(rows[0][c]);
        if (header.empty())
            continue;
        supportedList.push_back(header);
        if (header == defaultKey)
            keyColumn = c;
        // The first matching column wins if a language is listed twice.
        if (header == language && !languageColumn)
            languageColumn = c;
        if (header == defaultLanguage && !englishColumn)
            englishColumn = c;
    }
    // Past this block the language column is set, which the row loop relies on. For example, a
    // request for "Vietnamese" in a table with only "Key" and "English" reads the English cells.
    if (!languageColumn) {
        if (!englishColumn) {
            hr::Log::Warning("LocalizationManager::GetDictionary: the table has neither a '{}' nor an '{}' column",
                             language, defaultLanguage);
            return;
        }
        hr::Log::Info("LocalizationManager::GetDictionary: no '{}' column; reading '{}'", language, defaultLanguage);
        languageColumn = englishColumn;
    }

    for (const CsvReader::Row &row : rows) {
        // A row too short for either column, or without a key, adds no entry; its key is then
        // answered by GetString's fallback.
        if (keyColumn >= row.size() || *languageColumn >= row.size() || row[keyColumn].empty())
            continue;
        // emplace leaves an existing entry untouched, which is what keeps the first translation.
        auto [it, added] = localizedText->emplace(row[keyColumn], WithLineBreaks(row[*languageColumn]));
        if (!added)
            hr::Log::Warning("LocalizationManager::GetDictionary: key '{}' appears twice; the first is kept",
                             row[keyColumn]);
    }
}
