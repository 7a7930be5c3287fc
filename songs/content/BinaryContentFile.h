#pragma once
// The content reader: turns the bytes of a Standard MIDI File into tracks of decoded events and
// merges the tracks into one time-ordered combined track.
//
// Contract:
// - Reads formats 0, 1 and 2. A format-0 file is one track; it has no combined track, and the
//   note generator walks that track itself.
// - Every length and count in the file is checked against the bytes that are really there. A
//   hostile file is refused with "Midi Failed to Load!" and its cause; it never crashes, hangs,
//   or makes the reader allocate by a length it declares. Memory grows with the file's real size.
// - Lenient where music programs differ and nothing is lost: a header longer than six bytes is
//   skipped past, chunks other than "MTrk" are skipped, a track chunk that runs past the end of
//   the file is read to the end, meta and system-exclusive lengths are variable-length numbers,
//   and running status carries across meta and system-exclusive events.
// - Refused: a delta time over four bytes ("Invalid Var Int"), running status with no status
//   before it, a tempo of 0, a division of 0 ticks, an event cut off by the end of its track.
// - Events are owned by the file; tracks hold borrowed pointers, and the events' texts and byte
//   arrays are views into a copy of the file's bytes that the file keeps. The file is movable
//   (the events and bytes stay where they are) and not copyable.

#include "platform/engine/Result.h"
#include "songs/content/BinaryContentHeader.h"
#include "songs/content/BinaryContentTrack.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class BinaryContentFile {
public:
    // Reads a whole file. The error reads "BinaryContentFile: Midi Failed to Load!: <cause>",
    // where the cause starts with "Not a valid midi file!", "Invalid track!", "Invalid Var Int"
    // or names the broken length, count or byte and where it is.
    [[nodiscard]] static hr::Result<BinaryContentFile> Load(std::span<const uint8_t> bytes);

    BinaryContentFile(BinaryContentFile &&) = default;
    BinaryContentFile &operator=(BinaryContentFile &&) = default;
    BinaryContentFile(const BinaryContentFile &) = delete;
    BinaryContentFile &operator=(const BinaryContentFile &) = delete;

    // Every event whose channel kind and meta kind both match, from the combined track when there
    // is one and isRequireOriginal is false, else from all tracks in track order, each in file
    // order.
    std::vector<BinaryContentEvent *> getAllMidiEventsofType(BinaryContentHelper::MidiChannelEvent eventChannelType,
                                                             BinaryContentHelper::MidiMetaEvent eventMetaType,
                                                             bool isRequireOriginal) const;

    // Builds combinedTrack from two or more tracks (with fewer, it stays empty). It rewrites the
    // shared events' sampleTime to the combined differences, so it runs once per file: a second
    // call does nothing.
    void CombineTracks();
    // The combined track, built on first use; null for a file of fewer than two tracks.
    const BinaryContentTrack *CombinedTrack();

    uint32_t MicroSecondsPerQuarterNote() const { return MPQN; }
    // Also sets BPM (60000000 / value, whole beats). A value of 0 is refused and logged.
    void SetMicroSecondsPerQuarterNote(uint32_t value);
    const BinaryContentHeader &MidiHeader() const { return mheader; }

    // Reads one variable-length number (up to four bytes, seven bits each, most significant
    // first) at currentIndex, and reports in numOfBytes how many bytes it took. Fails with
    // "Invalid Var Int" past four bytes and when the data ends inside the number.
    [[nodiscard]] static hr::Result<uint32_t> ReadDeltaTime(std::span<const uint8_t> data, size_t currentIndex,
                                                            size_t &numOfBytes);
    static uint8_t GetChannel(uint8_t statusbyte) { return statusbyte & 0x0F; }

    uint32_t BPM = 120;
    uint32_t MPQN = 500000;
    BinaryContentHeader mheader;
    std::vector<BinaryContentTrack> tracks;
    std::optional<BinaryContentTrack> combinedTrack;

private:
    BinaryContentFile() = default;
    [[nodiscard]] hr::Status loadStream(std::span<const uint8_t> bytes);
    [[nodiscard]] hr::Status ReadTrack(std::span<const uint8_t> data, size_t fileOffset, size_t trackIndex);

    std::vector<uint8_t> bytes_;

    // A fresh event in the file's store.
    BinaryContentEvent &NewEvent();

    // Events live in blocks that never move, so the tracks' pointers stay valid when the file
    // moves. Blocks grow from 32 to 256 events: a small file takes little memory, and a large one
    // reuses ordinary heap blocks instead of mapping fresh pages for one huge array.
    std::vector<std::unique_ptr<BinaryContentEvent[]>> eventBlocks_;
    size_t blockSize_ = 0;
    size_t blockUsed_ = 0;
    bool combined_ = false;
};
