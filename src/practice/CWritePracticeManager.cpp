#include "practice/CWritePracticeManager.h"

#include "data/CKanjiData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "practice/CArrowManeger.h"
#include "practice/CKanjiKakijunChecker.h"
#include "practice/CWritePracticeLine.h"
#include "practice/CWritePracticeReibun.h"
#include "services/CAdmobManeger.h"
#include "services/CTextManager.h"
#include "services/SceneAccess.h"

namespace {

constexpr const char* kWho = "practice screen";
constexpr const char* kMenuScene = scene_access::ModeMenuOf("WritePractice");

// The open panel's button colour, (163, 111, 147).
constexpr engine::Color kOpenButtonColour{163.0f / 255.0f, 111.0f / 255.0f, 147.0f / 255.0f, 1.0f};
constexpr engine::Color kClosedButtonColour{1.0f, 1.0f, 1.0f, 1.0f};

constexpr float kPanelCloseSeconds = 0.1f;
constexpr float kPanelOpenSeconds = 0.2f;
constexpr float kPanelOpenDelay = 0.1f;
constexpr float kChangeSeconds = 0.2f;
constexpr float kBarSeconds = 0.3f;

engine::GameObject* Find(const std::string& strName) { return scene_access::FindSceneObject(strName, kWho); }

engine::Text* TextAt(engine::GameObject* object) { return scene_access::ComponentOf<engine::Text>(object, kWho); }

engine::GameObject* Child(engine::GameObject* parent, std::size_t index) {
    return scene_access::ChildAt(parent, index, kWho);
}

void SetText(engine::Text* text, const std::string& strText) {
    if (text) text->setText(strText);
}

std::string Text(const char* strId) { return CTextManager::Instance().GetTextObject(strId); }

void MoveY(engine::GameObject* object, float y, float seconds, float delay = 0.0f) {
    if (object) engine::tween::moveY(*object, y, seconds).setDelay(delay);
}

void ScaleTo(engine::GameObject* object, float scale, float seconds, float delay = 0.0f) {
    if (object) engine::tween::scale(*object, {scale, scale, scale}, seconds).setDelay(delay);
}

CArrowManeger* Arrow() { return CArrowManeger::Instance(); }

} // namespace

void CWritePracticeManager::start() {
    SetFixedTexts();
    m_nPanelOpenNumber = kPanelNone;
    mKanjiDataList = CKanjiData::m_KanjiDataList();
    mKanjiYomiQuestionList = CKanjiData::m_KanjiYomiQuestionList();
    FindPanelTexts();
    InitWritePractice();
    InAnimation();
}

void CWritePracticeManager::SetFixedTexts() const {
    const CTextManager& texts = CTextManager::Instance();
    texts.SetTextObject("TitleText", "TitleText");
    texts.SetTextObject("PrevButtonText", "PrevButton");
    texts.SetTextObject("NextButtonText", "NextButton");
    for (const char* name : {"ShousaiButtonText", "ReibunButtonText", "KirokuButtonText", "Kiroku_Title",
                             "RenshuKaisuuTitle", "RenshuShutudaiTitle", "RenshuMachigaiTitle", "Bushu_text",
                             "BushuYomi_text", "Kakusu_text", "Eiyaku_text", "Kanyaku_text", "Onyomi_text",
                             "Kunyomi_text", "Reibun_Title"})
        texts.SetTextObject(name, name);
}

