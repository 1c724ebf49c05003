#include "menu/CKanjiSelectOptionPanel.h"

#include "data/CKanjiData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "menu/CKanjiSelectManager.h"
#include "menu/MenuSceneAccess.h"

#include <cmath>

namespace {

constexpr const char* kWho = "option panel";

engine::Color ColourOf(const unsigned char (&rgba)[4]) {
    return {rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, rgba[3] / 255.0f};
}

CKanjiSelectManager* Browser() {
    return menu::ComponentOf<CKanjiSelectManager>(menu::FindSceneObject("KanjiSelectManager", kWho), kWho);
}

// A local y that puts a child of parent out of view: a world y beyond the reference canvas's edge is kept as
// far beyond the visible edge on screens that show more than the reference canvas (no scale in between).
float OutOfViewLocalY(const engine::GameObject* parent, float localY) {
    const float parentY = parent ? parent->worldPosition().y : 0.0f;
    return engine::Engine::get().beyondVisibleEdgeY(parentY + localY) - parentY;
}

} // namespace

int CKanjiSelectOptionPanel::StoredSortNumber() {
    const int stored = engine::Engine::get().preferences().getInt("SortNumber", 1);
    if (stored >= 1 && stored <= 3) return stored;
    engine::Log::warning("stored SortNumber " + std::to_string(stored) + " is not an order; using table order");
    return 1;
}

void CKanjiSelectOptionPanel::start() {
    m_bOptionPanelOpen = false;
    m_bOptionPanelAnimation = false;
    m_sprSortIcon = engine::Resources::loadSprite("Object/sort_Icon");
    m_sprCloseIcon = engine::Resources::loadSprite("Object/close_Icon");
    m_nSortNumber = StoredSortNumber();
    SetSortNumber(m_nSortNumber);
}

void CKanjiSelectOptionPanel::SetSortNumber(int nNumber) {
    m_nSortNumber = nNumber;
    if (nNumber < 1 || nNumber > 3) return;
    engine::GameObject* choices = menu::FindSceneObject("NarabikaePanel", kWho);
    for (int order = 1; order <= 3; ++order) {
        engine::GameObject* choice = menu::ChildAt(choices, static_cast<std::size_t>(order + 2), kWho);
        if (auto* image = menu::ComponentOf<engine::Image>(menu::ChildAt(choice, 0, kWho), kWho))
            image->setColor(ColourOf(order == nNumber ? kChosenColour : kOtherColour));
    }
}

void CKanjiSelectOptionPanel::ShowSortButtonSprite(const std::shared_ptr<const engine::Sprite>& sprite) {
    if (auto* image = menu::ComponentOf<engine::Image>(menu::FindSceneObject("SortButton", kWho), kWho))
        image->setSprite(sprite);
}

void CKanjiSelectOptionPanel::OpenAnimation() {
    ShowSortButtonSprite(m_sprCloseIcon);
    m_bOptionPanelOpen = true;
    m_bOptionPanelAnimation = true;
    if (auto* backdrop = menu::ComponentOf<engine::Image>(&gameObject(), kWho))
        engine::tween::fade(*backdrop, 0.8f, 0.3f).setEase(engine::Ease::Linear);
    if (auto* upper = menu::ChildAt(&gameObject(), 0, kWho)) {
        upper->setLocalPosition({0.0f, OutOfViewLocalY(&gameObject(), 900.0f), 0.0f});
        engine::tween::moveY(*upper, 280.0f, 0.3f).setDelay(0.1f).setEase(engine::Ease::InOutQuad);
    }
    if (auto* lower = menu::ChildAt(&gameObject(), 1, kWho)) {
        lower->setLocalPosition({0.0f, OutOfViewLocalY(&gameObject(), -950.0f), 0.0f});
        engine::tween::moveY(*lower, -219.0f, 0.3f)
            .setDelay(0.15f)
            .setEase(engine::Ease::InOutQuad)
            .onComplete(menu::WhileAlive(*this, [this] { OpenAnimationComplete(); }));
    } else {
        OpenAnimationComplete();
    }
    BottomBarButtonShow(false);
}

