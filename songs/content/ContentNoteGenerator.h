#pragma once
// Turns a decrypted content file into the note list of one difficulty. The content team writes
// each difficulty in its own band of note numbers; a note outside every band counts as Easy.
// Notes are timed at the file's first tempo (a song runs at one tempo) and listed in the order
// of their note-offs.

#include "platform/engine/Result.h"
#include "songs/content/Difficulty.h"
#include "songs/content/NoteData.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

class ContentNoteGenerator {
public:
    using ProgressCallback = std::function<void(double progress, const std::vector<NoteData> &notes)>;
    using CompleteCallback = std::function<void(std::vector<NoteData> notes)>;
    using ErrorCallback = std::function<void(const std::string &message)>;

    // Inclusive bands of note numbers, indexed by Difficulty.
    static constexpr std::array<uint8_t, 5> lowestNotes = {60, 72, 84, 96, 120};
    static constexpr std::array<uint8_t, 5> highestNotes = {64, 76, 88, 102, 124};
    // A note longer than this many ticks has a duration; a shorter one is a tap.
    static constexpr uint64_t kLongestTapTicks = 86;

    virtual ~ContentNoteGenerator() = default;

    // source: a decrypted Standard MIDI File. Empty content logs a warning and reports
    // "MIDI file is empty" to onError (nothing is returned as an error then). A reader error, a
    // file with no track, or a note-off with no open note-on of its number is returned as the
    // error, and no callback runs. On success onProgress(1.0, notes), then onComplete(notes).
    [[nodiscard]] virtual hr::Status GenerateNotes(std::span<const uint8_t> source, Difficulty difficulty,
                                                   const ProgressCallback &onProgress,
                                                   const CompleteCallback &onComplete, const ErrorCallback &onError);

    // The lists of all five difficulties from one read of `source` (indexed by Difficulty), with
    // the errors of GenerateNotes; empty content is an error here ("MIDI file is empty").
    using AllLists = std::array<std::vector<NoteData>, static_cast<size_t>(Difficulty::NUM_TYPE)>;
    [[nodiscard]] static hr::Result<AllLists> GenerateAllLists(std::span<const uint8_t> source);

    // The first band (SuperEasy to SuperHard) that holds the note; Easy when none does.
    static Difficulty GetSuitableDifficulty(int note);
};
