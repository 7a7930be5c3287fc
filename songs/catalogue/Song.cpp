/*
 * Converts a song between its catalogue line and the Song struct. FromRow checks the fields it
 * cannot do without and returns an error for the first bad one; the optional columns fall back,
 * some of them as whole groups. ToRow writes the same columns in the same order, so its text can
 * be split and read again. Velocity and ContentPath have no column and keep their defaults when a
 * row is read.
 */
#include "songs/catalogue/Song.h"

#include "platform/engine/Log.h"
#include "platform/services/Files.h"
#include "platform/services/Numbers.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <fmt/format.h>
#include <optional>

namespace {

// Columns of the three groups that fall back together.
constexpr size_t kBoxGroup[] = {5, 6, 7, 8};
constexpr size_t kStarGroup[] = {13, 14, 15};
constexpr size_t kChallengeGroup[] = {16, 17, 18, 19};

// A missing column and an unreadable number both give nullopt; callers that must tell them apart
// check the size or LooksWhole as well.
std::optional<int> IntAt(std::span<const std::string_view> f, size_t column) {
    if (column >= f.size())
        return std::nullopt;
    auto value = hr::ParseInt(f[column]);
    return value ? std::optional<int>(*value) : std::nullopt;
}

// True when the text is written as a whole number (an optional sign, then digits), whatever its
// size: such a text that does not read as an int is out of range, not absent.
bool LooksWhole(std::string_view text) {
    // Trims blanks, and at the end also the "\r" a CRLF line leaves on its last field. " +5" and
    // "99999999999" count as whole; "-", "12a" and an empty text do not.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string TextAt(std::span<const std::string_view> f, size_t column) {
    return column < f.size() ? std::string(f[column]) : std::string();
}

// The group's numbers in column order, or none when any column does not read.
template <size_t N>
std::optional<std::array<int, N>> Group(std::span<const std::string_view> f, const size_t (&columns)[N]) {
    // One bad column discards the numbers already read: "40", "", "60", "3" gives no group at all,
    // not a partly filled one.
    std::array<int, N> values{};
    for (size_t i = 0; i < N; ++i) {
        std::optional<int> v = IntAt(f, columns[i]);
        if (!v)
            return std::nullopt;
        values[i] = *v;
    }
    return values;
}

// The lambda takes unsigned char because std::toupper is undefined for negative values.
std::string Upper(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

// The rows are split at plain commas with no quoting, so a separator inside a text cannot be kept:
// "A,B" is written as "A B".
std::string CsvText(const Song &song, std::string_view field, const std::string &value) {
    if (value.find_first_of(",\n\r") == std::string::npos)
        return value;
    hr::Log::Warning("Song::ToRow: '{}': {} holds a comma or a line break; written with blanks", song.Path, field);
    std::string out = value;
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c == ',' || c == '\n' || c == '\r'; }, ' ');
    return out;
}

} // namespace

hr::Result<Song> Song::FromRow(std::span<const std::string_view> f) {
    // This check is what allows f[0] to f[12] to be indexed directly below; later columns go
    // through IntAt, TextAt or a size test.
    if (f.size() < kRequiredFields)
        return hr::MakeError("Song: row has {} fields, {} needed", f.size(), kRequiredFields);
    Song s;
    // Path is read ahead of Level so that the later errors can name the song.
    s.Path = std::string(f[1]);
    if (!hr::Files::IsPlainFileName(s.Path))
        return hr::MakeError("Song: Path '{}' is not a plain file name", s.Path);
    std::optional<int> level = IntAt(f, 0);
    if (!level)
        return hr::MakeError("Song: '{}': Level '{}' is not a whole number", s.Path, f[0]);
    s.Level = *level;
    s.Name = std::string(f[2]);
    std::optional<int> price = IntAt(f, 3);
    if (!price || *price < 0)
        return hr::MakeError("Song: '{}': Price '{}' is not a whole number of 0 or more", s.Path, f[3]);
    s.Price = *price;
    std::optional<Currency> priceType = CurrencyFromName(f[4]);
    if (!priceType)
        return hr::MakeError("Song: '{}': PriceType '{}' is not a Currency", s.Path, f[4]);
    s.PriceType = *priceType;

    // The fallback is 0 for all four, not the 50, 50, 50 and 3 that a default Song has.
    const auto box = Group(f, kBoxGroup).value_or(std::array<int, 4>{});
    s.BoxPercent1 = box[0];
    s.BoxPercent2 = box[1];
    s.BoxPercent3 = box[2];
    s.MaxBox = box[3];

    s.Difficulty = Upper(f[9]);
    auto volume = hr::ParseFloat(f[10]);
    // The finite test turns away a NaN or an infinity, which a float parser may accept as numbers.
    if (!volume || !std::isfinite(*volume))
        return hr::MakeError("Song: '{}': Volume '{}' is not a number", s.Path, f[10]);
    s.Volume = *volume;
    // An unreadable Theme becomes 1, although the struct's own default is 0.
    s.Theme = IntAt(f, 11).value_or(1);
    std::optional<int> version = IntAt(f, 12);
    if (!version)
        return hr::MakeError("Song: '{}': Version '{}' is not an integer", s.Path, f[12]);
    s.Version = *version;

    // A bonus written as a number must be one the gold balance can take: a negative one would take
    // gold away, an overflowing one would zero the group without a word.
    for (size_t column : kStarGroup)
        if (column < f.size() && LooksWhole(f[column]) && (!IntAt(f, column) || *IntAt(f, column) < 0))
            return hr::MakeError("Song: '{}': StarBonus '{}' is not a whole number of 0 or more", s.Path, f[column]);
    // Only blank, missing or non-numeric columns still reach the fallback here: "10", "", "30"
    // gives 0, 0, 0, while "10", "-5", "30" was refused above.
    const auto stars = Group(f, kStarGroup).value_or(std::array<int, 3>{});
    s.StarBonus1 = stars[0];
    s.StarBonus2 = stars[1];
    s.StarBonus3 = stars[2];
    const auto challenge = Group(f, kChallengeGroup).value_or(std::array<int, 4>{});
    s.MinChallenge = challenge[0];
    s.MaxChallenge = challenge[1];
    s.ChallengeStep = challenge[2];
    // Any number other than 1 reads as false, so 2 does not enable it.
    s.TryPlay = challenge[3] == 1;

    s.Label = TextAt(f, 20);
    s.LabelEnd = TextAt(f, 21);
    s.SongUnlock = TextAt(f, 22);
    return s;
}

// The argument order must match kHeader and the column numbers in FromRow; a new field has to be
// added in all three places. PriceType is written by name because FromRow looks it up by name.
std::string Song::ToRow() const {
    return fmt::format("{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}", Level,
                       CsvText(*this, "Path", Path), CsvText(*this, "Name", Name), Price, CurrencyName(PriceType),
                       BoxPercent1, BoxPercent2, BoxPercent3, MaxBox, CsvText(*this, "Difficulty", Difficulty),
                       hr::FormatSignificant(Volume, 7), Theme, Version, StarBonus1, StarBonus2, StarBonus3,
                       MinChallenge, MaxChallenge, ChallengeStep, TryPlay ? 1 : 0, CsvText(*this, "Label", Label),
                       CsvText(*this, "LabelEnd", LabelEnd), CsvText(*this, "SongUnlock", SongUnlock));
}

Song Song::CopyOf(const Song &other) {
    Song copy = other;
    copy.ContentPath.clear();
    return copy;
}
