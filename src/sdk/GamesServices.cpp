#include "sdk/GamesServices.h"

#include "sdk/GamesLeaderboardFile.h"
#include "sdk/GamesServicesOverlay.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Settings.h"

#include <algorithm>
#include <vector>

namespace {

constexpr const char* kWho = "games services: ";

bool failing(const char* setting) { return engine::Settings::instance().getBool(setting, false); }

std::string playerName() { return engine::Settings::instance().getString("GamesPlayerName", "You"); }

} // namespace

GamesServices& GamesServices::instance() {
    static GamesServices services;
    return services;
}

void GamesServices::activate() {
    ensureOverlay();
    if (activated_) return;
    activated_ = true;
    engine::Log::info(std::string(kWho) + "ready, leaderboards kept in " +
                      GamesLeaderboardFile::inDataFolder().path().string());
}

void GamesServices::signIn(SignInDone done) {
    if (!activated_) engine::Log::warning(std::string(kWho) + "sign-in before activation; it will fail");
    const bool succeed = activated_ && !failing("GamesSignInFails");
    enqueue([this, succeed, done = std::move(done)] {
        signedIn_ = succeed;
        engine::Log::info(std::string(kWho) + (succeed ? "signed in" : "sign-in failed"));
        if (done) done(succeed);
    });
}

void GamesServices::submitScore(const std::string& leaderboardId, std::int64_t score, SubmitDone done) {
    const bool fails = failing("GamesPostFails");
    const std::string name = playerName();
    enqueue([this, leaderboardId, score, fails, name, done = std::move(done)] {
        bool success = false;
        if (!signedIn_) {
            engine::Log::warning(std::string(kWho) + "score for " + leaderboardId + " refused: not signed in");
        } else if (fails || leaderboardId.empty() || score < 0) {
            engine::Log::warning(std::string(kWho) + "score " + std::to_string(score) + " for '" + leaderboardId +
                                 "' was not posted");
        } else {
            GamesLeaderboardFile file = GamesLeaderboardFile::inDataFolder();
            file.load();
            success = !file.submit(leaderboardId, GamesLeaderboardFile::kLocalPlayerId, name, score) || file.save();
        }
        if (done) done(success);
    });
}

void GamesServices::loadTopScores(const std::string& leaderboardId, std::size_t rows, PageDone done) {
    const bool fails = failing("GamesLoadFails");
    enqueue([this, leaderboardId, rows, fails, done = std::move(done)] {
        GamesLeaderboardPage page;
        page.leaderboardId = leaderboardId;
        if (!signedIn_) {
            engine::Log::warning(std::string(kWho) + "load of " + leaderboardId + " refused: not signed in");
        } else if (fails || leaderboardId.empty()) {
            engine::Log::warning(std::string(kWho) + "load of '" + leaderboardId + "' failed");
        } else {
            GamesLeaderboardFile file = GamesLeaderboardFile::inDataFolder();
            file.load();
            page = file.page(leaderboardId, rows);
        }
        if (done) done(page);
    });
}

void GamesServices::showLeaderboard(const std::string& leaderboardId) {
    enqueue([this, leaderboardId] {
        if (!signedIn_) {
            engine::Log::warning(std::string(kWho) + "leaderboard screen refused: not signed in");
            return;
        }
        GamesLeaderboardPage page;
        page.leaderboardId = leaderboardId;
        if (!failing("GamesLoadFails") && !leaderboardId.empty()) {
            GamesLeaderboardFile file = GamesLeaderboardFile::inDataFolder();
            file.load();
            page = file.page(leaderboardId, kScreenRows);
        }
        shownId_ = leaderboardId;
        present(page);
    });
}

void GamesServices::holdAnswers(bool hold) { held_ = hold; }

bool GamesServices::leaderboardShown() const {
    const auto object = overlay_.lock();
    if (!object || object->destroyed()) return false;
    const auto* overlay = object->getComponent<GamesServicesOverlay>();
    return overlay && overlay->leaderboardShown();
}

void GamesServices::closeLeaderboard() {
    shownId_.clear();
    if (const auto object = overlay_.lock())
        if (auto* overlay = object->getComponent<GamesServicesOverlay>()) overlay->hideLeaderboard();
}

void GamesServices::reset() {
    pending_.clear();
    signedIn_ = false;
    held_ = false;
    look_ = {};
    closeLeaderboard();
}

void GamesServices::enqueue(std::function<void()> deliver) {
    ensureOverlay();
    auto& engine = engine::Engine::get();
    const int delayMs = std::max(0, engine::Settings::instance().getInt("GamesAnswerDelayMs", kDefaultAnswerDelayMs));
    pending_.push_back({engine.time() + delayMs / 1000.0, engine.frameCount(), std::move(deliver)});
}

void GamesServices::onFrame(double now, std::uint64_t frame) {
    if (held_) {
        // Lifting the hold delivers what waited in the next frame at the earliest.
        for (auto& pending : pending_) pending.frame = std::max(pending.frame, frame);
        return;
    }
    // Answers come in request order; one that is not yet due holds back those behind it.
    std::vector<std::function<void()>> due;
    while (!pending_.empty() && pending_.front().due <= now && pending_.front().frame < frame) {
        due.push_back(std::move(pending_.front().deliver));
        pending_.pop_front();
    }
    // Callbacks may ask again; their requests join the queue for later frames.
    for (auto& deliver : due) deliver();
}

void GamesServices::ensureOverlay() {
    const auto object = overlay_.lock();
    if (object && !object->destroyed()) return;
    auto& engine = engine::Engine::get();
    engine::GameObject& created = engine.createObject("GamesServicesOverlay");
    engine.makePersistent(created);
    created.addComponent<GamesServicesOverlay>();
    overlay_ = created.weak();
}

void GamesServices::present(const GamesLeaderboardPage& page) {
    ensureOverlay();
    if (const auto object = overlay_.lock())
        if (auto* overlay = object->getComponent<GamesServicesOverlay>()) overlay->showLeaderboard(page);
}