void CWritePracticeManager::FindPanelTexts() {
    engine::GameObject* shousai = Find("Shousai_panel");
    ShousaiPanel_Kanji = TextAt(Child(shousai, 0));
    engine::Text** values[] = {&ShousaiPanel_BushuNaiyou,  &ShousaiPanel_BushuYomiNaiyou, &ShousaiPanel_KakusuuNaiyou,
                               &ShousaiPanel_EiyakuNaiyou, &ShousaiPanel_KanyakuNaiyou,   &ShousaiPanel_OnyomiNaiyou,
                               &ShousaiPanel_KunyomiNaiyou};
    for (std::size_t i = 0; i < 7; ++i) *values[i] = TextAt(Child(Child(shousai, i + 1), 1));

    engine::GameObject* reibun = Find("Reibun_panel");
    for (std::size_t r = 0; r < ReibunPanel.size(); ++r) ReibunPanel[r] = Child(reibun, r + 2);
    ReibunPanel_Kanji = TextAt(Child(reibun, 1));

    engine::GameObject* kiroku = Find("Kiroku_panel");
    KirokuPanel_Kanji = TextAt(Child(kiroku, 1));
    KirokuPanel_Renshu = TextAt(Child(kiroku, 3));
    KirokuPanel_Test = TextAt(Child(kiroku, 5));
    KirokuPanel_Wrong = TextAt(Child(kiroku, 7));
}

bool CWritePracticeManager::HasRow(int nPosition) const {
    return mKanjiDataList && nPosition >= 0 && static_cast<std::size_t>(nPosition) < mKanjiDataList->m_nIDlist.size();
}

int CWritePracticeManager::CurrentKanjiId() const {
    return HasRow(m_nKanjiArrayNumber) ? mKanjiDataList->m_nIDlist[static_cast<std::size_t>(m_nKanjiArrayNumber)] : 0;
}

int CWritePracticeManager::StoredPracticeCount(const std::string& strId) {
    const std::string key = "KanjiId_" + strId + "_Renshu";
    const int n = engine::Engine::get().preferences().getInt(key, 0);
    if (n < 0) {
        engine::Log::warning(std::string(kWho) + ": " + key + " holds " + std::to_string(n) + "; read as 0");
        return 0;
    }
    return n;
}

CWritePracticeLine* CWritePracticeManager::Capture() const {
    return scene_access::ComponentOf<CWritePracticeLine>(Find("WriteView"), kWho);
}

void CWritePracticeManager::ResetCapture() const {
    if (CWritePracticeLine* capture = Capture()) {
        capture->CancelStroke();
        capture->ReleaseAllLine();
    }
}

void CWritePracticeManager::InitWritePractice() {
    m_nKanjiArrayNumber = engine::Engine::get().preferences().getInt("kanjiid", 0);
    if (!HasRow(m_nKanjiArrayNumber)) {
        engine::Log::warning(std::string(kWho) + ": the stored kanjiid " + std::to_string(m_nKanjiArrayNumber) +
                             " is outside the table; showing position 0");
        m_nKanjiArrayNumber = 0;
    }
    SetKanji();
    CheckFirstOrEnd();
}

void CWritePracticeManager::SetKanji() {
    if (!HasRow(m_nKanjiArrayNumber)) {
        engine::Log::error(std::string(kWho) + ": the kanji table has no row " + std::to_string(m_nKanjiArrayNumber));
        return;
    }
    const auto p = static_cast<std::size_t>(m_nKanjiArrayNumber);
    const std::string strId = std::to_string(mKanjiDataList->m_nIDlist[p]);

    engine::GameObject* panel = Find("WritePracticePanel");
    if (auto* image = scene_access::ComponentOf<engine::Image>(Child(panel, 1), kWho))
        image->setSpritePath("Kanji/levelzarv_" + strId + "_img");
    if (auto* image = scene_access::ComponentOf<engine::Image>(Child(panel, 3), kWho))
        image->setSpritePath("Kanji/levelzarv_" + strId + "_b_img");

    // Whatever was drawn or being drawn, and an unlock's crackers, belong to the kanji that is leaving.
    ResetCapture();
    if (CWritePracticeLine* capture = Capture()) capture->HideCrackers();
    if (CKanjiKakijunChecker* checker = CKanjiKakijunChecker::Instance()) {
        checker->LoadKakijunCollider(strId);
        const int nStrokes = static_cast<int>(checker->KakijunListObject() ? checker->KakijunListObject()->childCount() : 0);
        if (nStrokes < mKanjiDataList->m_nKakusu[p])
            engine::Log::error(std::string(kWho) + ": the stroke set of " + strId + " has " + std::to_string(nStrokes) +
                               " strokes, fewer than the kanji's " + std::to_string(mKanjiDataList->m_nKakusu[p]));
    }
    if (CWritePracticeLine* capture = Capture()) capture->SetKakusuu(mKanjiDataList->m_nKakusu[p]);

    SetPanel();
    UnlockCheckAndReset();
}

