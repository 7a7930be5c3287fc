#pragma once
// The song loader of a run (a component of the game scene): puts the selected song's audio into
// the music player, waits until it is in, reads the song's encrypted content into the Easy,
// Normal and Advanced note lists, records the song length and hands the lists to the run
// controller (GameController::PrepareGamePlay), which builds the road.
//
// Failure, which always ends in the localized "READ_ERROR" notice and never in a wait for good
// (closing the notice returns home):
// - the audio fails to load (the music player reports it): the audio file is deleted, so the
//   next play fetches it again;
// - the audio is not ready within kMusicLoadTimeoutSeconds of real time: nothing is deleted;
// - the content file is missing (nothing deleted), does not decrypt or read, decrypts to nothing
//   or has no Easy note, or the run cannot be prepared: the content file is deleted, so the next
//   play downloads it again.

#include "platform/engine/Component.h"
#include "platform/engine/Result.h"
#include "songs/content/NoteData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SongController : public hr::Component {
public:
    static SongController *Instance;
    // Real seconds the loader waits for the audio before it gives up.
    static constexpr double kMusicLoadTimeoutSeconds = 10.0;

    std::vector<NoteData> notesDataEasy;
    std::vector<NoteData> notesDataNormal;
    std::vector<NoteData> notesDataAdvance;
    // A song file is loading into the music player and the loader waits for it.
    bool isLoadingMusic = false;
    bool isLoadMusicDone = false;
    bool isLoadBinDone = false;
    // Full paths of the song's audio and content files.
    std::string mp3File;
    std::string binFile;

    SongController();
    ~SongController() override;

    // While the audio loads: goes on once it is in, gives up when it failed or took too long.
    void Update(float deltaTime) override;

    // The entry point, once per game scene: `fileName` is the song's Path with ".mp3" removed.
    void OnLoadResourceDone(std::string_view fileName);
    void ReadMp3File(const std::string &path);
    // Reads the content into the three lists and hands them over; any failure ends in the notice.
    void ReadBinFile(const std::string &path);
    // The file's bytes when the path is not empty and the file exists; none otherwise.
    [[nodiscard]] static std::optional<std::vector<uint8_t>> LoadFile(const std::string &filePath);
    [[nodiscard]] hr::Status LoadContent(const std::optional<std::vector<uint8_t>> &data);
    [[nodiscard]] hr::Status OnLoadFileDone();

private:
    // Logs `reason`, deletes `fileToDelete` when it is set and exists, and shows the notice.
    void ShowReadError(std::string_view reason, const std::string &fileToDelete);

    double musicWaitSeconds_ = 0;
};
