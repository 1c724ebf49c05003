#include "services/CCommonDialgoBox.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "services/ButtonPressScript.h"
#include "services/CSoundManager.h"

std::weak_ptr<CCommonDialgoBox> CCommonDialgoBox::modalPanel;

namespace {

engine::GameObject* childAt(engine::GameObject* parent, std::size_t index) {
    return parent ? parent->child(index) : nullptr;
}

template <class T> T* partOf(engine::GameObject* object) { return object ? object->getComponent<T>() : nullptr; }

} // namespace

CCommonDialgoBox* CCommonDialgoBox::Find() {
    if (auto live = modalPanel.lock(); live && live->owner() && !live->owner()->destroyed()) return live.get();
    auto* found = engine::Engine::get().findComponent<CCommonDialgoBox>();
    if (found) modalPanel = std::static_pointer_cast<CCommonDialgoBox>(found->shared_from_this());
    return found;
}

CCommonDialgoBox* CCommonDialgoBox::Instance() {
    if (CCommonDialgoBox* found = Find()) return found;
    engine::Log::error("CCommonDialgoBox: the scene " + engine::Engine::get().activeSceneName() +
                       " needs one active dialog object (CCommonDialgoBox); no dialog is shown");
    return nullptr;
}

bool CCommonDialgoBox::IsShowing() {
    const CCommonDialgoBox* found = Find();
    return found && found->IsOpen();
}

void CCommonDialgoBox::awake() {
    m_nDialogType = DialogNone;
    m_IsAnimation = false;

    engine::GameObject* self = &gameObject();
    // Over the screen and the advert banner alike: its backdrop dims both, and it takes the presses first.
    self->setDrawLayer(engine::DrawLayer::Modal);
    m_Backdrop = self->getComponent<engine::Image>();
    m_Panel = childAt(self, 0);
    m_TextTitle = partOf<engine::Text>(childAt(m_Panel, 0));
    m_TextNaiyou = partOf<engine::Text>(childAt(m_Panel, 1));
    engine::GameObject* buttons = childAt(m_Panel, 2);
    m_OkGroup = childAt(buttons, 0);
    m_YesNoGroup = childAt(buttons, 1);
    engine::GameObject* ok = childAt(m_OkGroup, 0);
    engine::GameObject* yes = childAt(m_YesNoGroup, 0);
    engine::GameObject* no = childAt(m_YesNoGroup, 1);
    m_OkButton = partOf<engine::Button>(ok);
    m_YesButton = partOf<engine::Button>(yes);
    m_NoButton = partOf<engine::Button>(no);
    m_TextButtonOK = partOf<engine::Text>(childAt(ok, 0));
    m_TextButtonYES = partOf<engine::Text>(childAt(yes, 0));
    m_TextButtonNO = partOf<engine::Text>(childAt(no, 0));
    Ready("set up");
}

bool CCommonDialgoBox::Ready(const char* action) const {
    const bool ready = m_Backdrop && m_Panel && m_OkGroup && m_YesNoGroup && m_OkButton && m_YesButton &&
                       m_NoButton && m_TextTitle && m_TextNaiyou && m_TextButtonOK && m_TextButtonYES &&
                       m_TextButtonNO;
    if (!ready)
        engine::Log::error("CCommonDialgoBox: " + gameObject().name() + " lacks parts of the dialog tree " +
                           "(backdrop image; panel with title, body and the OK and Yes/No buttons with labels); " +
                           "cannot " + action);
    return ready;
}

bool CCommonDialgoBox::WaitForPress(std::function<void(CCommonDialgoBox&)> show) {
    // An answer that came in while a screen button's action is still due: the dialog opens once the press has
    // ended, as if the answer had come then, so the press neither sounds for nothing nor acts under it.
    std::weak_ptr<engine::Component> self = weak_from_this();
    return button_press::DeferPastPress([self, show = std::move(show)] {
        auto live = self.lock();
        if (live && live->owner() && !live->owner()->destroyed()) show(static_cast<CCommonDialgoBox&>(*live));
    });
}

bool CCommonDialgoBox::BeginOpen(DialogType nDialogType, float falpha) {
    if (m_IsAnimation) return false;  // dropped: the dialog on screen keeps its texts and events
    if (!Ready("show a dialog")) return false;
    m_IsAnimation = true;
    m_nDialogType = nDialogType;
    ++m_nOpenCount;
    m_bButtonActed = false;
    m_bClosePending = false;
    gameObject().setLocalScale({1.0f, 1.0f, 1.0f});
    m_Backdrop->setRaycastTarget(true);  // the backdrop keeps presses from the screen while a dialog is up
    engine::tween::fade(*m_Backdrop, falpha, kOpenFadeSeconds);
    std::weak_ptr<engine::Component> self = weak_from_this();
    engine::tween::scale(*m_Panel, {1.0f, 1.0f, 1.0f}, kOpenScaleSeconds)
        .setDelay(kOpenScaleDelay)
        .setEase(engine::Ease::OutBack)
        .onComplete([this, self] {
            if (self.expired()) return;
            m_IsAnimation = false;
            // A button pressed while the dialog opened has run its event; the dialog closes now it is open.
            if (m_bClosePending) {
                m_bClosePending = false;
                ClosePanel();
            }
        });
    const bool one = nDialogType == 1;
    m_OkGroup->setLocalScale(one ? engine::Vec3{1.0f, 1.0f, 1.0f} : engine::Vec3{0.0f, 0.0f, 0.0f});
    m_YesNoGroup->setLocalScale(one ? engine::Vec3{0.0f, 0.0f, 0.0f} : engine::Vec3{1.0f, 1.0f, 1.0f});
    return true;
}

