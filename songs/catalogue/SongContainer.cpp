/*
 * Writes a list of songs as a JSON object with one "songs" array and reads it back. JsonEncode
 * stores every Song field, including the Velocity and ContentPath that a catalogue line leaves
 * out. JsonDecode hands each array element to SongFromJson, which fills a default Song through
 * Read and then checks the currency and the path. A bad song is logged and skipped, while text
 * without a usable "songs" array fails as a whole.
 */
#include "songs/catalogue/SongContainer.h"

#include "platform/engine/Log.h"
#include "platform/services/Files.h"
#include "platform/services/Json.h"
#include "platform/services/Numbers.h"

#include <cstdint>
#include <type_traits>

namespace {

// A float as the JSON number of its shortest decimal text (87.5, 0.1), not of its binary value.
double Decimal(float value) { return hr::ParseDouble(hr::FormatShortest(value)).ValueOr(value); }

// Reads member `key` into `out` when present and not null.
template <class T> hr::Status Read(const hr::Json &object, std::string_view key, T &out) {
    // An absent or null member leaves `out` untouched, so the Song default stands: an object
    // without "MaxBox" keeps 3. `out` is also left alone on an error.
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return {};
    if constexpr (std::is_floating_point_v<T>) {
        if (!it->is_number()) // the parser would take a boolean as 0 or 1
            return hr::MakeError("member '{}' is {}, not a number", key, it->dump());
    }
    hr::Result<T> value = hr::JsonGet<T>(object, key);
    if (!value)
        return value.GetError();
    out = *value;
    return {};
}

hr::Result<Song> SongFromJson(const hr::Json &object) {
    if (!object.is_object())
        return hr::MakeError("{} is not an object", object.dump());
    Song s;
    // The currency is stored as a number, so it is read into an integer first and becomes a
    // Currency only after the check below.
    int32_t priceType = static_cast<int32_t>(s.PriceType);
    // The braced list runs every Read, in order, before the loop looks at the first status. Path
    // is therefore already filled when an error text is built, even if Level is the member that
    // failed. With several bad members, the first in this order is reported.
    for (hr::Status status : {
             Read(object, "Level", s.Level),
             Read(object, "Path", s.Path),
             Read(object, "Name", s.Name),
             Read(object, "Price", s.Price),
             Read(object, "PriceType", priceType),
             Read(object, "Velocity", s.Velocity),
             Read(object, "BoxPercent1", s.BoxPercent1),
             Read(object, "BoxPercent2", s.BoxPercent2),
             Read(object, "BoxPercent3", s.BoxPercent3),
             Read(object, "MaxBox", s.MaxBox),
             Read(object, "Difficulty", s.Difficulty),
             Read(object, "Volume", s.Volume),
             Read(object, "Theme", s.Theme),
             Read(object, "Version", s.Version),
             Read(object, "StarBonus1", s.StarBonus1),
             Read(object, "StarBonus2", s.StarBonus2),
             Read(object, "StarBonus3", s.StarBonus3),
             Read(object, "MinChallenge", s.MinChallenge),
             Read(object, "MaxChallenge", s.MaxChallenge),
             Read(object, "ChallengeStep", s.ChallengeStep),
             Read(object, "TryPlay", s.TryPlay),
             Read(object, "Label", s.Label),
             Read(object, "LabelEnd", s.LabelEnd),
             Read(object, "SongUnlock", s.SongUnlock),
             Read(object, "ContentPath", s.ContentPath),
         }) {
        if (!status)
            return hr::MakeError("'{}': {}", s.Path, status.ErrorMessage());
    }
    // A number without a currency name is refused, as is a negative one, before it is stored in
    // the song.
    if (CurrencyName(static_cast<Currency>(priceType)).empty() || priceType < 0)
        return hr::MakeError("'{}': PriceType {} is not a Currency", s.Path, priceType);
    s.PriceType = static_cast<Currency>(priceType);
    // The same rule as in Song::FromRow: Path names files on disk, so text from JSON must not
    // bring in a folder part.
    if (!hr::Files::IsPlainFileName(s.Path))
        return hr::MakeError("Path '{}' is not a plain file name", s.Path);
    return s;
}

} // namespace

std::string SongContainer::JsonEncode(const std::vector<Song> &songs) {
    // The ordered type keeps the members in the order written here. The names must match those in
    // SongFromJson: a misspelt one would not fail on reading but leave the default in place.
    hr::OrderedJson list = hr::OrderedJson::array();
    for (const Song &s : songs) {
        list.push_back(hr::OrderedJson{
            {"Level", s.Level},
            {"Path", s.Path},
            {"Name", s.Name},
            {"Price", s.Price},
            {"PriceType", static_cast<int32_t>(s.PriceType)},
            {"Velocity", Decimal(s.Velocity)},
            {"BoxPercent1", s.BoxPercent1},
            {"BoxPercent2", s.BoxPercent2},
            {"BoxPercent3", s.BoxPercent3},
            {"MaxBox", s.MaxBox},
            {"Difficulty", s.Difficulty},
            {"Volume", Decimal(s.Volume)},
            {"Theme", s.Theme},
            {"Version", s.Version},
            {"StarBonus1", s.StarBonus1},
            {"StarBonus2", s.StarBonus2},
            {"StarBonus3", s.StarBonus3},
            {"MinChallenge", s.MinChallenge},
            {"MaxChallenge", s.MaxChallenge},
            {"ChallengeStep", s.ChallengeStep},
            {"TryPlay", s.TryPlay},
            {"Label", s.Label},
            {"LabelEnd", s.LabelEnd},
            {"SongUnlock", s.SongUnlock},
            {"ContentPath", s.ContentPath},
        });
    }
    return hr::DumpJson(hr::OrderedJson{{"songs", std::move(list)}});
}

hr::Result<std::vector<Song>> SongContainer::JsonDecode(std::string_view text) {
    hr::Result<hr::Json> root = hr::ParseJson(text, "SongContainer");
    if (!root)
        return hr::MakeError("SongContainer::JsonDecode: {}", root.ErrorMessage());
    // The iterator is used only after the object and end tests have passed, so a root that is an
    // array or a number ends in the error below.
    auto list = root->is_object() ? root->find("songs") : root->end();
    if (!root->is_object() || list == root->end() || !list->is_array())
        return hr::MakeError("SongContainer::JsonDecode: no \"songs\" array");
    // The result can be shorter than the array, so positions in it need not match those in the
    // text. An empty array, or one in which no song could be read, gives an empty list and not an
    // error.
    std::vector<Song> songs;
    for (size_t i = 0; i < list->size(); ++i) {
        hr::Result<Song> song = SongFromJson((*list)[i]);
        if (!song) {
            // One damaged entry does not cost the others: with three songs and a bad second one,
            // the first and third are returned and index 1 is logged.
            hr::Log::Warning("SongContainer::JsonDecode: song {}: {}; skipped", i, song.ErrorMessage());
            continue;
        }
        songs.push_back(std::move(*song));
    }
    return songs;
}
