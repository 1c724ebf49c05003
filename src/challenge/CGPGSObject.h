#pragma once

#include "engine/Component.h"
#include "sdk/GamesTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The app's only door to the games-services client: sign-in, posting a challenge time, loading a kind's
// world record with the player's own rank and record, and the client's leaderboard screen. One wrapper
// lives on its own object "GPGSObject", kept across scene loads once created. Every operation that
// addresses a leaderboard takes bYomi: true for the reading challenge, false for the stroke-count one.
// The client answers on the main thread in a later frame; each answer calls the caller's callback, which
// must itself drop an answer that comes after its screen has gone.
class CGPGSObject : public engine::Component {
public:
    using LoginCallback = std::function<void(bool bSuccess)>;
    using PostCallback = std::function<void(bool bSuccess)>;
    using RankCallback =
        std::function<void(bool bYomi, std::int64_t longWorldRecord, int nUserRank, std::int64_t longUserRecord)>;

    // The page size of a leaderboard load.
    static constexpr int kRankRows = 5;

    // The wrapper: the one remembered while it exists, else an active one among the loaded objects, else a
    // new one on a new object "GPGSObject", activated at once and kept across scene loads. Never fails.
    static CGPGSObject& Instance();

    // Takes the leaderboard identifiers from the settings and activates the client.
    void start() override;
    // Activates the client; a repeated activation changes nothing.
    void InitializeGPGS();
    // An interactive sign-in, also after an earlier success; the answer is stored in m_bLogin and passed on.
    void LoginStart(LoginCallback callback);
    // Posts a time in milliseconds, rounded to a whole millisecond (halves away from zero). Not signed in, or
    // a time that is not a number of 0 or more: nothing is posted and the callback is never called.
    // The score is kept as the kind's unsent score (the lower one when there is one already) from the moment it
    // is posted until the client confirms it or a lower one; not signed in or a failed post leave it kept.
    void PostTime(bool bYomi, double dTime, PostCallback callback);
    // Posts the unsent scores of both kinds, as games-services clients do with scores made offline. The
    // challenge menu calls it when it has signed in, before it loads the leaderboards.
    void PostUnsentTimes();
    // The kind's unsent score in milliseconds; 0 when there is none.
    static std::int64_t UnsentScore(bool bYomi);
    // Loads the top scores of a kind's leaderboard. Not signed in: Loginfalsecallback(false) at once. A page
    // that arrives is read into world record (its first score), the player's rank and record (0 without an
    // entry) and routed by the page's own leaderboard; a load that failed in the client answers through
    // Loginfalsecallback(false) as well, so that no screen takes a failed load for an empty leaderboard.
    void GetWorldRankData(bool bYomi, RankCallback successcallback, LoginCallback Loginfalsecallback);
    // Opens the client's leaderboard screen of a kind while signed in, in the app's words and time format;
    // otherwise does nothing.
    void ShowLeaderBoard(bool bYomi);
    // The leaderboard screen's words in the app's language and the app's time format.
    static GamesLeaderboardLook LeaderboardLook();
    // True unless the device reports the network as not reachable.
    bool CheckInternetConnection() const;

    // The whole-millisecond score of a time.
    static std::int64_t ToScore(double dTime);

    // The preference keys of the unsent scores (whole milliseconds as decimal text).
    static constexpr const char* kYomiUnsentKey = "YomiUnsentTime";
    static constexpr const char* kKakusuuUnsentKey = "KakusuuUnsentTime";

    bool m_bLogin = false;
    std::string m_strYomiID;
    std::string m_strKakusuuID;

private:
    const std::string& LeaderboardId(bool bYomi) const { return bYomi ? m_strYomiID : m_strKakusuuID; }
    static void KeepUnsent(bool bYomi, std::int64_t longScore);
    static void SentScore(bool bYomi, std::int64_t longScore);

    static std::weak_ptr<CGPGSObject> m_GPGSObject;
};
