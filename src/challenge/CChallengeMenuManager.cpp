#include "challenge/CChallengeMenuManager.h"

#include "challenge/CGPGSObject.h"
#include "challenge/GamesAnswers.h"
#include "challenge/ChallengeTimeText.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "services/ButtonPressScript.h"
#include "services/CCommonDialgoBox.h"
#include "services/CSoundManager.h"
#include "services/CTextManager.h"
#include "services/SceneAccess.h"

#include <memory>
#include <optional>

namespace {

using scene_access::ComponentOf;
using scene_access::FindSceneObject;

constexpr const char* kWho = "challenge menu";
constexpr float kDialogAlpha = 0.8f;
constexpr int kFigureFontSize = 30;

struct Board {
    const char* worldRecord;
    const char* worldRank;
    const char* bestRecord;
};
constexpr Board kYomiBoard{"KanjiyomiWorldRecord", "KanjiyomiWorldRank", "KanjiyomiBestRecord"};
constexpr Board kKakusuuBoard{"KanjiKakusuuWorldRecord", "KanjiKakusuuWorldRank", "KanjiKakusuuBestRecord"};

engine::Text* TextOf(const char* strName) { return ComponentOf<engine::Text>(FindSceneObject(strName, kWho), kWho); }

void SetFigure(const char* strName, int nFontSize, const std::string& strText) {
    if (engine::Text* text = TextOf(strName)) {
        text->setFontSize(nFontSize);
        text->setText(strText);
    }
}

void ScaleProgressX(float fScaleX, float fSeconds) {
    if (engine::GameObject* bar = FindSceneObject("ProgressBar", kWho))
        engine::tween::scaleX(*bar, fScaleX, fSeconds).setEase(engine::Ease::Linear);
}

void StopProgress() {
    if (engine::GameObject* bar = FindSceneObject("ProgressBar", kWho)) engine::tween::kill(*bar);
}

void MoveY(const char* strName, float fY, float fSeconds, float fDelay, std::optional<engine::Ease> ease) {
    if (engine::GameObject* object = FindSceneObject(strName, kWho)) {
        engine::Tween& tween = engine::tween::moveY(*object, fY, fSeconds).setDelay(fDelay);
        if (ease) tween.setEase(*ease);
    }
}

// A games-services callback that reaches the menu only while it exists and has not begun to leave (dropped
// silently once the menu has gone); one that comes during a button's press waits for the press to end.
template <class... Args, class F> auto WhileOnScreen(CChallengeMenuManager& manager, F method) {
    return challenge::WhileOnScreen<CChallengeMenuManager, Args...>(
        manager, method, kWho, nullptr, "a games-services answer after leaving was dropped");
}

} // namespace

void CChallengeMenuManager::start() {
    m_bAnimation = false;
    Localize();
    InAnimation();
}

void CChallengeMenuManager::Localize() {
    const CTextManager& texts = CTextManager::Instance();
    texts.SetTextObject("TitleText", "TitleText");
    texts.SetTextObject("KanjiLoading", "LoadText");
    texts.SetTextObject("KanjiYomiButtonText", "StartText");
    texts.SetTextObject("KanjiKakusuuButtonText", "StartText");
    texts.SetTextObject("KanjiyomiTitle", "YomiChousenTitleText");
    texts.SetTextObject("KanjiyomiWorldRankText", "WorldRankText");
    texts.SetTextObject("KanjiyomiWorldRecordText", "WorldRecordText");
    texts.SetTextObject("KanjiyomiBestRecordText", "BestRecordText");
    texts.SetTextObject("KanjiyomiBestRecord", "NoRecordText");
    texts.SetTextObject("KanjiKakusuuiTitle", "KakusuuChousenTitleText");
    texts.SetTextObject("KanjiKakusuuWorldRankText", "WorldRankText");
    texts.SetTextObject("KanjiKakusuuWorldRecordText", "WorldRecordText");
    texts.SetTextObject("KanjiKakusuuBestRecordText", "BestRecordText");
    texts.SetTextObject("KanjiKakusuuBestRecord", "NoRecordText");
}

void CChallengeMenuManager::InAnimation() {
    m_bAnimation = true;
    if (engine::Text* title = TextOf("TitleText")) {
        engine::tween::fade(*title, 1.0f, 0.5f)
            .setEase(engine::Ease::Linear)
            .onComplete(scene_access::WhileAlive(*this, [this] { InAnimationComplete(); }));
    } else {
        // Without the title nothing would end the entry; the sign-in must still start.
        registerMethod("InAnimationComplete", [this] { InAnimationComplete(); });
        invoke("InAnimationComplete", 0.5f);
    }
    if (engine::GameObject* back = FindSceneObject("ModoruButton", kWho))
        engine::tween::scale(*back, {1.0f, 1.0f, 1.0f}, 0.3f);
    MoveY("Loading", 0.0f, 0.3f, 0.0f, std::nullopt);
    if (engine::GameObject* earth = FindSceneObject("EarthImage", kWho)) {
        engine::tween::moveY(*earth, 318.0f, 0.5f).setDelay(0.05f);
        engine::tween::rotateZ(*earth, 1280.0f, 60.0f)
            .setEase(engine::Ease::Linear)
            .setLoops(-1, engine::LoopType::Yoyo);
    }
}

