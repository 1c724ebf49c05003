#include "challenge/CGPGSObject.h"

#include "challenge/ChallengeTimeText.h"
#include "challenge/GPGSIds.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Settings.h"
#include "sdk/GamesServices.h"
#include "services/CTextManager.h"

#include <charconv>
#include <cmath>

namespace {

constexpr const char* kWho = "games-services wrapper: ";

} // namespace

std::weak_ptr<CGPGSObject> CGPGSObject::m_GPGSObject;

CGPGSObject& CGPGSObject::Instance() {
    if (auto live = m_GPGSObject.lock(); live && live->owner() && !live->gameObject().destroyed()) return *live;
    if (auto* found = engine::Engine::get().findComponent<CGPGSObject>()) {
        m_GPGSObject = std::static_pointer_cast<CGPGSObject>(found->shared_from_this());
        return *found;
    }
    auto& engine = engine::Engine::get();
    engine::GameObject& object = engine.createObject("GPGSObject");
    auto& wrapper = object.addComponent<CGPGSObject>();
    engine.makePersistent(object);
    m_GPGSObject = std::static_pointer_cast<CGPGSObject>(wrapper.shared_from_this());
    wrapper.InitializeGPGS();
    return wrapper;
}

void CGPGSObject::start() {
    engine::Settings& settings = engine::Settings::instance();
    m_strYomiID = settings.getString(GPGSIds::leaderboard_yomi_setting);
    m_strKakusuuID = settings.getString(GPGSIds::leaderboard_kakusuu_setting);
    if (m_strYomiID.empty() || m_strKakusuuID.empty())
        engine::Log::error(std::string(kWho) + "the settings " + GPGSIds::leaderboard_yomi_setting + " and " +
                           GPGSIds::leaderboard_kakusuu_setting + " must both name a leaderboard");
    else if (m_strYomiID == m_strKakusuuID)
        engine::Log::error(std::string(kWho) + "both challenge kinds name the leaderboard " + m_strYomiID +
                           "; their answers cannot be told apart");
    InitializeGPGS();
}

void CGPGSObject::InitializeGPGS() { GamesServices::instance().activate(); }

void CGPGSObject::LoginStart(LoginCallback callback) {
    std::weak_ptr<CGPGSObject> self = std::static_pointer_cast<CGPGSObject>(shared_from_this());
    GamesServices::instance().signIn([self, callback = std::move(callback)](bool bSuccess) {
        bool bLogin = bSuccess;
        if (auto wrapper = self.lock()) {
            wrapper->m_bLogin = bSuccess;
            bLogin = wrapper->m_bLogin;
        }
        if (callback) callback(bLogin);
    });
}

std::int64_t CGPGSObject::ToScore(double dTime) { return challenge::RoundMilliseconds(dTime); }

void CGPGSObject::PostTime(bool bYomi, double dTime, PostCallback callback) {
    const std::int64_t longScore = ToScore(dTime);
    if (!std::isfinite(dTime) || longScore < 0) {
        engine::Log::error(std::string(kWho) + "a time that is not a number of 0 or more was not posted");
        return;
    }
    // The time is unsent from the moment it is posted until the service confirms it, so a quit, a kill or a
    // failed post at any moment keeps it for the next sign-in.
    KeepUnsent(bYomi, longScore);
    if (!m_bLogin) {
        engine::Log::info(std::string(kWho) + "not signed in: the time " + std::to_string(longScore) +
                          " ms is kept to be posted at the next sign-in");
        return;
    }
    GamesServices::instance().submitScore(LeaderboardId(bYomi), longScore,
                                          [bYomi, longScore, callback = std::move(callback)](bool b) {
                                              if (b)
                                                  SentScore(bYomi, longScore);
                                              else
                                                  engine::Log::info(std::string(kWho) + "the time " +
                                                                    std::to_string(longScore) +
                                                                    " ms was not taken; it is kept to be posted "
                                                                    "at the next sign-in");
                                              if (callback) callback(b);
                                          });
}

