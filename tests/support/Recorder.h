#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"

#include <string>
#include <vector>

namespace testing_support {

// A component that writes what happens to it into one shared journal, for tests of the frame order.
class Recorder : public engine::Component {
public:
    static std::vector<std::string>& journal() {
        static std::vector<std::string> entries;
        return entries;
    }
    void awake() override {
        note("awake");
        registerMethod("Later", [this] { note("delayed"); });
        registerMethod("OnSlide", [this](float v) { note("slide " + std::to_string(static_cast<int>(v))); });
    }
    void start() override { note("start"); }
    void update() override {
        if (logUpdates) note("update");
    }
    void onGui(const engine::GuiEvent& event) override {
        if (event.backKeyDown) note("back");
    }
    void onDestroy() override { note("destroy"); }
    void note(const std::string& what) { journal().push_back(gameObject().name() + ":" + what); }
    bool logUpdates = false;
};

} // namespace testing_support
