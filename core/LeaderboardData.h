#pragma once
// A scene component of the leaderboard screens with no data and no behaviour of its own.

#include "platform/engine/Component.h"

class LeaderboardData : public hr::Component {};
