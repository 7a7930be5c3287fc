#pragma once
// A song from a content file named on the command line (`--song FILE.mid` or `FILE.bin`), so the
// autoplay plays a file that is not in the catalogue. The file goes into the song folder as the
// downloader would have stored it, with the ".mp3" beside it or, without one, silence as long as
// its notes, and gets a catalogue row of its own; the run then starts like any other song's.

#include "platform/engine/Result.h"

#include <string>
#include <string_view>

class LocalSong {
public:
    // The value names a file of its own: it ends with ".mid" or ".bin" and the file exists.
    [[nodiscard]] static bool IsFile(const std::string &value);
    // Stores the file's song and adds its row; returns the row's Path. Fails when the file is not
    // content the game reads, its name is not a plain file name, or the catalogue already holds a
    // song of that name (whose downloaded files must stay as they are).
    [[nodiscard]] static hr::Result<std::string> Install(const std::string &path);
};
