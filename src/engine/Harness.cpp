#include "engine/Harness.h"

#include "engine/Paths.h"
#include "engine/Resources.h"
#include "engine/Settings.h"

#include <atomic>
#include <cmath>
#include <random>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {

std::filesystem::path freshFolder() {
    static std::atomic<int> counter{0};
    const auto base = std::filesystem::temp_directory_path();
    std::random_device device;
    for (;;) {
        auto folder = base / ("kanji-harness-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                              std::to_string(device() % 100000));
        std::error_code error;
        if (std::filesystem::create_directories(folder, error)) return folder;
    }
}

} // namespace

Harness::Harness(const std::filesystem::path& resources)
    : clock_(std::make_shared<ManualClock>()),
      wallClock_(std::make_shared<FixedWallClock>()),
      audio_(std::make_shared<RecordingAudioOutput>()),
      dataFolder_(freshFolder()) {
    Engine& engine = Engine::reset();
    Paths::setResourceFolder(resources);
    Paths::setDataFolder(dataFolder_);
    Resources::clearCache();
    Settings::instance().reload();
    engine.setClock(clock_);
    engine.setWallClock(wallClock_);
    engine.setAudioOutput(audio_);
    prefs_ = std::make_shared<PreferenceStore>(dataFolder_ / "preferences.xml");
    prefs_->setTimeSource([clock = clock_] { return clock->now(); });
    prefs_->load();
    engine.setPreferences(prefs_);
    // The harness's desktop opens every address; a test replaces the opener to see a failure.
    engine.platform().urlOpener = [](const std::string&) { return true; };
    Random::setSource(nullptr);
}

Harness::~Harness() {
    Engine::reset();
    prefs_.reset();  // lets a background save finish before its folder goes
    Random::setSource(nullptr);
    std::error_code error;
    std::filesystem::remove_all(dataFolder_, error);
}

bool Harness::loadScene(const std::string& name) { return Engine::get().loadSceneNow(name); }

void Harness::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        clock_->advance(kFrame);
        // An address opened in one frame is answered in the next, on every machine alike.
        if (waitForUrlOpeners_) Engine::get().platform().waitForUrlOpeners();
        Engine::get().step(input_);
        input_.backKeyPressed = false;
    }
}

void Harness::stepSeconds(double seconds) { step(static_cast<int>(std::ceil(seconds / kFrame - 1e-6))); }

void Harness::press(Vec2 world) {
    input_.pointerDown = true;
    input_.pointerPosition = Engine::get().worldToScreen(world);
    step();
}

void Harness::moveTo(Vec2 world) {
    input_.pointerPosition = Engine::get().worldToScreen(world);
    step();
}

void Harness::release() {
    input_.pointerDown = false;
    step();
}

void Harness::tapAt(Vec2 world) {
    press(world);
    release();
}

Vec2 Harness::centreOf(const GameObject& object) {
    if (auto* graphic = object.getComponent<Graphic>()) {
        const Vec2 size = graphic->size();
        const Vec2 pivot = graphic->pivot();
        return object.localToWorld({(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y});
    }
    return object.worldPosition().xy();
}

bool Harness::tap(const std::string& objectName) {
    GameObject* object = find(objectName);
    if (!object) {
        Log::warning("tap: no active object named " + objectName);
        return false;
    }
    tapAt(centreOf(*object));
    return true;
}

void Harness::drag(const std::vector<Vec2>& points) {
    if (points.empty()) return;
    press(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) moveTo(points[i]);
    release();
}

void Harness::pressBack() {
    input_.backKeyPressed = true;
    step();
}

Text* Harness::text(const std::string& objectName) const {
    GameObject* object = find(objectName);
    return object ? object->getComponent<Text>() : nullptr;
}

std::string Harness::textOf(const std::string& objectName) const {
    const Text* t = text(objectName);
    return t ? t->text() : std::string();
}

std::vector<std::string> Harness::soundsPlayed() const {
    std::vector<std::string> paths;
    for (const auto& play : audio_->plays) paths.push_back(play.path);
    return paths;
}

std::string Harness::lastSceneLoaded() const {
    const auto& history = scenesLoaded();
    return history.empty() ? std::string() : history.back();
}

int Harness::soundCount(const std::string& path) const {
    int count = 0;
    for (const auto& play : audio_->plays) count += play.path == path ? 1 : 0;
    return count;
}

} // namespace engine
