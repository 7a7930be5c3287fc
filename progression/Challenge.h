#pragma once
// One song challenge record, kept by the profile in PlayerData::ListChallenged and stored in
// this field order. The target of the song's challenge is MinChallenge + ScoreStep x
// ChallengeStep; Cap counts the milestones reached and Earn those claimed (Earn <= Cap).

#include <string>

struct Challenge {
    std::string Path;
    int ScoreStep = 0;
    int Round = -1;
    bool IsDone = false;
    int Cap = 0;
    int Earn = 0;
};
