#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Tween.h"

#include <string>

// The one press pattern of every screen's button scripts.
//
// A press is taken on pointer-down. It is refused while the class's busy flag is set or while the
// screen says it is busy (IsPressRefused); otherwise the button shrinks to 0.9 in 0.1 s, grows back
// to 1 in 0.1 s after 0.1 s with an overshoot, the press sound plays at once, and the action named by
// the pressed object's name runs when the animation completes, 0.2 s after the press. The busy flag
// is static per button-script class (each Derived has its own), shared by all its buttons.
//
// The screen may move on during those 0.2 s: a stroke starts, a dialog opens, the screen begins to
// leave. So the screen's refusals are asked again when the action is due, and a press that the screen
// would now refuse is dropped (logged) instead of acting on a screen it was not meant for. Either way
// the busy flag is cleared and PressFinished runs.
template <class Derived>
class ButtonPressScript : public engine::Component {
public:
    static inline bool m_bIsAnimation = false;

    void start() override {
        m_bIsAnimation = false;
        gameObject().addPointerDownListener([this](const engine::PointerEvent&) { OnMouseDown(); });
    }

    void OnMouseDown() {
        if (m_bIsAnimation || IsPressRefused()) return;
        engine::GameObject& button = gameObject();
        engine::tween::scale(button, {0.9f, 0.9f, 0.0f}, 0.1f);
        engine::tween::scale(button, {1.0f, 1.0f, 1.0f}, 0.1f)
            .setDelay(0.1f)
            .setEase(engine::Ease::OutBack)
            .onComplete([this] { ClickAnimationComplete(); });
        PlayPressSound();
        m_bIsAnimation = true;
    }

    void ClickAnimationComplete() {
        const std::string& strName = gameObject().name();
        if (IsPressRefused())
            engine::Log::info("button " + strName + ": the screen changed during the press; its action is dropped");
        else
            Dispatch(strName);
        m_bIsAnimation = false;
        PressFinished();
    }

protected:
    // Screen-specific refusals, checked after the busy flag, in the screen's order.
    virtual bool IsPressRefused() const = 0;
    virtual void PlayPressSound() = 0;
    // Runs the action of the pressed object's name; names without an action do nothing.
    virtual void Dispatch(const std::string& strName) = 0;
    // Runs after every accepted press has ended, its action run or dropped, with the busy flag clear.
    virtual void PressFinished() {}
};
