#pragma once
// One row of the music-file browser: the text shown, the full path of the folder or file, and
// its kind.

#include "songs/catalogue/FileObjectType.h"

#include <string>
#include <utility>

struct FileObjectItem {
    std::string Name;
    std::string Path;
    FileObjectType Type = FileObjectType::Folder;

    FileObjectItem() = default;
    FileObjectItem(std::string name, std::string path, FileObjectType type)
        : Name(std::move(name)), Path(std::move(path)), Type(type) {}
};
