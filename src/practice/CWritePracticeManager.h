#pragma once

#include "engine/Component.h"

#include <array>
#include <memory>
#include <string>

namespace engine {
class GameObject;
class Text;
} // namespace engine

class CKanjiDataList;
class CKanjiYomiQuestionList;
class CWritePracticeLine;

// The practice screen "WritePractice", on the object "WritePracticeManager": one kanji at a time with its
// images and stroke set, the unlock progress (practice count out of three) and three information panels
// (details, example sentences, record) that open one at a time; steps to the previous or next kanji of the
// shared table in its current order; the in-, change- and out-animations.
//
// Panels: m_nPanelOpenNumber 1 none, 2 details, 3 example sentences, 4 record.
// m_bAnimation is set while the screen animates (in 0.5 s, change of kanji 0.4 s, out 0.5 s); the practice
// buttons refuse presses meanwhile. The stroke capture does not read it.
class CWritePracticeManager : public engine::Component {
public:
    static constexpr int kPanelNone = 1;
    static constexpr int kPanelShousai = 2;
    static constexpr int kPanelReibun = 3;
    static constexpr int kPanelKiroku = 4;

    // Set-up when the scene starts: texts, panels, the kanji of "kanjiid", the in-animation.
    void start() override;

    void InitWritePractice();
    void SetKanji();
    void SetPanel();
    void UnlockCheckAndReset();
    void ShowPanal(int nPanelNumber);
    void KanjiChange(bool bNext);
    void CheckFirstOrEnd();
    void InAnimation();
    void InAnimationComplete();
    void KanjiChangeAnimationComplete();
    void OutAnimation();
    void GotoKanjiSelect();
    // The table position shown.
    int GetKanjiId() const { return m_nKanjiArrayNumber; }
    void SetReibunData();
    int GetReibunNumber() const;

    // The identifier of the kanji shown; 0 when the table has no row at the position.
    int CurrentKanjiId() const;
    // "KanjiId_<id>_Renshu", 0 when absent; a damaged negative value is logged and read as 0.
    static int StoredPracticeCount(const std::string& strId);

    bool m_bAnimation = false;
    int m_nPanelOpenNumber = kPanelNone;
    int m_nKanjiArrayNumber = 0;
    std::shared_ptr<CKanjiDataList> mKanjiDataList;
    std::shared_ptr<const CKanjiYomiQuestionList> mKanjiYomiQuestionList;

    engine::Text* ShousaiPanel_Kanji = nullptr;
    engine::Text* ShousaiPanel_BushuNaiyou = nullptr;
    engine::Text* ShousaiPanel_BushuYomiNaiyou = nullptr;
    engine::Text* ShousaiPanel_KakusuuNaiyou = nullptr;
    engine::Text* ShousaiPanel_EiyakuNaiyou = nullptr;
    engine::Text* ShousaiPanel_KanyakuNaiyou = nullptr;
    engine::Text* ShousaiPanel_OnyomiNaiyou = nullptr;
    engine::Text* ShousaiPanel_KunyomiNaiyou = nullptr;
    engine::Text* ReibunPanel_Kanji = nullptr;
    std::array<engine::GameObject*, 3> ReibunPanel{};
    engine::Text* KirokuPanel_Kanji = nullptr;
    engine::Text* KirokuPanel_Renshu = nullptr;
    engine::Text* KirokuPanel_Test = nullptr;
    engine::Text* KirokuPanel_Wrong = nullptr;

private:
    void SetFixedTexts() const;
    void FindPanelTexts();
    bool HasRow(int nPosition) const;
    CWritePracticeLine* Capture() const;
    // Erases the character and ends any attempt, so nothing of one kanji carries over to the next.
    void ResetCapture() const;
};
