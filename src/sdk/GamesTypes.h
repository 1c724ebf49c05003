#pragma once

#include <cstdint>
#include <functional>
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

// What the client's leaderboard screen says and how it shows a score: the app hands over its own words, in its
// language, and its own time format, so that the screen reads like the rest of the app. Until then the words
// are English and a score shows as its number.
struct GamesLeaderboardLook {
    std::string title = "Leaderboard";
    std::string note = "All time, fastest first";
    std::string failed = "The scores could not be loaded.";
    std::string empty = "No scores yet.";
    std::string unnamedPlayer = "Player";
    std::function<std::string(std::int64_t)> scoreText;
};

// What a leaderboard load hands back: the top scores in rank order and the local player's own score.
// A failed load still names the leaderboard it was asked for, with ok false and no scores.
struct GamesLeaderboardPage {
    std::string leaderboardId;
    bool ok = false;
    std::vector<GamesScore> topScores;
    std::optional<GamesScore> playerScore;
};