void CKanjiSelectOptionPanel::OpenAnimationComplete() { m_bOptionPanelAnimation = false; }

void CKanjiSelectOptionPanel::CloseFor(int nButtonNumber) {
    m_nButtonNumber = nButtonNumber;
    CloseAnimation();
}

void CKanjiSelectOptionPanel::CloseAnimation() {
    m_bOptionPanelAnimation = true;
    if (auto* upper = menu::ChildAt(&gameObject(), 0, kWho))
        engine::tween::moveY(*upper, 900.0f, 0.3f).setDelay(0.1f).setEase(engine::Ease::InOutBack);
    if (auto* lower = menu::ChildAt(&gameObject(), 1, kWho))
        engine::tween::moveY(*lower, -950.0f, 0.3f).setDelay(0.1f).setEase(engine::Ease::InOutBack);
    if (auto* backdrop = menu::ComponentOf<engine::Image>(&gameObject(), kWho)) {
        engine::tween::fade(*backdrop, 0.0f, 0.3f)
            .setDelay(0.2f)
            .setEase(engine::Ease::Linear)
            .onComplete(menu::WhileAlive(*this, [this] { CloseAnimationComplete(); }));
    } else {
        CloseAnimationComplete();
    }

    if (m_nButtonNumber == 3) {
        if (StoredSortNumber() != m_nSortNumber && m_nSortNumber >= 1 && m_nSortNumber <= 3) {
            engine::Engine::get().preferences().setInt("SortNumber", m_nSortNumber);
            CKanjiData::m_KanjiDataList()->Sort(m_nSortNumber);
            if (auto* browser = Browser()) {
                browser->ItemPanelOut(0);
                // The slider keeps its value, so no value change refreshes the preview: show the new order now.
                if (auto* slider = menu::ComponentOf<engine::Slider>(menu::FindSceneObject("Slider", kWho), kWho))
                    browser->SetSliderValue(slider->value());
            }
        }
    } else if (m_nButtonNumber == 2) {
        CKanjiSelectManager* browser = Browser();
        auto* slider = menu::ComponentOf<engine::Slider>(menu::FindSceneObject("Slider", kWho), kWho);
        if (browser && slider) {
            const float value = slider->value();
            const int wanted = std::isfinite(value) ? static_cast<int>(std::trunc(value)) : 0;
            const int page = browser->ClampPage(wanted);
            if (page != wanted) engine::Log::warning("quick move to page " + std::to_string(wanted) +
                                                     " is outside the pages; moving to " + std::to_string(page));
            if (page != browser->m_nPageNumber) {
                browser->MoveToPage(page);
            }
        }
    }
    BottomBarButtonShow(true);
}

void CKanjiSelectOptionPanel::CloseAnimationComplete() {
    m_bOptionPanelOpen = false;
    m_bOptionPanelAnimation = false;
    if (m_nButtonNumber == 1) {
        SetSortNumber(StoredSortNumber());
        CKanjiSelectManager* browser = Browser();
        auto* slider = menu::ComponentOf<engine::Slider>(menu::FindSceneObject("Slider", kWho), kWho);
        if (browser && slider) slider->setValue(static_cast<float>(browser->m_nPageNumber));
    }
    ShowSortButtonSprite(m_sprSortIcon);
}

void CKanjiSelectOptionPanel::BottomBarButtonShow(bool bShow) {
    engine::GameObject* bar = menu::FindSceneObject("BottomBar", kWho);
    const float hidden = OutOfViewLocalY(bar, -150.0f);
    const float targets[3] = {bShow ? -16.0f : hidden, bShow ? -16.0f : hidden, bShow ? -14.0f : hidden};
    for (std::size_t i = 0; i < 3; ++i)
        if (auto* button = menu::ChildAt(bar, i, kWho))
            engine::tween::moveLocalY(*button, targets[i], 0.2f)
                .setDelay(static_cast<float>(i) * 0.05f)
                .setEase(engine::Ease::InOutQuad);
}
