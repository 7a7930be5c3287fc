#pragma once
// The JSON form of the song catalogue: {"songs": [ {...}, ... ]}, one object per song with one
// member per Song field, named as the field, in field order; numbers as JSON numbers (PriceType
// as its member's value), TryPlay as a boolean, texts as strings. The remote value SongConfig
// carries it.
//
// Reading: a member that is missing (or null) keeps the field's default. A song object with a
// member of the wrong type, a PriceType that is no Currency or a Path that is not a plain file
// name is logged and skipped; the other songs still read.

#include "platform/engine/Result.h"
#include "songs/catalogue/Song.h"

#include <string>
#include <string_view>
#include <vector>

struct SongContainer {
    std::vector<Song> songs;

    [[nodiscard]] static std::string JsonEncode(const std::vector<Song> &songs);
    // An error when the text is not JSON or has no "songs" array.
    [[nodiscard]] static hr::Result<std::vector<Song>> JsonDecode(std::string_view text);
};
