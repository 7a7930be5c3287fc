/*
 * Turns a content file from disk into a playable catalogue song. Install checks the name, reads
 * the file and brings it to its stored form, proves that notes can be loaded from it, finds or
 * makes the audio, writes both files and only then adds the row to GSetting::ListSong. A failure
 * at any step returns before the row is added, so the list never names a song whose files were not
 * written.
 */
#include "app/LocalSong.h"

#include "core/GSetting.h"
#include "platform/engine/Log.h"
#include "platform/services/Files.h"
#include "platform/services/Services.h"
#include "songs/catalogue/FileDownloader.h"
#include "songs/catalogue/Song.h"
#include "songs/catalogue/SongItemData.h"
#include "songs/content/BinaryContentFile.h"
#include "songs/content/CryptoHelper.h"
#include "songs/content/NoteGeneration.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// Lowest byte first: 8000 (0x1F40) in 4 bytes gives 40 1F 00 00.
void PutLittleEndian(std::vector<uint8_t> &out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A silent mono 16-bit WAV of `seconds` at 8 kHz: the audio readers know a WAV by its header
// whatever the file's ending, and silence needs no more.
std::vector<uint8_t> Silence(double seconds) {
    constexpr uint32_t kRate = 8000;
    // At least one second, rounded up to a whole frame: 2.5 s gives 20000 frames, so 40000 data
    // bytes and a file of 40044.
    const auto frames = static_cast<uint32_t>(std::ceil(std::max(seconds, 1.0) * kRate));
    const uint32_t dataBytes = frames * 2;
    std::vector<uint8_t> wav;
    wav.reserve(44 + dataBytes);
    for (char c : std::string_view("RIFF"))
        wav.push_back(static_cast<uint8_t>(c));
    // The RIFF size leaves out its own first 8 bytes: the 44-byte header less 8, plus the data.
    PutLittleEndian(wav, 36 + dataBytes, 4);
    for (char c : std::string_view("WAVEfmt "))
        wav.push_back(static_cast<uint8_t>(c));
    PutLittleEndian(wav, 16, 4);        // format chunk size
    PutLittleEndian(wav, 1, 2);         // PCM
    PutLittleEndian(wav, 1, 2);         // mono
    PutLittleEndian(wav, kRate, 4);     // frames per second
    PutLittleEndian(wav, kRate * 2, 4); // bytes per second
    PutLittleEndian(wav, 2, 2);         // bytes per frame
    PutLittleEndian(wav, 16, 2);        // bits per sample
    for (char c : std::string_view("data"))
        wav.push_back(static_cast<uint8_t>(c));
    PutLittleEndian(wav, dataBytes, 4);
    // The samples are the zeros that resize appends; zero is silence in signed 16-bit PCM.
    wav.resize(44 + dataBytes, 0);
    return wav;
}

} // namespace

bool LocalSong::IsFile(const std::string &value) {
    // With an error code the check returns false on a file system error instead of throwing. The
    // endings are matched by case, so "A.MID" is not taken.
    std::error_code error;
    return (EndsWith(value, ".mid") || EndsWith(value, ".bin")) && std::filesystem::is_regular_file(value, error);
}

hr::Result<std::string> LocalSong::Install(const std::string &path) {
    hr::Files *files = hr::Services::Get().files;
    if (!files)
        return hr::MakeError("LocalSong: no files service");
    const std::filesystem::path file(path);
    const std::string stem = file.stem().string();
    const std::string songPath = stem + std::string(FileDownloader::mp3Ext);
    if (!hr::Files::IsPlainFileName(songPath))
        return hr::MakeError("LocalSong: '{}': '{}' is not a plain file name", path, stem);
    // Checked before anything is written, as the files are named after the stem and would replace
    // those of the listed song.
    if (SongItemData::GetIndexByPath(songPath) >= 0)
        return hr::MakeError("LocalSong: '{}': the catalogue already has a song '{}'", path, songPath);

    hr::Result<std::vector<uint8_t>> bytes = files->ReadBytes(path);
    if (!bytes)
        return bytes.GetError();
    hr::Bytes content;
    // A ".mid" is encrypted here to the form the song folder holds; a ".bin" is taken as being in
    // that form already.
    if (EndsWith(path, ".mid")) {
        // Only a file the game can read is worth storing.
        if (hr::Result<BinaryContentFile> check = BinaryContentFile::Load(*bytes); !check)
            return hr::MakeError("LocalSong: '{}': {}", path, check.ErrorMessage());
        hr::Result<hr::Bytes> encrypted = CryptoHelper::EnCryptContentFile(*bytes);
        if (!encrypted)
            return hr::MakeError("LocalSong: '{}': {}", path, encrypted.ErrorMessage());
        content = std::move(*encrypted);
    } else {
        content = std::move(*bytes);
    }
    // Loads from the bytes about to be stored, so both kinds of file pass the same test, and a
    // ".bin" gets its only content check here.
    hr::Result<NoteGeneration::RunNotes> notes = NoteGeneration::LoadRunNotes(content);
    if (!notes)
        return hr::MakeError("LocalSong: '{}': {}", path, notes.ErrorMessage());
    // Also guards the back() call below, which needs at least one note.
    if (notes->easy.empty())
        return hr::MakeError("LocalSong: '{}': the content has no Easy note", path);

    std::filesystem::path beside = file;
    beside.replace_extension(".mp3");
    std::vector<uint8_t> audio;
    std::error_code error;
    if (std::filesystem::is_regular_file(beside, error)) {
        hr::Result<std::vector<uint8_t>> mp3 = files->ReadBytes(beside.string());
        if (!mp3)
            return mp3.GetError();
        audio = std::move(*mp3);
    } else {
        // Two seconds past the last note, so the road ends before the music does.
        audio = Silence(notes->easy.back().timeAppear + 2.0);
        hr::Log::Info("LocalSong: no '{}'; the song plays over silence", beside.string());
    }

    // A failed creation is accepted when the folder is there anyway.
    if (hr::Status made = files->CreateFolder(GSetting::SongPath); !made && !files->IsFolder(GSetting::SongPath))
        return made.GetError();
    hr::Result<std::string> binFile = FileDownloader::SongFilePath(stem, FileDownloader::binExt);
    hr::Result<std::string> mp3File = FileDownloader::SongFilePath(stem, FileDownloader::mp3Ext);
    if (!binFile || !mp3File)
        return hr::MakeError("LocalSong: '{}': {}", path, binFile ? mp3File.ErrorMessage() : binFile.ErrorMessage());
    if (hr::Status s = files->WriteAtomic(*binFile, content); !s)
        return s.GetError();
    if (hr::Status s = files->WriteAtomic(*mp3File, audio); !s)
        return s.GetError();

    Song song;
    song.Path = songPath;
    song.Name = stem;
    song.Level = SongItemData::GetNewAddId();
    // Moves the row, not songPath: the row holds its own copy, so the return value is still whole.
    GSetting::ListSong.push_back(std::move(song));
    return songPath;
}
