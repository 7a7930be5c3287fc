/*
 * Turns an encrypted content file into note lists by passing the decrypted bytes, or the
 * decryption error, to one of two helpers. Generate reports one difficulty through callbacks,
 * while RunNotesOf returns the three lists of a run from a single read. The public calls differ
 * only in where the key comes from and which helper they choose, and no state is kept between
 * them.
 */
#include "songs/content/NoteGeneration.h"

#include "songs/content/ContentNoteGenerator.h"
#include "songs/content/CryptoHelper.h"

namespace {

hr::Status Generate(const hr::Result<hr::Bytes> &plain, Difficulty difficulty,
                    const NoteGeneration::NotesCallback &callbackNoteData, const NoteGeneration::ErrorLog &errorLog) {
    if (!plain)
        return plain.GetError();
    ContentNoteGenerator generator;
    return generator.GenerateNotes(
        *plain, difficulty, [](double, const std::vector<NoteData> &) {},
        [&](std::vector<NoteData> notes) {
            // An empty std::function throws when called, so both callbacks are tested before use.
            if (callbackNoteData)
                callbackNoteData(std::move(notes));
        },
        [&](const std::string &message) {
            if (errorLog)
                errorLog(message);
        });
}

hr::Result<NoteGeneration::RunNotes> RunNotesOf(const hr::Result<hr::Bytes> &plain) {
    if (!plain)
        return plain.GetError();
    hr::Result<ContentNoteGenerator::AllLists> lists = ContentNoteGenerator::GenerateAllLists(*plain);
    if (!lists)
        return lists.GetError();
    // Moves a list out of its slot, so each difficulty may be taken only once. The enum value is
    // the index: Easy takes slot 1, Normal 2, Advanced 3; slots 0 and 4 are dropped with the
    // array.
    auto take = [&](Difficulty d) { return std::move((*lists)[static_cast<size_t>(d)]); };
    return NoteGeneration::RunNotes{take(Difficulty::Easy), take(Difficulty::Normal), take(Difficulty::Advanced)};
}

} // namespace

hr::Status NoteGeneration::LoadFileContent(std::span<const uint8_t> data, Difficulty difficulty,
                                           const NotesCallback &callbackNoteData, const ErrorLog &errorLog) {
    return Generate(CryptoHelper::DeCryptContentFile(data), difficulty, callbackNoteData, errorLog);
}

hr::Status NoteGeneration::LoadFileContent(std::span<const uint8_t> data, const ContentKey &key, Difficulty difficulty,
                                           const NotesCallback &callbackNoteData, const ErrorLog &errorLog) {
    return Generate(CryptoHelper::DeCryptContentFile(data, key), difficulty, callbackNoteData, errorLog);
}

hr::Result<NoteGeneration::RunNotes> NoteGeneration::LoadRunNotes(std::span<const uint8_t> data) {
    return RunNotesOf(CryptoHelper::DeCryptContentFile(data));
}

hr::Result<NoteGeneration::RunNotes> NoteGeneration::LoadRunNotes(std::span<const uint8_t> data,
                                                                  const ContentKey &key) {
    return RunNotesOf(CryptoHelper::DeCryptContentFile(data, key));
}
