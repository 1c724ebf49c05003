#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One score on a leaderboard of the games-services client. Lower scores rank first.
struct GamesScore {
    int rank = 0;                // 1 is the best
    std::string playerId;
    std::string playerName;
    std::int64_t value = 0;
    bool isLocalPlayer = false;
};

// What a leaderboard load hands back: the top scores in rank order and the local player's own score.
// A failed load still names the leaderboard it was asked for, with ok false and no scores.
struct GamesLeaderboardPage {
    std::string leaderboardId;
    bool ok = false;
    std::vector<GamesScore> topScores;
    std::optional<GamesScore> playerScore;
};
