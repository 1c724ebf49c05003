#pragma once

#include "engine/Component.h"
#include "engine/Log.h"
#include "services/ButtonPressScript.h"

#include <functional>
#include <memory>
#include <string>

namespace challenge {

// A games-services answer that reaches a challenge screen (the run or the menu) only while it exists and has not
// begun to leave (Screen::Leaving()); one that comes during a button's press waits for the press to end. An answer
// that finds the screen leaving is dropped with the line strWho + ": " + strLeaving; one that finds it gone is
// dropped with strWho + ": " + strGone, or silently when strGone is null. method is called with the screen and the
// answer's arguments (a member function or a callable taking the screen first).
template <class Screen, class... Args, class F>
auto WhileOnScreen(Screen& screen, F method, const char* strWho, const char* strGone, const char* strLeaving) {
    std::weak_ptr<engine::Component> alive = screen.weak_from_this();
    return button_press::AfterPressOnly<Args...>([alive, method, strWho, strGone, strLeaving](Args... args) {
        auto owner = alive.lock();
        if (!owner) {
            if (strGone) engine::Log::info(std::string(strWho) + ": " + strGone);
            return;
        }
        auto& live = static_cast<Screen&>(*owner);
        if (live.Leaving()) {
            engine::Log::info(std::string(strWho) + ": " + strLeaving);
            return;
        }
        std::invoke(method, live, args...);
    });
}

} // namespace challenge
