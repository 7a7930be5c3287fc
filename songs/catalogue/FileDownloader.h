#pragma once
// Song files and remote catalogues. Only the local half of the localization source exists yet:
// the downloaded table in the data folder, else the built-in one. Downloads come with the
// downloader.

#include <string>

class FileDownloader {
public:
    // The localization table text to use now: the data folder's "Localization.csv" when it
    // exists and is not empty, else the built-in "Localization" (empty text, logged, when even
    // that is missing).
    [[nodiscard]] static std::string LoadLanguageData();
};
