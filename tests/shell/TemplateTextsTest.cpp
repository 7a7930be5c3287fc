// Every interface text of the packed templates and scenes that names a localization key shows
// that key's text: it has the component that localizes it, and the packed table has the key. A
// label that misses either shows the bare key ("TAP_TO_PLAY") to the player.

#include "core/CsvReader.h"
#include "platform/services/Files.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// The packed files, read as the game reads them.
std::string ReadAll(const fs::path &path) {
    const std::string assets = hr::Files::DefaultAssetsFolder();
    hr::Result<std::string> text = hr::Files(assets, assets).ReadText(path.string());
    EXPECT_TRUE(text) << text.ErrorMessage();
    return text ? *text : std::string();
}

std::set<std::string> TableKeys(const fs::path &assets) {
    std::set<std::string> keys;
    for (const CsvReader::Row &row : CsvReader::Split(ReadAll(assets / "Localization.csv")))
        if (!row.empty())
            keys.insert(row[0]);
    return keys;
}

// Walks every node of a template and reports each Text whose text looks like a key.
void CheckNode(const nlohmann::json &node, const std::string &where, const std::set<std::string> &keys) {
    static const std::regex keyLike("[A-Z][A-Z0-9]*(_[A-Z0-9]+)+|[A-Z]{2,}");
    const std::string name = where + "/" + node.value("name", std::string("?"));
    if (const auto components = node.find("components"); components != node.end() && components->is_array()) {
        bool localized = false;
        std::string key;
        for (const auto &c : *components) {
            const std::string type = c.value("type", std::string());
            if (type == "LocalizedText")
                localized = true;
            else if (type == "Text")
                key = c.value("text", std::string());
        }
        if (std::regex_match(key, keyLike)) {
            SCOPED_TRACE(name + " shows '" + key + "'");
            EXPECT_TRUE(localized) << "a key with nothing to localize it";
            EXPECT_TRUE(keys.count(key)) << "a key the table does not have";
        }
    }
    if (const auto children = node.find("children"); children != node.end() && children->is_array())
        for (const auto &child : *children)
            CheckNode(child, name, keys);
}

TEST(TemplateTexts, EveryKeyShownIsLocalizedFromTheTable) {
    const fs::path assets = hr::Files::DefaultAssetsFolder();
    const std::set<std::string> keys = TableKeys(assets);
    ASSERT_GT(keys.size(), 10u) << "the packed localization table reads";
    int files = 0;
    for (const char *folder : {"Scenes", "Prefabs"})
        for (const auto &entry : fs::recursive_directory_iterator(assets / folder)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json")
                continue;
            ++files;
            const auto json = nlohmann::json::parse(ReadAll(entry.path()), nullptr, false);
            ASSERT_FALSE(json.is_discarded()) << entry.path();
            CheckNode(json, fs::relative(entry.path(), assets).generic_string(), keys);
        }
    EXPECT_GT(files, 0);
}

} // namespace
