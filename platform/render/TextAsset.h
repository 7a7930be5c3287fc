#pragma once
// TextAsset: the text of a packed file, loaded by Resources from its path without the ending
// ("Config/songs" is assets/Config/songs.csv, .json or .txt, tried in that order).

#include <string>

namespace hr {

struct TextAsset {
    std::string name; // the file name without folder or ending
    std::string path; // the resource path it was loaded from
    std::string text;
};

} // namespace hr