std::int64_t CGPGSObject::UnsentScore(bool bYomi) {
    const char* key = bYomi ? kYomiUnsentKey : kKakusuuUnsentKey;
    engine::PreferenceStore& prefs = engine::Engine::get().preferences();
    if (!prefs.hasKey(key)) return 0;
    const std::string text = prefs.getString(key);
    std::int64_t longScore = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), longScore);
    if (error != std::errc() || end != text.data() + text.size() || longScore <= 0) {
        engine::Log::error(std::string(kWho) + "stored " + key + " '" + text + "' is not a time; it is dropped");
        prefs.deleteKey(key);
        return 0;
    }
    return longScore;
}

void CGPGSObject::KeepUnsent(bool bYomi, std::int64_t longScore) {
    if (longScore <= 0) return;
    const std::int64_t kept = UnsentScore(bYomi);
    if (kept != 0 && kept <= longScore) return;
    engine::PreferenceStore& prefs = engine::Engine::get().preferences();
    prefs.setString(bYomi ? kYomiUnsentKey : kKakusuuUnsentKey, std::to_string(longScore));
    // On its way to the disk at once, not after the store's usual wait: the app may be quit or killed now.
    prefs.saveSoon();
}

void CGPGSObject::SentScore(bool bYomi, std::int64_t longScore) {
    const std::int64_t kept = UnsentScore(bYomi);
    if (kept == 0 || kept < longScore) return;
    engine::Engine::get().preferences().deleteKey(bYomi ? kYomiUnsentKey : kKakusuuUnsentKey);
}

void CGPGSObject::PostUnsentTimes() {
    for (const bool bYomi : {true, false})
        if (const std::int64_t longScore = UnsentScore(bYomi); longScore > 0) {
            engine::Log::info(std::string(kWho) + "posting the kept time " + std::to_string(longScore) + " ms");
            PostTime(bYomi, static_cast<double>(longScore), nullptr);
        }
}

void CGPGSObject::GetWorldRankData(bool bYomi, RankCallback successcallback, LoginCallback Loginfalsecallback) {
    if (!m_bLogin) {
        if (Loginfalsecallback) Loginfalsecallback(false);
        return;
    }
    // The reading leaderboard's identifier as it is now; the answer is routed by the page's own identifier.
    const std::string strYomiID = m_strYomiID;
    GamesServices::instance().loadTopScores(
        LeaderboardId(bYomi), static_cast<std::size_t>(kRankRows),
        [strYomiID, successcallback = std::move(successcallback),
         Loginfalsecallback = std::move(Loginfalsecallback)](const GamesLeaderboardPage& page) {
            if (!page.ok) {
                engine::Log::warning(std::string(kWho) + "the leaderboard " + page.leaderboardId +
                                     " could not be loaded");
                if (Loginfalsecallback) Loginfalsecallback(false);
                return;
            }
            const bool bPageYomi = page.leaderboardId == strYomiID;
            const std::int64_t longWorldRecord = page.topScores.empty() ? 0 : page.topScores.front().value;
            const int nUserRank = page.playerScore ? page.playerScore->rank : 0;
            const std::int64_t longUserRecord = page.playerScore ? page.playerScore->value : 0;
            if (successcallback) successcallback(bPageYomi, longWorldRecord, nUserRank, longUserRecord);
        });
}

GamesLeaderboardLook CGPGSObject::LeaderboardLook() {
    GamesLeaderboardLook look;
    // The challenge run's group: the screen is opened from its result.
    const CTextManager& texts = CTextManager::Instance();
    const auto word = [&texts](const char* strTextId, std::string& strInto) {
        if (const auto entry = texts.getTextStructure("Challenge", strTextId)) strInto = entry->strText;
    };
    word("LeaderboardTitleText", look.title);
    word("LeaderboardNoteText", look.note);
    word("LeaderboardFailedText", look.failed);
    word("LeaderboardEmptyText", look.empty);
    word("LeaderboardPlayerText", look.unnamedPlayer);
    look.scoreText = [](std::int64_t longScore) { return challenge::ChallengeTimeText(static_cast<double>(longScore)); };
    return look;
}

void CGPGSObject::ShowLeaderBoard(bool bYomi) {
    if (!m_bLogin) return;
    GamesServices::instance().setLeaderboardLook(LeaderboardLook());
    GamesServices::instance().showLeaderboard(LeaderboardId(bYomi));
}

bool CGPGSObject::CheckInternetConnection() const { return engine::Engine::get().platform().networkReachable; }