void CChallengeMenuManager::InAnimationComplete() {
    m_bAnimation = false;
    CGPGSObject::Instance();  // the first visit creates the wrapper and activates the client
    if (!engine::Engine::get().platform().networkReachable) ShowLeaveDialog("NetworkNotConnectText");
    // The sign-in is tried also without a network: the report may be wrong, and the dialog says enough.
    DataLoadingStart();
}

void CChallengeMenuManager::DataLoadingStart() {
    ScaleProgressX(0.4f, 20.0f);
    CGPGSObject::Instance().LoginStart(WhileOnScreen<bool>(*this, &CChallengeMenuManager::LoginSuccessCallBack));
}

void CChallengeMenuManager::LoginSuccessCallBack(bool bSuccess) {
    StopProgress();
    if (bSuccess) {
        ScaleProgressX(0.7f, 20.0f);
        // Times that could not be posted before go first; the client answers in order, so the loads see them.
        CGPGSObject::Instance().PostUnsentTimes();
        CGPGSObject::Instance().GetWorldRankData(
            true,
            WhileOnScreen<bool, std::int64_t, int, std::int64_t>(*this,
                                                                 &CChallengeMenuManager::GetWorldRankDataCallBack),
            WhileOnScreen<bool>(*this, &CChallengeMenuManager::LoginSuccessCallBack));
        return;
    }
    // This is also the failure answer of the loads: signed in, it was the load that failed, and the dialog
    // says so rather than blaming the sign-in.
    ShowLeaveDialog(CGPGSObject::Instance().m_bLogin ? "LoadFalseText" : "LoginFalseText");
}

void CChallengeMenuManager::ShowLeaveDialog(const char* strBodyId) {
    CCommonDialgoBox* dialog = CCommonDialgoBox::Instance();
    if (!dialog) return;  // Instance() has logged the missing dialog box
    const CTextManager& texts = CTextManager::Instance();
    dialog->ShowDialogBox(texts.GetTextObject("Message_Text"), texts.GetTextObject(strBodyId),
                          texts.GetTextObject("ModoruText"), scene_access::WhileAlive(*this, [this] { OutAnimation(); }),
                          kDialogAlpha);
}

int CChallengeMenuManager::RankFontSize(int nUserRank) {
    if (nUserRank < 10) return 80;
    if (nUserRank < 100) return 70;
    if (nUserRank < 1000) return 55;
    if (nUserRank < 10000) return 42;
    return 36;
}

void CChallengeMenuManager::GetWorldRankDataCallBack(bool bYomi, std::int64_t longWorldRecord, int nUserRank,
                                                     std::int64_t longUserRecord) {
    StopProgress();
    const Board& board = bYomi ? kYomiBoard : kKakusuuBoard;
    // An empty leaderboard has no world record: it says so as the own best does, rather than show zeros.
    if (longWorldRecord != 0)
        SetFigure(board.worldRecord, kFigureFontSize, challenge::ChallengeTimeText(static_cast<double>(longWorldRecord)));
    else
        CTextManager::Instance().SetTextObject(board.worldRecord, "NoRecordText");
    if (engine::Text* rank = TextOf(board.worldRank)) {
        rank->setFontSize(RankFontSize(nUserRank));
        if (nUserRank >= 1) rank->setText(std::to_string(nUserRank));
    }
    // A time kept on the device because it could not be posted yet counts as the own best when it is lower.
    if (const std::int64_t longUnsent = CGPGSObject::UnsentScore(bYomi);
        longUnsent > 0 && (longUserRecord == 0 || longUnsent < longUserRecord))
        longUserRecord = longUnsent;
    if (longUserRecord != 0)
        SetFigure(board.bestRecord, kFigureFontSize, challenge::ChallengeTimeText(static_cast<double>(longUserRecord)));

    engine::PreferenceStore& prefs = engine::Engine::get().preferences();
    if (bYomi) {
        ScaleProgressX(1.0f, 20.0f);
        CGPGSObject::Instance().GetWorldRankData(
            false,
            WhileOnScreen<bool, std::int64_t, int, std::int64_t>(*this,
                                                                 &CChallengeMenuManager::GetWorldRankDataCallBack),
            WhileOnScreen<bool>(*this, &CChallengeMenuManager::LoginSuccessCallBack));
        prefs.setFloat(kYomiBestTimeKey, static_cast<float>(longUserRecord));
        prefs.setInt(kYomiRankKey, nUserRank);
        return;
    }
    if (engine::GameObject* bar = FindSceneObject("ProgressBar", kWho)) {
        engine::tween::scaleX(*bar, 1.0f, 0.3f)
            .setEase(engine::Ease::Linear)
            .onComplete(scene_access::WhileAlive(*this, [this] {
                if (!m_bLeaving) DataLoadComplete();
            }));
    } else {
        DataLoadComplete();
    }
    prefs.setFloat(kKakusuuBestTimeKey, static_cast<float>(longUserRecord));
    prefs.setInt(kKakusuuRankKey, nUserRank);
}

