#pragma once

#include "engine/Backends.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Time.h"
#include "engine/Ui.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Runs the engine without a window: a manual clock stepped at 60 frames a second, recorded sounds,
// a preference store in a temporary folder, and scripted pointer and back-key input.
// Used by the tests and by the app's scripted runs.
class Harness {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    // resources: the folder with Scenes/, Prefabs/, ...; the data folder is a fresh temporary one.
    explicit Harness(const std::filesystem::path& resources);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Engine& engine() { return Engine::get(); }
    ManualClock& clock() { return *clock_; }
    FixedWallClock& wallClock() { return *wallClock_; }
    RecordingAudioOutput& audio() { return *audio_; }
    PreferenceStore& prefs() { return *prefs_; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    LogCapture& log() { return log_; }

    bool loadScene(const std::string& name);
    void step(int frames = 1);
    void stepSeconds(double seconds);   // whole frames covering the time
    // Steps until the condition holds or the time runs out; true when it held.
    template <class Pred> bool stepUntil(Pred condition, double maxSeconds = 10.0) {
        for (double t = 0.0; t < maxSeconds; t += kFrame) {
            if (condition()) return true;
            step();
        }
        return condition();
    }

    // Pointer, in UI units. press/moveTo/release each take one frame.
    void press(Vec2 world);
    void moveTo(Vec2 world);
    void release();
    void tapAt(Vec2 world);
    // Taps the centre of an active object's graphic (its position when it has none); false when not found.
    bool tap(const std::string& objectName);
    // Press at the first point, one frame per further point, release after the last.
    void drag(const std::vector<Vec2>& points);
    void pressBack();

    GameObject* find(const std::string& name) const { return Engine::get().find(name); }
    Text* text(const std::string& objectName) const;
    std::string textOf(const std::string& objectName) const;
    std::vector<std::string> soundsPlayed() const;
    void clearSounds() { audio_->plays.clear(); }
    // By default each frame first waits for the address openers started before it, so that their answers come
    // in the next frame; false lets an opener take as many frames as it takes.
    void setWaitForUrlOpeners(bool wait) { waitForUrlOpeners_ = wait; }
    const std::vector<std::string>& urlsOpened() const { return Engine::get().platform().openedUrls; }
    const std::vector<std::string>& scenesLoaded() const { return Engine::get().sceneLoadHistory(); }
    // The scene loaded last ("" before any load), and how often a sound was played.
    std::string lastSceneLoaded() const;
    int soundCount(const std::string& path) const;

    static Vec2 centreOf(const GameObject& object);

private:
    std::shared_ptr<ManualClock> clock_;
    std::shared_ptr<FixedWallClock> wallClock_;
    std::shared_ptr<RecordingAudioOutput> audio_;
    std::shared_ptr<PreferenceStore> prefs_;
    std::filesystem::path dataFolder_;
    FrameInput input_;
    LogCapture log_;
    bool waitForUrlOpeners_ = true;
};

} // namespace engine
