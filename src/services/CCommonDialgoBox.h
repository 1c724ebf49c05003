#pragma once

#include "engine/Component.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace engine

// The modal message box of a screen: a title, a body and one button (OK) or two (Yes and No) on a panel
// that pops up over a backdrop that fades in. Every button runs the screen's event first and then closes
// the box; one button press acts per opening (a press while the box still opens closes it once it is open).
// One dialog object is placed in each scene that opens dialogs; code never creates one.
//
// States:   Closed  (type 0, not animating) --ShowDialogBox--> Opening (type 1/2, animating, 0.4 s)
//           Opening --panel grown--> Open (type 1/2) --ClosePanel--> Closing (type 0, animating, 0.3 s)
//           Open --ShowDialogBox--> Opening with the new texts, buttons and events
// While Opening or Closing, ShowDialogBox and ClosePanel are dropped, not queued.
//
// Object tree (children by index):
//   dialog object: the backdrop (Image, alpha faded); scale 1 while shown, 0 when closed
//     0 panel (scaled 0 -> 1)
//       0 title Text   1 body Text   2 button area
//         0 OK group:     0 OK button (Button)   -> 0 label Text
//         1 Yes/No group: 0 Yes button, 1 No button (Button) -> 0 label Text each
class CCommonDialgoBox : public engine::Component {
public:
    using Event = std::function<void()>;
    // The dialog type, also what the screens read to know whether a dialog is up.
    enum DialogType { DialogNone = 0, DialogOneButton = 1, DialogTwoButtons = 2 };

    // The dialog box of the current scene; nothing (and an error line) when the scene holds no active one.
    static CCommonDialgoBox* Instance();
    // Whether the current scene's dialog box shows a dialog (type not 0); false, silently, in a scene without
    // one. A dialog takes all input meanwhile: the screen behind it neither takes presses nor strokes.
    static bool IsShowing();

    // Closed state, and the parts found by the tree above.
    void awake() override;

    // falpha: the backdrop's alpha, from 0 to 1.
    void ShowDialogBox(const std::string& strTitle, const std::string& strNaiyou, const std::string& strOkButtonName,
                       float falpha);
    void ShowDialogBox(const std::string& strTitle, const std::string& strNaiyou, const std::string& strOkButtonName,
                       Event OkEvent, float falpha);
    void ShowDialogBox(const std::string& strTitle, const std::string& strNaiyou, const std::string& strYesButtonName,
                       const std::string& strNoButtonName, Event YesEvent, float falpha);
    void ShowDialogBox(const std::string& strTitle, const std::string& strNaiyou, const std::string& strYesButtonName,
                       const std::string& strNoButtonName, Event YesEvent, Event NoEvent, float falpha);

    // Whether a dialog is up (opening or open); false from the moment a close starts.
    bool IsOpen() const { return m_nDialogType != DialogNone; }

    // Closes the dialog without running a button event, with the click sound; dropped while animating.
    void ClosePanel();

    static constexpr float kOpenFadeSeconds = 0.2f;
    static constexpr float kOpenScaleDelay = 0.1f;
    static constexpr float kOpenScaleSeconds = 0.3f;
    static constexpr float kCloseScaleSeconds = 0.2f;
    static constexpr float kCloseFadeDelay = 0.1f;
    static constexpr float kCloseFadeSeconds = 0.2f;

    engine::Button* m_OkButton = nullptr;
    engine::Button* m_YesButton = nullptr;
    engine::Button* m_NoButton = nullptr;
    DialogType m_nDialogType = DialogNone;  // DialogNone from the moment a close starts
    bool m_IsAnimation = false;
    engine::Text* m_TextTitle = nullptr;
    engine::Text* m_TextNaiyou = nullptr;
    engine::Text* m_TextButtonOK = nullptr;
    engine::Text* m_TextButtonYES = nullptr;
    engine::Text* m_TextButtonNO = nullptr;

private:
    // The dialog box of the current scene, kept once found; nothing, silently, when the scene holds no active one.
    static CCommonDialgoBox* Find();
    // Whether the tree held every part; a broken dialog logs and shows nothing.
    bool Ready(const char* action) const;
    // Steps shared by the four forms up to the buttons: the state, the scales and the animations.
    bool BeginOpen(DialogType nDialogType, float falpha);
    // True when the dialog must wait for a screen button's press to end; show then runs after it.
    bool WaitForPress(std::function<void(CCommonDialgoBox&)> show);
    void SetButton(engine::Button& button, const Event& event);
    // A press on a button of the opening nOpen: its event, then the close, once per opening.
    void ButtonPressed(unsigned nOpen, const Event& event);

    static std::weak_ptr<CCommonDialgoBox> modalPanel;

    engine::Image* m_Backdrop = nullptr;
    engine::GameObject* m_Panel = nullptr;
    engine::GameObject* m_OkGroup = nullptr;
    engine::GameObject* m_YesNoGroup = nullptr;
    unsigned m_nOpenCount = 0;     // openings so far; the buttons' listeners belong to one of them
    bool m_bButtonActed = false;   // a button of the current opening has run its event
    bool m_bClosePending = false;  // that press came while opening: close when the open animation ends
};
