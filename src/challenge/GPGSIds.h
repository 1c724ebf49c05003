#pragma once

// The identifiers of the games-services project's leaderboards. Their values are deployment settings, so
// this holds the keys under which resources/settings.xml (or the data folder's settings.xml) keeps them.
class GPGSIds {
public:
    // The reading challenge's leaderboard (challenge kind 1).
    static constexpr const char* leaderboard_yomi_setting = "LeaderboardYomiID";
    // The stroke-count challenge's leaderboard (challenge kind 2).
    static constexpr const char* leaderboard_kakusuu_setting = "LeaderboardKakusuuID";
};
