#pragma once

#include "sdk/GamesTypes.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class GameObject;
}

// The games-services client of this build. It keeps its leaderboards in a local file in the app's data
// folder (GamesLeaderboardFile) and plays a single local player.
//
// Every answer (sign-in, posted score, loaded page) arrives as a callback on the main thread in a later
// frame, never inside the call that asked: requests are queued and delivered by the client's per-frame hook,
// which lives on its own object ("GamesServicesOverlay", kept across scene loads) together with the
// leaderboard screen. An answer whose caller has gone must be dropped by the caller's callback; the client
// only promises to call each callback once.
//
// Settings: GamesSignInFails, GamesPostFails, GamesLoadFails (1: that request fails), GamesAnswerDelayMs (how
// long an answer takes in the app's clock, kDefaultAnswerDelayMs unless set: a local stand-in answers at
// once, as near as a later frame allows; tests and tries of the loading screen set a longer one),
// GamesPlayerName (the local player's name on the leaderboards).
class GamesServices {
public:
    using SignInDone = std::function<void(bool success)>;
    using SubmitDone = std::function<void(bool success)>;
    using PageDone = std::function<void(const GamesLeaderboardPage& page)>;

    static constexpr int kDefaultAnswerDelayMs = 100;

    static GamesServices& instance();

    // Starts the client; calling it again changes nothing.
    void activate();
    bool activated() const { return activated_; }

    // An interactive sign-in of the local player; every call signs in anew.
    void signIn(SignInDone done);
    bool signedIn() const { return signedIn_; }
    // Reports a score; the stored score of the player changes only when the new one is lower.
    void submitScore(const std::string& leaderboardId, std::int64_t score, SubmitDone done);
    // Loads the top rows of a leaderboard (all-time, public) with the local player's own score.
    void loadTopScores(const std::string& leaderboardId, std::size_t rows, PageDone done);
    // Opens the leaderboard screen over the app, in a later frame; it closes with its close button.
    void showLeaderboard(const std::string& leaderboardId);
    // The words and score format of the leaderboard screen (kept until reset).
    void setLeaderboardLook(GamesLeaderboardLook look) { look_ = std::move(look); }
    const GamesLeaderboardLook& leaderboardLook() const { return look_; }

    // ---- controls for tests; main thread ----
    // Held: answers wait, in order, until the hold is lifted (they are then delivered in the next frame).
    void holdAnswers(bool hold);
    // Requests not yet answered.
    std::size_t pendingAnswers() const { return pending_.size(); }
    bool leaderboardShown() const;
    const std::string& shownLeaderboardId() const { return shownId_; }
    void closeLeaderboard();
    // Drops every queued answer, signs out, closes the screen and lifts the hold.
    void reset();

    // The client's per-frame hook: delivers the answers that have come due.
    void onFrame(double now, std::uint64_t frame);

    static constexpr std::size_t kScreenRows = 10;

private:
    GamesServices() = default;
    GamesServices(const GamesServices&) = delete;
    GamesServices& operator=(const GamesServices&) = delete;

    struct Pending {
        double due;
        std::uint64_t frame;  // the frame that asked; the answer comes in a later one
        std::function<void()> deliver;
    };
    void enqueue(std::function<void()> deliver);
    void ensureOverlay();
    void present(const GamesLeaderboardPage& page);

    std::deque<Pending> pending_;
    bool activated_ = false;
    bool signedIn_ = false;
    bool held_ = false;
    std::string shownId_;
    GamesLeaderboardLook look_;
    std::weak_ptr<engine::GameObject> overlay_;
};