void CCommonDialgoBox::SetButton(engine::Button& button, const Event& event) {
    button.clearClickListeners();
    std::weak_ptr<engine::Component> self = weak_from_this();
    const unsigned nOpen = m_nOpenCount;
    button.addClickListener([this, self, nOpen, event] {
        if (!self.expired()) ButtonPressed(nOpen, event);
    });
}

void CCommonDialgoBox::ButtonPressed(unsigned nOpen, const Event& event) {
    // One press per opening acts: a quick second tap, a tap while the dialog closes or a tap on the buttons of an
    // earlier dialog does nothing, so an event never runs twice for one question asked.
    if (nOpen != m_nOpenCount || !IsOpen() || m_bButtonActed) return;
    m_bButtonActed = true;
    if (event) event();
    if (nOpen != m_nOpenCount) return;  // the event showed a new dialog, which stays
    if (m_IsAnimation)
        m_bClosePending = true;  // still opening: it closes once it is fully open
    else
        ClosePanel();
}

void CCommonDialgoBox::ShowDialogBox(const std::string& strTitle, const std::string& strNaiyou,
                                     const std::string& strOkButtonName, float falpha) {
    ShowDialogBox(strTitle, strNaiyou, strOkButtonName, Event{}, falpha);
}

void CCommonDialgoBox::ShowDialogBox(const std::string& strTitle, const std::string& strNaiyou,
                                     const std::string& strOkButtonName, Event OkEvent, float falpha) {
    if (WaitForPress([=](CCommonDialgoBox& box) { box.ShowDialogBox(strTitle, strNaiyou, strOkButtonName, OkEvent, falpha); }))
        return;
    if (!BeginOpen(DialogOneButton, falpha)) return;
    SetButton(*m_OkButton, OkEvent);
    m_TextTitle->setText(strTitle);
    m_TextNaiyou->setText(strNaiyou);
    m_TextButtonOK->setText(strOkButtonName);
}

void CCommonDialgoBox::ShowDialogBox(const std::string& strTitle, const std::string& strNaiyou,
                                     const std::string& strYesButtonName, const std::string& strNoButtonName,
                                     Event YesEvent, float falpha) {
    ShowDialogBox(strTitle, strNaiyou, strYesButtonName, strNoButtonName, std::move(YesEvent), Event{}, falpha);
}

void CCommonDialgoBox::ShowDialogBox(const std::string& strTitle, const std::string& strNaiyou,
                                     const std::string& strYesButtonName, const std::string& strNoButtonName,
                                     Event YesEvent, Event NoEvent, float falpha) {
    if (WaitForPress([=](CCommonDialgoBox& box) {
            box.ShowDialogBox(strTitle, strNaiyou, strYesButtonName, strNoButtonName, YesEvent, NoEvent, falpha);
        }))
        return;
    if (!BeginOpen(DialogTwoButtons, falpha)) return;
    SetButton(*m_YesButton, YesEvent);
    SetButton(*m_NoButton, NoEvent);
    m_TextTitle->setText(strTitle);
    m_TextNaiyou->setText(strNaiyou);
    m_TextButtonYES->setText(strYesButtonName);
    m_TextButtonNO->setText(strNoButtonName);
}

void CCommonDialgoBox::ClosePanel() {
    if (m_IsAnimation) return;
    if (!Ready("close")) return;
    m_IsAnimation = true;
    CSoundManager::Instance().PlayClickSound();
    m_nDialogType = DialogNone;
    // The screen takes presses again at once, while the close still animates.
    m_Backdrop->setRaycastTarget(false);
    engine::tween::scale(*m_Panel, {0.0f, 0.0f, 0.0f}, kCloseScaleSeconds);
    std::weak_ptr<engine::Component> self = weak_from_this();
    engine::tween::fade(*m_Backdrop, 0.0f, kCloseFadeSeconds).setDelay(kCloseFadeDelay).onComplete([this, self] {
        if (self.expired()) return;
        gameObject().setLocalScale({0.0f, 0.0f, 0.0f});
        m_IsAnimation = false;
    });
}
