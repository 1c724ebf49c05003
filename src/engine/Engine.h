#pragma once

#include "engine/Backends.h"
#include "engine/DrawList.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/SceneFile.h"
#include "engine/Time.h"
#include "engine/Tween.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class PreferenceStore;

// Makes components by their scene-file type name.
class ComponentRegistry {
public:
    using Factory = std::function<std::shared_ptr<Component>()>;
    template <class T> void add(const std::string& type) {
        factories_[type] = [] { return std::make_shared<T>(); };
    }
    std::shared_ptr<Component> make(const std::string& type) const;
    bool has(const std::string& type) const { return factories_.count(type) != 0; }

private:
    std::map<std::string, Factory> factories_;
};

// The engine: scenes, the frame loop and the services every component reaches.
//
// One frame (step), in this fixed order:
//   1. input: pointer pressed/released this frame and its position; the back key, once per press
//   2. immediate-mode GUI events (onGui) of active components, top-most first (reverse draw order, so what
//      is drawn over the scene hears the back key first and may take it: Input::takeBackKey)
//   3. pointer-down dispatch to the top-most hit UI object (clicks on release)
//   4. start of components not yet started, then update of every active component
//   5. delayed calls that are due; then the answers of address openings (Platform::openUrl) that came in
//   6. tweens, in creation order
//   7. deferred destroys
//   8. a pending scene load (the first request of a frame wins); a scene that cannot be loaded brings the
//      active scene back fresh from its file as it was read, so the screen that asked takes input again
//   9. drawing
class Engine {
public:
    static Engine& get();
    // Replaces the engine with a fresh one (tests, and the app at start).
    static Engine& reset();

    ComponentRegistry& registry() { return registry_; }
    Platform& platform() { return platform_; }
    Input& input() { return input_; }
    TweenRunner& tweens() { return tweens_; }

    // Clock and frame time.
    void setClock(std::shared_ptr<Clock> clock);
    Clock& clock() { return *clock_; }
    double time() const { return time_; }
    float deltaTime() const { return deltaTime_; }
    std::uint64_t frameCount() const { return frame_; }
    void setWallClock(std::shared_ptr<WallClock> clock) { wallClock_ = std::move(clock); }
    WallClock& wallClock() { return *wallClock_; }

    // Backends.
    void setRenderer(std::shared_ptr<Renderer> renderer) { renderer_ = std::move(renderer); }
    void setTextMeasurer(std::shared_ptr<TextMeasurer> measurer) { measurer_ = std::move(measurer); }
    TextMeasurer& textMeasurer() { return *measurer_; }
    void setAudioOutput(std::shared_ptr<AudioOutput> output) { audio_ = std::move(output); }
    AudioOutput& audioOutput() { return *audio_; }

    // The preference store; the engine saves it on every scene load and on quit.
    void setPreferences(std::shared_ptr<PreferenceStore> store) { preferences_ = std::move(store); }
    PreferenceStore& preferences();
    bool hasPreferences() const { return preferences_ != nullptr; }

    // Scenes.
    void loadScene(const std::string& name);           // request; carried out at step 8
    bool loadSceneNow(const std::string& name);        // immediately (start of the app, tests)
    // The scene that will be loaded next, told when the screen shown now starts to leave: the renderer is
    // given the sprites the scene's file places and their sizes, so it can make them while this one leaves.
    void prepareScene(const std::string& name);
    const std::string& activeSceneName() const { return activeScene_; }
    std::optional<std::string> pendingScene() const { return pendingScene_; }
    const std::vector<std::string>& sceneLoadHistory() const { return loadHistory_; }
    unsigned sceneGeneration() const { return generation_; }