void CWritePracticeManager::SetPanel() {
    if (!HasRow(m_nKanjiArrayNumber)) return;
    const auto p = static_cast<std::size_t>(m_nKanjiArrayNumber);
    const CKanjiDataList& table = *mKanjiDataList;
    const std::string& kanji = table.m_strKanjilist[p];

    SetText(ShousaiPanel_Kanji, kanji);
    SetText(ShousaiPanel_BushuNaiyou, table.m_strBushulist[p]);
    SetText(ShousaiPanel_BushuYomiNaiyou, table.m_strBushuYomilist[p]);
    SetText(ShousaiPanel_KakusuuNaiyou, std::to_string(table.m_nKakusu[p]) + Text("Kaku_Text"));
    SetText(ShousaiPanel_EiyakuNaiyou, table.m_strEnglishlist[p]);
    SetText(ShousaiPanel_KanyakuNaiyou, table.m_strKoreanlist[p]);
    SetText(ShousaiPanel_OnyomiNaiyou, table.m_strOnyomiLIst[p]);
    SetText(ShousaiPanel_KunyomiNaiyou, table.m_strKunyomiList[p]);

    SetText(ReibunPanel_Kanji, kanji);
    SetReibunData();

    const std::string strId = std::to_string(table.m_nIDlist[p]);
    const std::string w = Text("kai_Text");
    const engine::PreferenceStore& prefs = engine::Engine::get().preferences();
    SetText(KirokuPanel_Kanji, kanji);
    SetText(KirokuPanel_Renshu, std::to_string(prefs.getInt("KanjiId_" + strId + "_Renshu", 0)) + w);
    SetText(KirokuPanel_Test, std::to_string(prefs.getInt("KanjiId_" + strId + "_Shutudai", 0)) + w);
    SetText(KirokuPanel_Wrong, std::to_string(prefs.getInt("KanjiId_" + strId + "_Machigai", 0)) + w);
}

int CWritePracticeManager::GetReibunNumber() const {
    if (!mKanjiYomiQuestionList) return 0;
    return CWritePracticeReibun::FirstSentenceOf(*mKanjiYomiQuestionList, CurrentKanjiId());
}

void CWritePracticeManager::SetReibunData() {
    if (!mKanjiYomiQuestionList || !HasRow(m_nKanjiArrayNumber)) return;
    const auto pieceTemplate = engine::Resources::loadTemplate("Prefabs/MojiPanel");
    if (!pieceTemplate) {
        engine::Log::error(std::string(kWho) + ": the template Prefabs/MojiPanel is missing; no example sentences");
        return;
    }
    const std::string& kanji = mKanjiDataList->m_strKanjilist[static_cast<std::size_t>(m_nKanjiArrayNumber)];
    const auto& sentences = mKanjiYomiQuestionList->m_KanjiQuestionStruct;
    const auto b = static_cast<std::size_t>(GetReibunNumber());
    for (std::size_t r = 0; r < ReibunPanel.size(); ++r) {
        if (!ReibunPanel[r]) continue;
        if (b + r >= sentences.size()) {
            engine::Log::error(std::string(kWho) + ": the question bank has no sentence " + std::to_string(b + r));
            continue;
        }
        CWritePracticeReibun::FillRow(*ReibunPanel[r], sentences[b + r], kanji, *pieceTemplate);
    }
}

