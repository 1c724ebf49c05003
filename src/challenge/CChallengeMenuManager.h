#pragma once

#include "engine/Component.h"

#include <cstdint>
#include <string>

// The challenge menu. Every start signs the player in to the games service and loads both kinds'
// leaderboards, reading first; each answer fills its kind's board (world record, own rank, own best) and
// stores the own best time and rank for the challenge run. When both have loaded the boards slide in and
// their start buttons take presses. A failed sign-in or load, or no network, opens a dialog whose button
// leaves for the main menu. While signing in and loading, the back key leaves at once.
//
// Once the menu has started to leave, answers of the games service are dropped: the screen is on its way
// out, and the next screen must not see them.
class CChallengeMenuManager : public engine::Component {
public:
    bool m_bAnimation = false;
    int m_nTestMode = 0;  // 0 back to "MainMenu"; 1 or 2, the chosen kind, to "Challenge"
    int m_nState = 0;     // 0 signing in and loading; 1 boards shown

    // The preference keys this screen writes for the challenge run.
    static constexpr const char* kChallengeModeKey = "ChallengeMode";
    static constexpr const char* kYomiBestTimeKey = "YomiBestTime";
    static constexpr const char* kYomiRankKey = "YomiRank";
    static constexpr const char* kKakusuuBestTimeKey = "KakusuuBestTime";
    static constexpr const char* kKakusuuRankKey = "KakusuuRank";

    void start() override;
    void onGui(const engine::GuiEvent& event) override;

    void Localize();
    void InAnimation();
    void InAnimationComplete();
    void DataLoadingStart();
    void LoginSuccessCallBack(bool bSuccess);
    void GetWorldRankDataCallBack(bool bYomi, std::int64_t longWorldRecord, int nUserRank, std::int64_t longUserRecord);
    void DataLoadComplete();
    void DataLoadAnimationComplete();
    void OutAnimation();
    // Leaves the menu: to "MainMenu" with 0, to "Challenge" with a challenge kind.
    void LeaveTo(int nTestMode);
    void OutAnimationComplete();

    // The font size of the rank figure for a rank.
    static int RankFontSize(int nUserRank);
    // Whether the out-animation has begun.
    bool Leaving() const { return m_bLeaving; }

private:
    void ShowLeaveDialog(const char* strBodyId);
    bool m_bLeaving = false;
};