    // Objects.
    GameObject& createObject(const std::string& name, GameObject* parent = nullptr);
    GameObject* instantiate(const ObjectBlueprint& blueprint, GameObject* parent);
    void destroy(GameObject& object);
    void makePersistent(GameObject& object);
    bool isPersistent(const GameObject& object) const;
    // Every object in search order: the active scene depth-first, then the persistent objects.
    std::vector<GameObject*> allObjects(bool includeInactive = false) const;
    GameObject* find(const std::string& name) const;  // active objects only
    template <class T> T* findComponent() const {
        for (auto* object : allObjects())
            if (auto* c = object->getComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }

    // Called by GameObject when a component is attached or the object is re-parented.
    void componentAttached(Component& component);
    void detachRoot(GameObject& object);
    void attachRoot(std::shared_ptr<GameObject> object);

    // Delayed calls by method name.
    void scheduleCall(Component& component, const std::string& method, float delay, float interval);
    bool isScheduled(const Component& component, const std::string& method) const;
    bool isScheduled(const Component& component) const;
    void cancelCalls(const Component& component, const std::string& method);
    void cancelCalls(const Component& component);

    // The canvas: reference resolution and width-height match, set by the scene's CanvasScaler. With expand
    // set the match is ignored and the whole reference canvas always shows: the scale follows the width on
    // screens taller than the reference shape and the height on wider ones.
    void setCanvas(Vec2 reference, float match, bool expand = false);
    float uiScale() const;
    // The scale of a canvas on a screen of the given pixel size.
    static float uiScaleFor(int screenWidth, int screenHeight, Vec2 reference, float match, bool expand);
    // Half the width and height of the screen in UI units: the visible rectangle is centred on the origin.
    Vec2 visibleHalfSize() const;
    // A position meant to lie beyond the reference canvas's edge (its coordinate past half the reference size)
    // keeps its distance from the visible edge, so it stays out of view on screens that show more than the
    // reference canvas. Coordinates inside the reference canvas are returned unchanged.
    Vec2 beyondVisibleEdge(Vec2 position) const;
    float beyondVisibleEdgeY(float y) const { return beyondVisibleEdge({0.0f, y}).y; }
    Vec2 screenToWorld(Vec2 screen) const;
    Vec2 worldToScreen(Vec2 world) const;
    // The active objects in draw order: by draw layer, then the scene's roots before the persistent objects,
    // each tree depth-first (parent before children, siblings in child order).
    std::vector<GameObject*> drawOrder() const;
    // The top-most active object with a hit-testable graphic at a world point.
    GameObject* hitTest(Vec2 world) const;

    // Runs one frame with the input given.
    void step(const FrameInput& input);
    DrawList buildDrawList() const;
    // Quit: saves the preference store and sets the quit flag.
    void quit();
    bool quitRequested() const { return platform_.quitRequested; }

private:
    Engine();
    void dispatchPointer();
    void runDelayedCalls();
    void processDestroys();
    void performSceneLoad(const std::string& name);
    void enterScene(const std::string& name, const SceneBlueprint& blueprint);
    void awakeObject(GameObject& object);
    void collectDraw(const GameObject& object, DrawList& list) const;  // the object's own components
    // After the updates: when the visible area has changed since the last frame (a resize, a new fit), moves
    // the parts parked beyond the reference canvas's edge by as much as the visible edge moved.
    void keepParkedPartsOutOfView();

    ComponentRegistry registry_;
    Platform platform_;
    Input input_;
    TweenRunner tweens_;
    std::shared_ptr<Clock> clock_;
    std::shared_ptr<WallClock> wallClock_;
    std::shared_ptr<Renderer> renderer_;
    std::shared_ptr<TextMeasurer> measurer_;
    std::shared_ptr<AudioOutput> audio_;
    std::shared_ptr<PreferenceStore> preferences_;

    std::vector<std::shared_ptr<GameObject>> roots_;        // the active scene's root objects
    std::vector<std::shared_ptr<GameObject>> persistent_;   // objects kept across loads
    std::vector<std::weak_ptr<GameObject>> pendingDestroy_;
    std::vector<std::weak_ptr<Component>> pendingStart_;
    std::string activeScene_;
    std::optional<std::string> pendingScene_;
    std::vector<std::string> loadHistory_;
    std::optional<SceneBlueprint> activeBlueprint_;  // the active scene as read, to bring it back after a failed load
    // The scene told to come next, as read for it, so that loading it does not read its file again.
    std::string preparedName_;
    std::optional<SceneBlueprint> preparedBlueprint_;
    unsigned generation_ = 0;

    struct DelayedCall {
        std::weak_ptr<Component> component;
        const Component* key;
        std::string method;
        double due;
        float interval;  // > 0: repeats
        std::uint64_t order;
    };
    std::vector<DelayedCall> calls_;
    std::uint64_t callOrder_ = 0;

    std::weak_ptr<GameObject> pressedButton_;
    std::weak_ptr<GameObject> draggedSlider_;
    Vec2 canvasReference_{720.0f, 1280.0f};
    float canvasMatch_ = 0.5f;
    bool canvasExpand_ = false;
    Vec2 parkedFor_{};  // the visible half size the parked parts are placed for; zero: not yet known
    double time_ = 0.0;
    double lastClock_ = 0.0;
    float deltaTime_ = 0.0f;
    std::uint64_t frame_ = 0;
};

} // namespace engine