void CWritePracticeManager::UnlockCheckAndReset() {
    const int nId = CurrentKanjiId();
    if (nId == 0) return;
    const int n = StoredPracticeCount(std::to_string(nId));
    const CTextManager& texts = CTextManager::Instance();
    texts.SetTextObject("UnlockProgressText", "UnLockMade_Text");
    auto* lockImage = scene_access::ComponentOf<engine::Image>(Find("LockImage"), kWho);
    if (lockImage) lockImage->setSpritePath("Object/Locker");
    float barScale = 1.0f;
    if (n <= 2) {
        barScale = n == 0 ? 0.0f : n == 1 ? 0.33f : 0.66f;
    } else {
        texts.SetTextObject("UnlockProgressText", "UnLock_Text");
        if (lockImage) lockImage->setSpritePath("Object/Unlocker");
    }
    if (engine::GameObject* bar = Find("ProgressBar")) engine::tween::scaleX(*bar, barScale, kBarSeconds);
}

void CWritePracticeManager::ShowPanal(int nPanelNumber) {
    m_nPanelOpenNumber = nPanelNumber;
    if (nPanelNumber < kPanelNone || nPanelNumber > kPanelKiroku) return;
    engine::GameObject* panels = Find("Panels");
    engine::GameObject* buttons = Find("Buttons");
    static const char* const kLabels[] = {"ShousaiButtonText", "ReibunButtonText", "KirokuButtonText"};
    for (int i = 0; i < 3; ++i) {
        const bool open = nPanelNumber == i + kPanelShousai;
        if (engine::GameObject* panel = Child(panels, static_cast<std::size_t>(i))) {
            if (open)
                ScaleTo(panel, 1.0f, kPanelOpenSeconds, kPanelOpenDelay);
            else
                ScaleTo(panel, 0.0f, kPanelCloseSeconds);
        }
    }
    // Buttons in the order details, examples, record.
    for (int i = 0; i < 3; ++i) {
        const bool open = nPanelNumber == i + kPanelShousai;
        engine::GameObject* button = Child(buttons, static_cast<std::size_t>(i + 2));
        if (auto* image = scene_access::ComponentOf<engine::Image>(button, kWho))
            image->setColor(open ? kOpenButtonColour : kClosedButtonColour);
        if (open) {
            if (engine::Text* label = TextAt(Find(kLabels[i]))) label->setText(Text("Close_Text"));
        } else {
            CTextManager::Instance().SetTextObject(kLabels[i], kLabels[i]);
        }
    }
}

void CWritePracticeManager::KanjiChange(bool bNext) {
    ShowPanal(kPanelNone);
    const int p = m_nKanjiArrayNumber + (bNext ? 1 : -1);
    if (!HasRow(p)) return;
    m_nKanjiArrayNumber = p;
    CheckFirstOrEnd();
    m_bAnimation = true;
    engine::Engine::get().preferences().setInt("KanjiSelectPageNumber", p / 4);
    if (CArrowManeger* arrow = Arrow()) arrow->HideArrow();
    engine::GameObject* panel = Find("WritePracticePanel");
    if (!panel) {
        // Without the panel there is nothing to animate: show the new kanji at once.
        SetKanji();
        KanjiChangeAnimationComplete();
        return;
    }
    // The panel's tweens may outlive this component; their completions check that it is still there.
    engine::tween::scale(*panel, {0.0f, 0.0f, 0.0f}, kChangeSeconds)
        .onComplete(scene_access::WhileAlive(*this, [this] { SetKanji(); }));
    engine::tween::scale(*panel, {1.0f, 1.0f, 1.0f}, kChangeSeconds)
        .setDelay(kChangeSeconds)
        .onComplete(scene_access::WhileAlive(*this, [this] { KanjiChangeAnimationComplete(); }));
}

void CWritePracticeManager::CheckFirstOrEnd() {
    const int last = CKanjiData::m_nMaxKanjiCount - 1;
    const int p = m_nKanjiArrayNumber;
    if (p == 0) ScaleTo(Find("PrevButton"), 0.0f, 0.2f);
    if (p == 1) ScaleTo(Find("PrevButton"), 1.0f, 0.3f);
    if (p == last - 1) ScaleTo(Find("NextButton"), 1.0f, 0.3f);
    if (p == last) ScaleTo(Find("NextButton"), 0.0f, 0.2f);
}

