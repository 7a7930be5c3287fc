// songmaker: makes a song of the game from source: the first song (the one that ships inside the
// game) or, with --song, a song of the downloadable catalogue. It composes the score,
// writes its content as a Standard MIDI File, encrypts that into "<name>.bin" with the build's
// content key, renders the music with the song tools' synthesiser and encodes "<name>.mp3".
// It reads the encrypted file back through the game's own reader before it reports success.

#include "platform/engine/Log.h"
#include "platform/services/Files.h"
#include "songs/content/CryptoHelper.h"
#include "songs/content/NoteGeneration.h"
#include "tools/songtools/AudioEncoder.h"
#include "tools/songtools/CatalogueSong.h"
#include "tools/songtools/FirstSong.h"
#include "tools/songtools/SongContent.h"
#include "tools/songtools/Synth.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>

namespace {

int Fail(const std::string &message) {
    hr::Log::Error("songmaker: {}", message);
    return EXIT_FAILURE;
}

} // namespace

int main(int argc, char **argv) {
    CLI::App cli{"songmaker: makes a song's audio (.mp3) and encrypted content (.bin)"};
    std::string outDir;
    std::string name = "hueroll_first";
    std::string midiPath;
    std::string song;
    cli.add_option("--out-dir", outDir, "Folder that receives <name>.mp3 and <name>.bin")->required();
    cli.add_option("--name", name, "File name of the song without its ending");
    cli.add_option("--song", song, "Compose this catalogue song (its Path without \".mp3\") instead of the first song");
    cli.add_option("--midi", midiPath, "Also write the plain content to this .mid file (for inspection)");
    CLI11_PARSE(cli, argc, argv);
    if (!hr::Files::IsPlainFileName(name + ".mp3"))
        return Fail(fmt::format("'{}' is not a plain file name", name));

    hr::Result<SongScore> score = hr::MakeError("no song");
    if (song.empty()) {
        score = FirstSong::Compose();
    } else if (const CatalogueSong::Style *style = CatalogueSong::Find(song)) {
        score = CatalogueSong::Compose(*style);
    } else {
        return Fail(fmt::format("no catalogue song is composed under the name '{}'", song));
    }
    if (!score)
        return Fail(score.ErrorMessage());

    hr::Files files(outDir, outDir);
    const std::vector<uint8_t> midi = SongContent::ToMidi(*score);
    if (!midiPath.empty())
        if (hr::Status s = files.WriteAtomic(midiPath, midi); !s)
            return Fail(s.ErrorMessage());
    hr::Result<hr::Bytes> bin = CryptoHelper::EnCryptContentFile(midi);
    if (!bin)
        return Fail(bin.ErrorMessage());

    // The file must read back as the game reads it: three lists, the Easy one not empty.
    size_t counts[3] = {0, 0, 0};
    const Difficulty difficulties[3] = {Difficulty::Easy, Difficulty::Normal, Difficulty::Advanced};
    for (int i = 0; i < 3; ++i) {
        hr::Status s = NoteGeneration::LoadFileContent(
            *bin, difficulties[i], [&](std::vector<NoteData> notes) { counts[i] = notes.size(); },
            [](const std::string &message) { hr::Log::Error("songmaker: {}", message); });
        if (!s)
            return Fail("the content does not read back: " + s.ErrorMessage());
    }
    if (counts[0] == 0)
        return Fail("the content has no Easy notes");

    const StereoBuffer audio = Synth::Render(*score);
    hr::Result<AudioEncoder::Encoded> encoded = AudioEncoder::Encode(audio);
    if (!encoded)
        return Fail(encoded.ErrorMessage());

    if (hr::Status s = files.WriteAtomic(files.DataPath(name + ".bin"), *bin); !s)
        return Fail(s.ErrorMessage());
    if (hr::Status s = files.WriteAtomic(files.DataPath(name + ".mp3"), encoded->bytes); !s)
        return Fail(s.ErrorMessage());

    std::printf("songmaker: '%s': %.0f BPM, %.1f s of %s audio; notes: %zu Easy, %zu Normal, %zu Advanced\n",
                score->title.c_str(), score->bpm, score->LengthSeconds(),
                encoded->format == AudioEncoder::Format::Mp3 ? "MP3" : "Ogg Vorbis", counts[0], counts[1], counts[2]);
    return EXIT_SUCCESS;
}
