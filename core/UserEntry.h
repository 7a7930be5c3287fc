#pragma once
// One participant of the leaderboards: the logged-in player or a friend. A participant's scores
// and profile backup become updates of the remote leaderboard and profile database, built here as
// maps of database path -> value:
//
//   "/LeaderBoards/" + board + "/" + auId   the score on a board (a board id is a song's Path
//   "/LeaderBoards/Total/" + auId           without ".mp3", or "Total"), and the total
//   profileKey + "/score/" + board          the same in the participant's profile
//   profileKey + "/score/Total"
//   profileKey + "/gameData"                the backup document (GetGameData)
//   profileKey + "/lastDate"                the save's local time, "yyyy-MM-dd HH:mm:ss"
//   profileKey + "/version"                 the application's version
//   profileKey + "/createdDate"             createdDate, once (it is cleared once added)
//
// Sending the updates is the database's business; the game has no database, so they go nowhere.

#include "platform/services/Json.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

using DatabaseUpdates = std::map<std::string, hr::Json>;

class UserEntry {
public:
    std::string auId;                     // the participant's id in the database
    std::string fbId;                     // the participant's social-network id
    std::string name;                     // display name
    std::string photoUrl;                 // address of the profile picture
    std::map<std::string, int> scores;    // best score per board id
    std::map<std::string, int64_t> ranks; // rank per board id, from 1
    std::string gameData;                 // the latest backup document
    std::string createdDate;
    std::string lastDate;
    std::string lang;
    std::string version;
    std::string profileKey; // root path of the participant's profile in the database

    // Keeps `score` for `boardId` and `total` for "Total"; the four score updates. A board id that
    // is not a plain name (it would reach into another path of the database) is refused, logged,
    // with no updates.
    [[nodiscard]] DatabaseUpdates SaveScores(std::string_view boardId, int score, int total);
    // The backup, last-save, version and (while set) creation updates.
    [[nodiscard]] DatabaseUpdates Backup();
    // The backup document: the profile's preferences as one JSON object (UserEntry.cpp lists the
    // members in their order); integers read as integers (0 when missing), texts as texts (empty
    // when missing), and "AchievementValue" the progress counters' JSON array.
    [[nodiscard]] static std::string GetGameData();
};