void CWritePracticeManager::InAnimation() {
    m_bAnimation = true;
    engine::GameObject* buttons = Find("Buttons");
    MoveY(Child(buttons, 2), -280.0f, 0.3f);
    MoveY(Child(buttons, 4), -280.0f, 0.3f, 0.1f);
    MoveY(Child(buttons, 3), -280.0f, 0.3f, 0.2f);
    MoveY(Child(buttons, 0), -445.0f, 0.3f, 0.3f);
    MoveY(Child(buttons, 1), -445.0f, 0.3f, 0.2f);
    MoveY(Find("BottomBar"), -575.0f, 0.3f);
    if (auto* title = TextAt(Find("TitleText"))) engine::tween::fade(*title, 0.8f, 0.5f);
    ScaleTo(Find("ModoruButton"), 1.0f, 0.3f);
    MoveY(Find("WritePracticePanel"), 140.0f, 0.3f, 0.1f);
    engine::GameObject* progress = Find("UnlocKProgress");
    if (!progress) {
        InAnimationComplete();
        return;
    }
    engine::tween::moveY(*progress, 490.0f, 0.3f)
        .setDelay(0.2f)
        .onComplete(scene_access::WhileAlive(*this, [this] { InAnimationComplete(); }));
}

void CWritePracticeManager::InAnimationComplete() {
    if (CArrowManeger* arrow = Arrow()) arrow->SetDefaultAndAnimationStart();
    m_bAnimation = false;
}

void CWritePracticeManager::KanjiChangeAnimationComplete() {
    // A stroke drawn while the panel shrank or grew was drawn on a moving kanji: the new kanji starts clean.
    ResetCapture();
    if (CArrowManeger* arrow = Arrow()) arrow->SetDefaultAndAnimationStart();
    m_bAnimation = false;
}

void CWritePracticeManager::OutAnimation() {
    m_bAnimation = true;
    engine::Engine::get().prepareScene(kMenuScene);
    if (auto* title = TextAt(Find("TitleText"))) engine::tween::fade(*title, 0.0f, 0.3f);
    ScaleTo(Find("ModoruButton"), 0.0f, 0.3f);
    ScaleTo(Find("KeshigomuButton"), 0.0f, 0.3f);
    engine::GameObject* buttons = Find("Buttons");
    for (std::size_t i : {2u, 4u, 3u}) MoveY(Child(buttons, i), -800.0f, 0.3f);
    for (std::size_t i : {0u, 1u}) MoveY(Child(buttons, i), -750.0f, 0.3f);
    MoveY(Find("BottomBar"), -562.4f, 0.3f);
    MoveY(Find("WritePracticePanel"), 1000.0f, 0.3f, 0.1f);
    if (auto* adverts = scene_access::FindComponentOn<CAdmobManeger>("AdmobManeger")) adverts->BannerHide();
    engine::GameObject* progress = Find("UnlocKProgress");
    if (!progress) {
        GotoKanjiSelect();
        return;
    }
    engine::tween::moveY(*progress, 700.0f, 0.3f)
        .setDelay(0.2f)
        .onComplete(scene_access::WhileAlive(*this, [this] { GotoKanjiSelect(); }));
}

void CWritePracticeManager::GotoKanjiSelect() {
    if (auto* adverts = scene_access::FindComponentOn<CAdmobManeger>("AdmobManeger")) {
        adverts->InterstitialShow();
        return;
    }
    // The screen has animated out; without an advert manager it goes back to the browser itself.
    engine::Log::error(std::string(kWho) + ": no CAdmobManeger on AdmobManeger; loading " + kMenuScene + " directly");
    engine::Engine::get().loadScene(kMenuScene);
}
