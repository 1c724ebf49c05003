#include "sdk/GamesServicesOverlay.h"

#include "sdk/GamesServices.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "sdk/OverlayParts.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

using namespace overlay_parts;  // the palette and the building blocks
// Beside the stand-ins' palette: a dimmed backdrop and a pale band for the player's own row.
constexpr Color kBackdrop{0.184f, 0.231f, 0.349f, 0.55f};  // #2F3B59
constexpr Color kOwnRow{0.878f, 0.925f, 0.976f, 1.0f};     // #E0ECF9

constexpr float kPanelWidth = 620.0f;
constexpr float kPanelHeight = 980.0f;
constexpr float kRowHeight = 66.0f;
constexpr float kFirstRowY = 300.0f;
constexpr float kCloseSize = 96.0f;
// The top rows and one more for the player's own row when it is not among them.
constexpr std::size_t kSlots = GamesServices::kScreenRows + 1;


void setLabel(GameObject* row, std::size_t index, const std::string& text) {
    if (!row) return;
    if (GameObject* part = row->child(index))
        if (auto* t = part->getComponent<engine::Text>()) t->setText(text);
}

} // namespace

void GamesServicesOverlay::awake() {
    auto& engine = engine::Engine::get();
    const float scale = engine.uiScale();
    const Vec2 area{static_cast<float>(engine.platform().screenWidth) / scale,
                    static_cast<float>(engine.platform().screenHeight) / scale};

    screen_ = &child(gameObject(), "GamesLeaderboardScreen");
    screen_->setDrawLayer(engine::DrawLayer::Cover);  // over a dialog too, as another app's window
    rectangle(*screen_, {area.x * 2.0f, area.y * 2.0f}, kBackdrop, true);
    GameObject& edge = child(*screen_, "GamesLeaderboardEdge");
    rectangle(edge, {kPanelWidth + 4.0f, kPanelHeight + 4.0f}, kRule, false);
    GameObject& panel = child(*screen_, "GamesLeaderboardPanel");
    rectangle(panel, {kPanelWidth, kPanelHeight}, kSurface, true);
    title_ = &child(panel, "GamesLeaderboardTitle", {0.0f, 400.0f});
    label(*title_, "", 44, kLettering, {540.0f, 70.0f});
    note_ = &child(panel, "GamesLeaderboardNote", {0.0f, 350.0f});
    label(*note_, "", 26, kQuiet, {560.0f, 40.0f});
    rectangle(child(panel, "GamesLeaderboardRule", {0.0f, 330.0f}), {kPanelWidth - 60.0f, 2.0f}, kRule, false);

    rows_ = &child(panel, "GamesLeaderboardRows");
    for (std::size_t i = 0; i < kSlots; ++i) {
        // The last slot stands a little apart: it holds the player's row when it is outside the top rows.
        const float y = kFirstRowY - kRowHeight * 0.5f - kRowHeight * static_cast<float>(i) -
                        (i + 1 == kSlots ? 16.0f : 0.0f);
        GameObject& row = child(*rows_, "GamesLeaderboardRow" + std::to_string(i + 1), {0.0f, y});
        rectangle(row, {kPanelWidth - 40.0f, kRowHeight - 6.0f}, kOwnRow, false);
        label(child(row, "Rank", {-230.0f, 0.0f}), "", 30, kQuiet, {80.0f, 50.0f}, engine::TextAlign::Right);
        label(child(row, "Name", {-30.0f, 0.0f}), "", 30, kLettering, {280.0f, 50.0f}, engine::TextAlign::Left);
        label(child(row, "Score", {190.0f, 0.0f}), "", 30, kLettering, {180.0f, 50.0f}, engine::TextAlign::Right);
        row.setActive(false);
    }
    empty_ = &child(panel, "GamesLeaderboardEmpty", {0.0f, 120.0f});
    label(*empty_, "", 30, kQuiet, {560.0f, 100.0f});

    const Vec2 corner{kPanelWidth * 0.5f - 30.0f - kCloseSize * 0.5f, kPanelHeight * 0.5f - 30.0f - kCloseSize * 0.5f};
    GameObject& closeEdge = child(panel, "GamesLeaderboardCloseEdge", corner);
    rectangle(closeEdge, {kCloseSize + 4.0f, kCloseSize + 4.0f}, kRule, false);
    GameObject& close = child(panel, "GamesLeaderboardClose", corner);
    rectangle(close, {kCloseSize, kCloseSize}, kButton, true);
    close.addComponent<engine::Button>().addClickListener([] { GamesServices::instance().closeLeaderboard(); });
    label(child(close, "GamesLeaderboardCloseLabel"), "\u00d7", 60, kLettering, {kCloseSize, kCloseSize});

    screen_->setActive(false);
}

void GamesServicesOverlay::update() {
    auto& engine = engine::Engine::get();
    GamesServices::instance().onFrame(engine.time(), engine.frameCount());
}

void GamesServicesOverlay::onGui(const engine::GuiEvent& event) {
    // The overlay is drawn over the scene, so it hears the back key before the scene's screens do.
    if (!event.backKeyDown || !leaderboardShown()) return;
    engine::Engine::get().input().takeBackKey();
    GamesServices::instance().closeLeaderboard();
}

void GamesServicesOverlay::clearRows() {
    if (!rows_) return;
    for (std::size_t i = 0; i < kSlots; ++i)
        if (GameObject* row = rows_->child(i)) row->setActive(false);
}

void GamesServicesOverlay::showLeaderboard(const GamesLeaderboardPage& page) {
    if (!screen_) return;
    clearRows();
    std::vector<GamesScore> shown = page.topScores;
    if (shown.size() > GamesServices::kScreenRows) shown.resize(GamesServices::kScreenRows);
    bool playerListed = false;
    for (const auto& score : shown) playerListed = playerListed || score.isLocalPlayer;

    const GamesLeaderboardLook& look = GamesServices::instance().leaderboardLook();
    if (auto* text = title_->getComponent<engine::Text>()) text->setText(look.title);
    if (auto* text = note_->getComponent<engine::Text>()) text->setText(look.note);
    auto fill = [this, &look](std::size_t slot, const GamesScore& score) {
        GameObject* row = rows_->child(slot);
        if (!row) return;
        setLabel(row, 0, std::to_string(score.rank));
        setLabel(row, 1, score.playerName.empty() ? look.unnamedPlayer : score.playerName);
        setLabel(row, 2, look.scoreText ? look.scoreText(score.value) : std::to_string(score.value));
        if (auto* band = row->getComponent<engine::Image>()) band->setColor(score.isLocalPlayer ? kOwnRow : kSurface);
        row->setActive(true);
    };
    for (std::size_t i = 0; i < shown.size(); ++i) fill(i, shown[i]);
    if (!playerListed && page.playerScore) fill(kSlots - 1, *page.playerScore);

    if (auto* text = empty_->getComponent<engine::Text>())
        text->setText(!page.ok ? look.failed : shown.empty() ? look.empty : "");
    screen_->setActive(true);
}

void GamesServicesOverlay::hideLeaderboard() {
    if (screen_) screen_->setActive(false);
}

bool GamesServicesOverlay::leaderboardShown() const { return screen_ && screen_->activeSelf(); }
