#pragma once
// Built-in text resources: files packed in assets/, loaded by their path without the ending, as
// every packed resource is. Tables are CSV ("shopconfig_coins" is assets/shopconfig_coins.csv),
// documents JSON ("Text/NoteEvent" is assets/Text/NoteEvent.json); assets/README.md lists them.

#include "platform/engine/Result.h"

#include <string>
#include <string_view>

class TextResource {
public:
    // The text of the resource at `path` (the program's own constant, "/"-separated, no
    // ending). An error names the path when no file of a known ending exists or it cannot be
    // read.
    [[nodiscard]] static hr::Result<std::string> Load(std::string_view path);
};
