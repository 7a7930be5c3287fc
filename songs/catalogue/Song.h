#pragma once
// One song of the catalogue. Its Path (the audio file name, "name.mp3") is the song's key
// everywhere: the profile's unlock list, scores, challenges, the downloaded files, the selection.
// The defaults are those of a song made without a catalogue row.
//
// A catalogue row ("songconfig.csv", header kHeader) holds the fields in header order, without
// Velocity and ContentPath. Reading a row:
// - it needs the 13 columns 0 (Level) to 12 (Version); columns 13 to 22 may be missing;
// - Path, Name, Price, PriceType (a Currency member name, exact), Difficulty (upper-cased),
//   Volume and Version must read, or the row is unreadable; Path must be a plain file name,
//   since it names files that are written and deleted;
// - Level falls back to -1 (a hidden row) and Theme to 1 when not a number;
// - the columns 5 to 8, 13 to 15 and 16 to 19 are groups: when any column of a group is missing
//   or not a number, every field of that group is 0 (false for TryPlay), also those that read;
// - TryPlay is true only for the number 1; Label, LabelEnd and SongUnlock are empty when missing.

#include "platform/engine/Result.h"
#include "shop/Currency.h"

#include <span>
#include <string>
#include <string_view>

struct Song {
    int Level = 0; // -1 marks a hidden row
    std::string Path;
    std::string Name;
    int Price = 0;
    Currency PriceType = Currency::NONE;
    float Velocity = 1;
    int BoxPercent1 = 50; // percent chance of a mystery box in road segment 1
    int BoxPercent2 = 50;
    int BoxPercent3 = 50;
    int MaxBox = 3;
    std::string Difficulty = "EASY"; // also the localization key of its label
    float Volume = 100;              // percent
    int Theme = 0;
    int Version = 0; // version of the downloaded files on this device; 0 = not downloaded
    int StarBonus1 = 0;
    int StarBonus2 = 0;
    int StarBonus3 = 0;
    int MinChallenge = 0;
    int MaxChallenge = 0;
    int ChallengeStep = 0;
    bool TryPlay = false;
    std::string Label;
    std::string LabelEnd;
    std::string SongUnlock;  // for STAR songs: Path of the song whose stars unlock this one
    std::string ContentPath; // content-team mode: the full address of the audio file

    static constexpr std::string_view kHeader =
        "Level,Path,Name,Price,PriceType,BoxPercent1,BoxPercent2,BoxPercent3,MaxBox,Difficulty,Volume,Theme,Version,"
        "StarBonus1,StarBonus2,StarBonus3,MinChallenge,MaxChallenge,ChallengeStep,TryPlay,Label,LabelEnd,SongUnlock";
    // Columns a row needs (0 to 12).
    static constexpr size_t kRequiredFields = 13;

    // The song of one catalogue line split at ","; an unreadable row is an error naming the
    // column and the value.
    [[nodiscard]] static hr::Result<Song> FromRow(std::span<const std::string_view> fields);
    // The catalogue line, without its line feed. Volume has at most 7 significant digits (100 as
    // "100"), TryPlay is 1 or 0. A "," or line break inside a text would shift the columns of
    // every later read, so it is written as a blank (logged).
    [[nodiscard]] std::string ToRow() const;
    // A copy of `other` with ContentPath left empty: a song taken into the catalogue from
    // elsewhere (an event song, an online row) never carries a content-team address.
    [[nodiscard]] static Song CopyOf(const Song &other);
};
