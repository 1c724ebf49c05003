#include "engine/Harness.h"
#include "engine/Ui.h"
#include "services/ButtonPressScript.h"

#include <gtest/gtest.h>

namespace {

struct Journal {
    std::vector<std::string> entries;
    bool screenBusy = false;
};
Journal journal;

class TestButtons : public ButtonPressScript<TestButtons> {
protected:
    bool IsPressRefused() const override { return journal.screenBusy; }
    void PlayPressSound() override { journal.entries.push_back("sound"); }
    void Dispatch(const std::string& name) override {
        if (name == "Go") journal.entries.push_back("go");
    }
};

class OtherButtons : public ButtonPressScript<OtherButtons> {
protected:
    bool IsPressRefused() const override { return false; }
    void PlayPressSound() override { journal.entries.push_back("other sound"); }
    void Dispatch(const std::string&) override { journal.entries.push_back("other"); }
};

engine::GameObject& makeButton(const std::string& name, float x) {
    engine::GameObject& object = engine::GameObject::create(name);
    object.setLocalPosition({x, 0.0f, 0.0f});
    object.addComponent<engine::Image>().setSize({100.0f, 100.0f});
    return object;
}

struct ButtonPressTest : ::testing::Test {
    ButtonPressTest() : harness(KANJI_RESOURCE_DIR) {
        journal = {};
        makeButton("Go", -200.0f).addComponent<TestButtons>();
        makeButton("Nothing", 0.0f).addComponent<TestButtons>();
        makeButton("Elsewhere", 200.0f).addComponent<OtherButtons>();
        harness.step();
    }
    engine::Harness harness;
};

} // namespace

TEST_F(ButtonPressTest, ActionRunsWhenThePressAnimationCompletesAndFurtherPressesWaitForIt) {
    harness.press({-200.0f, 0.0f});  // taken on pointer-down
    EXPECT_EQ(journal.entries, std::vector<std::string>{"sound"});
    EXPECT_LT(harness.find("Go")->localScale().x, 1.0f);
    harness.moveTo({0.0f, 0.0f});
    harness.release();               // lifting elsewhere does not cancel
    harness.tapAt({0.0f, 0.0f});     // same class, within 0.2 s: ignored
    harness.tapAt({200.0f, 0.0f});   // another class on the same screen: ignored as well, without a sound
    EXPECT_FLOAT_EQ(harness.find("Elsewhere")->localScale().x, 1.0f);
    EXPECT_TRUE(button_press::AnyPressPending());
    harness.stepSeconds(0.25);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"sound", "go"}));
    EXPECT_FLOAT_EQ(harness.find("Go")->localScale().x, 1.0f);
    EXPECT_FALSE(TestButtons::m_bIsAnimation);
    EXPECT_FALSE(button_press::AnyPressPending());
    harness.tapAt({200.0f, 0.0f});   // once the press has ended, the other class acts
    harness.stepSeconds(0.25);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"sound", "go", "other sound", "other"}));
}

TEST_F(ButtonPressTest, WorkThatComesInDuringAPressWaitsForItsEndButThePressOwnActionDoesNot) {
    std::vector<std::string> order;
    button_press::AfterPress([&] { order.push_back("at once"); });
    harness.tapAt({-200.0f, 0.0f});
    button_press::AfterPress([&] { order.push_back("after the press"); });
    EXPECT_EQ(order, std::vector<std::string>{"at once"});
    harness.stepSeconds(0.25);
    EXPECT_EQ(order, (std::vector<std::string>{"at once", "after the press"}));
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"sound", "go"}));
}

TEST_F(ButtonPressTest, UnmatchedNamesAnimateAndClearTheFlagAndABusyScreenRefusesWithoutTrace) {
    harness.tapAt({0.0f, 0.0f});
    EXPECT_TRUE(TestButtons::m_bIsAnimation);
    harness.stepSeconds(0.25);
    EXPECT_FALSE(TestButtons::m_bIsAnimation);
    EXPECT_EQ(journal.entries, std::vector<std::string>{"sound"});

    journal.screenBusy = true;
    harness.tapAt({-200.0f, 0.0f});
    harness.stepSeconds(0.25);
    EXPECT_EQ(journal.entries, std::vector<std::string>{"sound"});
    EXPECT_FLOAT_EQ(harness.find("Go")->localScale().x, 1.0f);
}

TEST_F(ButtonPressTest, AScreenThatTurnsBusyDuringThePressDropsItsActionAndTheButtonsStayUsable) {
    harness.tapAt({-200.0f, 0.0f});
    harness.stepSeconds(0.1);
    journal.screenBusy = true;  // a dialog opened, a stroke began, the screen began to leave
    harness.stepSeconds(0.15);
    EXPECT_EQ(journal.entries, std::vector<std::string>{"sound"});
    EXPECT_FALSE(TestButtons::m_bIsAnimation);
    EXPECT_TRUE(harness.log().contains("button Go"));
    journal.screenBusy = false;
    harness.tapAt({-200.0f, 0.0f});
    harness.stepSeconds(0.25);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"sound", "sound", "go"}));
}