void CChallengeMenuManager::DataLoadComplete() {
    // The back button pressed while loading acts first: the boards come in after its press, unless it left.
    const auto again = scene_access::WhileAlive(*this, [this] {
        if (!m_bLeaving) DataLoadComplete();
    });
    if (button_press::DeferPastPress(again)) return;
    m_bAnimation = true;
    MoveY("Loading", -800.0f, 0.3f, 0.0f, engine::Ease::OutBack);
    MoveY("EarthImage", 18.0f, 0.4f, 0.1f, engine::Ease::OutBack);
    MoveY("YomiBoard", 262.0f, 0.5f, 0.25f, engine::Ease::InOutQuad);
    if (engine::GameObject* board = FindSceneObject("KakusuBoard", kWho)) {
        engine::tween::moveY(*board, -230.0f, 0.5f)
            .setDelay(0.35f)
            .setEase(engine::Ease::InOutQuad)
            .onComplete(scene_access::WhileAlive(*this, [this] { DataLoadAnimationComplete(); }));
    } else {
        DataLoadAnimationComplete();
    }
}

void CChallengeMenuManager::DataLoadAnimationComplete() {
    // A leave that began while the boards came in keeps its animation flag; the menu is on its way out.
    if (m_bLeaving) return;
    m_bAnimation = false;
    m_nState = 1;
}

namespace {

// Where leaving the challenge menu goes: a challenge of the chosen kind, or back to the main menu.
const char* SceneAfterLeaving(int nTestMode) { return nTestMode != 0 ? "Challenge" : "MainMenu"; }

} // namespace

void CChallengeMenuManager::LeaveTo(int nTestMode) {
    m_nTestMode = nTestMode;
    OutAnimation();
}

void CChallengeMenuManager::OutAnimation() {
    // Once leaving, a second request (a dialog's button pressed after the back key) changes nothing.
    if (m_bLeaving) return;
    m_bLeaving = true;
    m_bAnimation = true;
    engine::Engine::get().prepareScene(SceneAfterLeaving(m_nTestMode));
    if (m_nState == 1) {
        MoveY("YomiBoard", 900.0f, 0.5f, 0.0f, engine::Ease::OutBack);
        MoveY("KakusuBoard", -900.0f, 0.5f, 0.0f, engine::Ease::OutBack);
    } else {
        StopProgress();
        MoveY("Loading", -800.0f, 0.3f, 0.0f, engine::Ease::InOutQuad);
    }
    MoveY("EarthImage", 800.0f, 0.3f, 0.15f, engine::Ease::InOutQuad);
    if (engine::Text* title = TextOf("TitleText")) {
        engine::tween::fade(*title, 0.0f, 0.7f)
            .setEase(engine::Ease::Linear)
            .onComplete(scene_access::WhileAlive(*this, [this] { OutAnimationComplete(); }));
    } else {
        registerMethod("OutAnimationComplete", [this] { OutAnimationComplete(); });
        invoke("OutAnimationComplete", 0.7f);
    }
    if (engine::GameObject* back = FindSceneObject("ModoruButton", kWho))
        engine::tween::scale(*back, {0.0f, 0.0f, 0.0f}, 0.3f);
}

void CChallengeMenuManager::OutAnimationComplete() {
    m_bAnimation = false;
    engine::Engine::get().loadScene(SceneAfterLeaving(m_nTestMode));
}

void CChallengeMenuManager::onGui(const engine::GuiEvent& event) {
    if (!event.backKeyDown) return;
    CCommonDialgoBox* dialog = CCommonDialgoBox::Instance();
    if (m_bAnimation || (dialog && dialog->m_IsAnimation) || button_press::AnyPressPending()) return;
    if (m_nState == 1) {
        if (dialog && dialog->IsOpen()) {
            dialog->ClosePanel();
            return;
        }
        CSoundManager::Instance().PlayClickSound();
        OutAnimation();
        return;
    }
    // Still signing in or loading: leave at once, without a sound; an open dialog stays until the scene changes.
    OutAnimation();
}
