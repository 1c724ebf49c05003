#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Tween.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The press of any screen button whose action is still due. A screen acts on one press at a time: a second
// press, on a button of the same or of another button-script class, is refused before it animates or sounds, so
// that no press sounds and then does nothing because an earlier press's action changed the screen. The back-key
// handlers ask it too, and a dialog asked for by an answer that comes in meanwhile opens when the press has
// ended (AfterPress).
namespace button_press {

struct Pending {
    std::weak_ptr<engine::Component> button;  // the pressed button's script
    const bool* busy = nullptr;               // its class's busy flag
    bool dispatching = false;                 // its action is running now
    std::vector<std::function<void()>> afterPress;
};

inline Pending& pending() {
    static Pending state;
    return state;
}

// True from an accepted press until its action has run, while the pressed button is in the scene.
inline bool AnyPressPending() {
    Pending& state = pending();
    auto button = state.button.lock();
    return button && button->owner() && !button->owner()->destroyed() && state.busy && *state.busy;
}

// Whether work that comes in now (an answer, a delayed call) must wait for the pending press: true while a
// press is pending and its own action is not the one running.
inline bool MustWaitForPress() { return AnyPressPending() && !pending().dispatching; }

// Runs work once the pending press has ended, or at once when none is pending.
inline void AfterPress(std::function<void()> work) {
    // Work left behind by a press whose screen went before its action ran belongs to that screen: dropped.
    if (!AnyPressPending()) pending().afterPress.clear();
    if (!MustWaitForPress()) {
        work();
        return;
    }
    pending().afterPress.push_back(std::move(work));
}

// Work that would act under a pending press queues again (again, once the press has ended) and tells the caller
// to stop: true when it was queued, false when nothing waits and the caller goes on now.
inline bool DeferPastPress(std::function<void()> again) {
    if (!MustWaitForPress()) return false;
    pending().afterPress.push_back(std::move(again));
    return true;
}

// A callback (an answer that comes in on its own time) that, should it come during a press, runs once the press
// has ended: the press acts on the screen it was made on, and the answer then finds the screen as it is.
template <class... Args, class F> auto AfterPressOnly(F callback) {
    return [callback](Args... args) { AfterPress([callback, args...] { callback(args...); }); };
}

// Runs the work that waited for the press that has just ended.
inline void PressEnded() {
    auto waiting = std::move(pending().afterPress);
    pending().afterPress.clear();
    for (auto& work : waiting) work();
}

} // namespace button_press

// The one press pattern of every screen's button scripts.
//
// A press is taken on pointer-down. It is refused while any button's press is pending (above), while the
// class's busy flag is set or while the screen says it is busy (IsPressRefused); otherwise the button shrinks to
// 0.9 in 0.1 s, grows back to 1 in 0.1 s after 0.1 s with an overshoot, the press sound plays at once, and the
// action named by the pressed object's name runs when the animation completes, 0.2 s after the press. The busy
// flag is static per button-script class (each Derived has its own), shared by all its buttons.
//
// What may still change the screen during those 0.2 s is held off: another press (refused), a stroke (the
// practice's capture starts none while a press is due), the back key (refused), a dialog asked for by an answer
// (opens after the press). The screen's refusals are asked again when the action is due, as a last guard; a
// press that the screen would then refuse is dropped (logged). Either way the busy flag is cleared, PressFinished
// runs and then what waited for the press.
template <class Derived>
class ButtonPressScript : public engine::Component {
public:
    static inline bool m_bIsAnimation = false;

    void start() override {
        m_bIsAnimation = false;
        gameObject().addPointerDownListener([this](const engine::PointerEvent&) { OnMouseDown(); });
    }

    void OnMouseDown() {
        if (m_bIsAnimation || button_press::AnyPressPending() || IsPressRefused()) return;
        engine::GameObject& button = gameObject();
        engine::tween::scale(button, {0.9f, 0.9f, 0.0f}, 0.1f);
        engine::tween::scale(button, {1.0f, 1.0f, 1.0f}, 0.1f)
            .setDelay(0.1f)
            .setEase(engine::Ease::OutBack)
            .onComplete([this] { ClickAnimationComplete(); });
        PlayPressSound();
        m_bIsAnimation = true;
        button_press::pending().button = weak_from_this();
        button_press::pending().busy = &m_bIsAnimation;
    }

    void ClickAnimationComplete() {
        const std::string& strName = gameObject().name();
        button_press::Pending& pending = button_press::pending();
        pending.dispatching = true;
        if (IsPressRefused())
            engine::Log::info("button " + strName + ": the screen changed during the press; its action is dropped");
        else
            Dispatch(strName);
        pending.dispatching = false;
        m_bIsAnimation = false;
        PressFinished();
        button_press::PressEnded();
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
