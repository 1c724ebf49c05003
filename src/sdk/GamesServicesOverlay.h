#pragma once

#include "sdk/GamesTypes.h"

#include "engine/Component.h"

#include <cstdint>
#include <string>

namespace engine {
class GameObject;
}

// The games-services client's own object: it hands the client its per-frame hook and draws the client's
// leaderboard screen with engine objects, over whatever the app shows: a quiet panel listing the top
// scores (rank, name, time), the local player's row picked out, and a close button; its words and the format
// of a score are the app's (GamesLeaderboardLook). While the screen is up
// its backdrop takes every press and the back key closes it, so the app beneath gets neither.
class GamesServicesOverlay final : public engine::Component {
public:
    void awake() override;
    void update() override;
    void onGui(const engine::GuiEvent& event) override;

    void showLeaderboard(const GamesLeaderboardPage& page);
    void hideLeaderboard();
    bool leaderboardShown() const;

private:
    void clearRows();

    engine::GameObject* screen_ = nullptr;
    engine::GameObject* title_ = nullptr;
    engine::GameObject* note_ = nullptr;
    engine::GameObject* rows_ = nullptr;
    engine::GameObject* empty_ = nullptr;
};
