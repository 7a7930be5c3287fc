#pragma once
// One song of the catalogue. Its Path (the audio file name, "name.mp3") is the song's key
// everywhere: the profile's unlock list, scores, challenges, the downloaded files, the selection.
// The defaults are those of a song made without a catalogue row.

#include "shop/Currency.h"

#include <string>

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
};
