#pragma once
// The one entry from an encrypted content file (the bytes of a ".bin") to the note list of one
// difficulty. Each call decrypts and reads the content anew; everything happens before it
// returns.

#include "platform/engine/Result.h"
#include "songs/content/ContentKey.h"
#include "songs/content/Difficulty.h"
#include "songs/content/NoteData.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

class NoteGeneration {
public:
    using NotesCallback = std::function<void(std::vector<NoteData> notes)>;
    using ErrorLog = std::function<void(const std::string &message)>;

    // Decrypts with the build's content password and salt. A decryption or reader error, or a
    // stray note-off, is returned (neither callback runs). Content that decrypts to nothing goes
    // to errorLog as "MIDI file is empty" and returns success. Either callback may be empty.
    [[nodiscard]] static hr::Status LoadFileContent(std::span<const uint8_t> data, Difficulty difficulty,
                                                    const NotesCallback &callbackNoteData, const ErrorLog &errorLog);
    // The three lists of a run from one decryption and one read (the song loader's three calls
    // above give the same lists at three times the cost). Every failure is an error here,
    // content that decrypts to nothing included ("MIDI file is empty").
    struct RunNotes {
        std::vector<NoteData> easy;
        std::vector<NoteData> normal;
        std::vector<NoteData> advance;
    };
    [[nodiscard]] static hr::Result<RunNotes> LoadRunNotes(std::span<const uint8_t> data);
    [[nodiscard]] static hr::Result<RunNotes> LoadRunNotes(std::span<const uint8_t> data, const ContentKey &key);

    // The same with other key material (tests, tools).
    [[nodiscard]] static hr::Status LoadFileContent(std::span<const uint8_t> data, const ContentKey &key,
                                                    Difficulty difficulty, const NotesCallback &callbackNoteData,
                                                    const ErrorLog &errorLog);
};
