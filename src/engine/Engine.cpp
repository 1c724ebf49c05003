#include "engine/Engine.h"

#include "engine/Audio.h"
#include "engine/Effects.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/Shapes.h"
#include "engine/Ui.h"

#include <algorithm>
#include <array>
#include <functional>
#include <cmath>

namespace engine {
namespace {

// A box of an object's own size as drawn under its world scale (a mirrored object is drawn as large).
Vec2 drawnSize(Vec2 size, Vec2 scale) { return {size.x * std::abs(scale.x), size.y * std::abs(scale.y)}; }

std::unique_ptr<Engine>& instanceSlot() {
    static std::unique_ptr<Engine> engine;
    return engine;
}

void registerBuiltIns(ComponentRegistry& registry) {
    registry.add<Text>("Text");
    registry.add<Image>("Image");
    registry.add<Slider>("Slider");
    registry.add<Button>("Button");
    registry.add<CanvasScaler>("CanvasScaler");
    registry.add<PolygonShape>("PolygonShape");
    registry.add<CircleShape>("CircleShape");
    registry.add<StrokePath>("StrokePath");
    registry.add<Line>("Line");
    registry.add<ParticleEffect>("ParticleEffect");
    registry.add<AudioSource>("AudioSource");
}

bool contains(const std::vector<std::shared_ptr<GameObject>>& list, const GameObject& object) {
    return std::any_of(list.begin(), list.end(), [&](const auto& o) { return o.get() == &object; });
}

} // namespace

std::shared_ptr<Component> ComponentRegistry::make(const std::string& type) const {
    const auto found = factories_.find(type);
    if (found == factories_.end()) return nullptr;
    return found->second();
}

Engine& Engine::get() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new Engine());
    return *slot;
}

Engine& Engine::reset() {
    auto& slot = instanceSlot();
    if (slot) {
        // End every object of the old engine while it is still reachable.
        auto old = std::move(slot);
        slot.reset(new Engine());
        for (auto& root : old->roots_) root->destroyNow();
        for (auto& root : old->persistent_) root->destroyNow();
        old->tweens_.clear();
        old.reset();
    } else {
        slot.reset(new Engine());
    }
    return *slot;
}

Engine::Engine()
    : clock_(std::make_shared<RealClock>()),
      wallClock_(std::make_shared<SystemWallClock>()),
      renderer_(std::make_shared<NullRenderer>()),
      measurer_(std::make_shared<EstimatingTextMeasurer>()),
      audio_(std::make_shared<RecordingAudioOutput>()) {
    registerBuiltIns(registry_);
    lastClock_ = clock_->now();
}

void Engine::setClock(std::shared_ptr<Clock> clock) {
    clock_ = std::move(clock);
    lastClock_ = clock_->now();
}

PreferenceStore& Engine::preferences() {
    if (!preferences_) {
        // Without a configured store the app still runs; nothing is written to disk.
        preferences_ = std::make_shared<PreferenceStore>(std::filesystem::path());
    }
    return *preferences_;
}

// ---- objects --------------------------------------------------------------------------------------------

GameObject& Engine::createObject(const std::string& name, GameObject* parent) {
    auto object = std::make_shared<GameObject>(name);
    GameObject& ref = *object;
    if (parent) {
        ref.parent_ = parent;
        parent->children_.push_back(object);
    } else {
        roots_.push_back(object);
    }
    return ref;
}

GameObject* Engine::instantiate(const ObjectBlueprint& blueprint, GameObject* parent) {
    // Build the whole tree first, then wake it, so awake sees its children.
    std::function<GameObject&(const ObjectBlueprint&, GameObject*)> build = [&](const ObjectBlueprint& s,
                                                                           GameObject* p) -> GameObject& {
        GameObject& object = createObject(s.name, p);
        object.localPosition_ = s.position;
        object.localScale_ = s.scale;
        object.rotation_ = s.rotation;
        object.active_ = s.active;
        for (const auto& c : s.components) {
            auto component = registry_.make(c.type);
            if (!component) {
                Log::error("unknown component type " + c.type + " on " + s.name + "; skipped");
                continue;
            }
            component->owner_ = &object;
            component->configure(c.properties);
            object.components_.push_back(std::move(component));
        }
        for (const auto& child : s.children) build(child, &object);
        return object;
    };
    GameObject& root = build(blueprint, parent);
    awakeObject(root);
    return &root;
}

void Engine::awakeObject(GameObject& object) {
    std::vector<GameObject*> tree;
    object.collectTree(tree);
    for (auto* o : tree) {
        if (!o->activeInHierarchy()) continue;
        const auto components = o->components_;
        for (auto& c : components) componentAttached(*c);
    }
}

void Engine::componentAttached(Component& component) {
    if (!component.owner_ || !component.owner_->activeInHierarchy()) return;
    if (!component.awoken_) {
        component.awoken_ = true;
        component.awake();
    }
    if (!component.started_) pendingStart_.push_back(component.weak_from_this());
}

void Engine::destroy(GameObject& object) {
    if (object.destroyed_) return;
    pendingDestroy_.push_back(object.weak());
}

void Engine::detachRoot(GameObject& object) {
    std::erase_if(roots_, [&](const auto& o) { return o.get() == &object; });
    std::erase_if(persistent_, [&](const auto& o) { return o.get() == &object; });
}

void Engine::attachRoot(std::shared_ptr<GameObject> object) {
    if (object->isPersistentRoot_)
        persistent_.push_back(std::move(object));
    else
        roots_.push_back(std::move(object));
}

void Engine::makePersistent(GameObject& object) {
    if (object.parent_) object.setParent(nullptr, true);
    if (contains(persistent_, object)) return;
    auto found = std::find_if(roots_.begin(), roots_.end(), [&](const auto& o) { return o.get() == &object; });
    if (found == roots_.end()) return;
    auto self = *found;
    roots_.erase(found);
    self->isPersistentRoot_ = true;
    persistent_.push_back(std::move(self));
}

bool Engine::isPersistent(const GameObject& object) const { return object.persistent(); }

std::vector<GameObject*> Engine::allObjects(bool includeInactive) const {
    std::vector<GameObject*> all;
    for (const auto* list : {&roots_, &persistent_})
        for (const auto& root : *list) root->collectTree(all);
    if (!includeInactive)
        std::erase_if(all, [](GameObject* o) { return !o->activeInHierarchy(); });
    return all;
}

GameObject* Engine::find(const std::string& name) const {
    for (auto* object : allObjects())
        if (object->name() == name) return object;
    return nullptr;
}

// ---- delayed calls --------------------------------------------------------------------------------------

void Engine::scheduleCall(Component& component, const std::string& method, float delay, float interval) {
    calls_.push_back({component.weak_from_this(), &component, method, time_ + std::max(0.0f, delay), interval,
                      callOrder_++});
}

bool Engine::isScheduled(const Component& component, const std::string& method) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const DelayedCall& c) {
        return c.key == &component && c.method == method && !c.component.expired();
    });
}

bool Engine::isScheduled(const Component& component) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const DelayedCall& c) { return c.key == &component && !c.component.expired(); });
}

void Engine::cancelCalls(const Component& component, const std::string& method) {
    std::erase_if(calls_, [&](const DelayedCall& c) { return c.key == &component && c.method == method; });
}

void Engine::cancelCalls(const Component& component) {
    std::erase_if(calls_, [&](const DelayedCall& c) { return c.key == &component; });
}

void Engine::runDelayedCalls() {
    // Due calls run in due order, then in the order they were made; calls made now wait for a later frame.
    std::vector<DelayedCall> due;
    for (const auto& c : calls_)
        if (c.due <= time_ + 1e-9) due.push_back(c);
    std::sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (const auto& call : due) {
        auto found = std::find_if(calls_.begin(), calls_.end(),
                                  [&](const DelayedCall& c) { return c.order == call.order; });
        if (found == calls_.end()) continue;  // cancelled by an earlier call this frame
        if (call.interval > 0.0f)
            found->due += call.interval;
        else
            calls_.erase(found);
        auto component = call.component.lock();
        if (!component || !component->owner_ || component->owner_->destroyed_) continue;
        component->callMethod(call.method);
    }
    std::erase_if(calls_, [](const DelayedCall& c) { return c.component.expired(); });
}

// ---- canvas and pointer ---------------------------------------------------------------------------------

void Engine::setCanvas(Vec2 reference, float match, bool expand) {
    canvasReference_ = reference;
    canvasMatch_ = std::clamp(match, 0.0f, 1.0f);
    canvasExpand_ = expand;
}

float Engine::uiScale() const {
    return uiScaleFor(platform_.screenWidth, platform_.screenHeight, canvasReference_, canvasMatch_, canvasExpand_);
}

float Engine::uiScaleFor(int screenWidth, int screenHeight, Vec2 reference, float match, bool expand) {
    if (screenWidth <= 0 || screenHeight <= 0) return 1.0f;
    if (reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
    const float byWidth = static_cast<float>(screenWidth) / reference.x;
    const float byHeight = static_cast<float>(screenHeight) / reference.y;
    if (expand) return std::min(byWidth, byHeight);
    return std::exp2(lerp(std::log2(byWidth), std::log2(byHeight), match));
}

Vec2 Engine::visibleHalfSize() const {
    const float scale = uiScale();
    return {static_cast<float>(platform_.screenWidth) * 0.5f / scale,
            static_cast<float>(platform_.screenHeight) * 0.5f / scale};
}

void Engine::keepParkedPartsOutOfView() {
    const Vec2 visible = visibleHalfSize();
    const Vec2 before = parkedFor_;
    parkedFor_ = visible;
    // The first frame of a scene takes the fit as it finds it: its parts were placed for it.
    if (before.x <= 0.0f || before.y <= 0.0f) return;
    const Vec2 half = canvasReference_ * 0.5f;
    auto extra = [](float visibleHalf, float referenceHalf) { return std::max(0.0f, visibleHalf - referenceHalf); };
    const Vec2 shift{extra(visible.x, half.x) - extra(before.x, half.x), extra(visible.y, half.y) - extra(before.y, half.y)};
    if (shift.x == 0.0f && shift.y == 0.0f) return;
    // A part parked beyond the reference canvas's edge keeps its distance from the visible edge; its children
    // go with it.
    std::function<void(GameObject&)> repark = [&](GameObject& object) {
        Vec3 p = object.worldPosition();
        const bool beyondX = std::abs(p.x) > half.x;
        const bool beyondY = std::abs(p.y) > half.y;
        if (!beyondX && !beyondY) {
            for (const auto& child : object.children()) repark(*child);
            return;
        }
        if (beyondX) p.x += std::copysign(shift.x, p.x);
        if (beyondY) p.y += std::copysign(shift.y, p.y);
        object.setWorldPosition(p);
    };
    for (const auto& root : roots_) repark(*root);
}

Vec2 Engine::beyondVisibleEdge(Vec2 position) const {
    const Vec2 visible = visibleHalfSize();
    auto push = [](float value, float referenceHalf, float visibleHalf) {
        if (std::abs(value) <= referenceHalf || visibleHalf <= referenceHalf) return value;
        return value + std::copysign(visibleHalf - referenceHalf, value);
    };
    return {push(position.x, canvasReference_.x * 0.5f, visible.x),
            push(position.y, canvasReference_.y * 0.5f, visible.y)};
}

Vec2 Engine::screenToWorld(Vec2 screen) const {
    const float scale = uiScale();
    return {(screen.x - static_cast<float>(platform_.screenWidth) * 0.5f) / scale,
            (static_cast<float>(platform_.screenHeight) * 0.5f - screen.y) / scale};
}

Vec2 Engine::worldToScreen(Vec2 world) const {
    const float scale = uiScale();
    return {world.x * scale + static_cast<float>(platform_.screenWidth) * 0.5f,
            static_cast<float>(platform_.screenHeight) * 0.5f - world.y * scale};
}

std::vector<GameObject*> Engine::drawOrder() const {
    constexpr std::size_t kLayers = static_cast<std::size_t>(DrawLayer::Cover) + 1;
    std::array<std::vector<GameObject*>, kLayers> layers;
    // Each object draws in its own layer, or in its parent's when it has none of its own.
    const std::function<void(GameObject&, DrawLayer)> visit = [&](GameObject& object, DrawLayer inherited) {
        if (!object.activeSelf() || object.destroyed()) return;
        const DrawLayer layer = object.ownLayer_ ? object.layer_ : inherited;
        layers[static_cast<std::size_t>(layer)].push_back(&object);
        for (const auto& child : object.children()) visit(*child, layer);
    };
    for (const auto* roots : {&roots_, &persistent_})
        for (const auto& root : *roots) visit(*root, DrawLayer::Screen);
    std::vector<GameObject*> order = std::move(layers[0]);
    for (std::size_t l = 1; l < kLayers; ++l) order.insert(order.end(), layers[l].begin(), layers[l].end());
    return order;
}

GameObject* Engine::hitTest(Vec2 world) const {
    GameObject* hit = nullptr;
    for (auto* object : drawOrder()) {  // the last hit is the top-most
        const Vec2 scale = object->worldScale();
        if (scale.x == 0.0f || scale.y == 0.0f) continue;
        for (const auto& c : object->components()) {
            auto* graphic = dynamic_cast<Graphic*>(c.get());
            if (graphic && graphic->enabled() && graphic->raycastTarget() && graphic->containsWorldPoint(world)) {
                hit = object;
                break;
            }
        }
    }
    return hit;
}

void Engine::dispatchPointer() {
    const Vec2 screen = input_.pointerPosition();
    const Vec2 world = screenToWorld(screen);
    if (input_.pointerPressedThisFrame()) {
        GameObject* hit = hitTest(world);
        pressedButton_.reset();
        draggedSlider_.reset();
        if (hit) {
            const PointerEvent event{screen, world};
            for (GameObject* o = hit; o; o = o->parent()) {
                if (o->hasPointerDownListeners()) {
                    o->firePointerDown(event);
                    break;
                }
            }
            for (GameObject* o = hit; o; o = o->parent()) {
                if (auto* button = o->getComponent<Button>(); button && button->enabled()) {
                    pressedButton_ = o->weak();
                    break;
                }
                if (auto* slider = o->getComponent<Slider>(); slider && slider->enabled()) {
                    draggedSlider_ = o->weak();
                    slider->setValueFromWorldX(world.x);
                    break;
                }
            }
        }
    } else if (input_.pointerHeld()) {
        if (auto slider = draggedSlider_.lock(); slider && slider->activeInHierarchy())
            if (auto* s = slider->getComponent<Slider>()) s->setValueFromWorldX(world.x);
    }
    if (input_.pointerReleasedThisFrame()) {
        if (auto pressed = pressedButton_.lock(); pressed && pressed->activeInHierarchy()) {
            GameObject* hit = hitTest(world);
            for (GameObject* o = hit; o; o = o->parent()) {
                if (o == pressed.get()) {
                    if (auto* button = o->getComponent<Button>(); button && button->interactable()) button->click();
                    break;
                }
            }
        }
        pressedButton_.reset();
        draggedSlider_.reset();
    }
}

// ---- the frame ------------------------------------------------------------------------------------------

void Engine::step(const FrameInput& frameInput) {
    const double now = clock_->now();
    deltaTime_ = static_cast<float>(std::max(0.0, now - lastClock_));
    lastClock_ = now;
    time_ += deltaTime_;
    ++frame_;

    // 1. input
    input_.beginFrame(frameInput);
    if (frameInput.quitRequested) quit();

    // 2. immediate-mode GUI events
    const auto guiObjects = allObjects();
    for (auto it = guiObjects.rbegin(); it != guiObjects.rend(); ++it) {
        GameObject* object = *it;
        const auto components = object->components();
        for (auto& c : components)
            if (c->enabled() && c->started_ && object->activeInHierarchy() && !object->destroyed_)
                c->onGui(GuiEvent{input_.backKeyDown()});
    }

    // 3. pointer-down dispatch
    dispatchPointer();

    // 4. starts, then updates
    auto starting = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& weak : starting) {
        auto c = weak.lock();
        if (!c || c->started_ || !c->owner_ || c->owner_->destroyed_) continue;
        if (!c->owner_->activeInHierarchy()) {
            pendingStart_.push_back(weak);  // starts once its object is active
            continue;
        }
        c->started_ = true;
        c->start();
    }
    for (auto* object : allObjects()) {
        const auto components = object->components();
        for (auto& c : components)
            if (c->enabled() && c->started_ && !object->destroyed_ && object->activeInHierarchy()) c->update();
    }
    keepParkedPartsOutOfView();

    // 5. delayed calls, and the answers of address openings that have come in
    runDelayedCalls();
    platform_.deliverUrlAnswers();

    // 6. tweens
    tweens_.update(deltaTime_);

    // 7. deferred destroys
    processDestroys();

    // 8. a pending scene load
    if (pendingScene_) {
        const std::string name = *pendingScene_;
        pendingScene_.reset();
        performSceneLoad(name);
    }

    // Changes to the preferences reach the disk soon after they are made, written on a thread of their own.
    if (preferences_) preferences_->saveIfDue();

    // 9. drawing
    renderer_->render(buildDrawList());
}

void Engine::processDestroys() {
    auto pending = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& weak : pending) {
        auto object = weak.lock();
        if (!object || object->destroyed_) continue;
        object->destroyNow();
        if (object->parent_) {
            std::erase_if(object->parent_->children_, [&](const auto& c) { return c == object; });
            object->parent_ = nullptr;
        } else {
            detachRoot(*object);
        }
    }
}

void Engine::quit() {
    if (preferences_) preferences_->flush();
    platform_.quitRequested = true;
}

// ---- scenes ---------------------------------------------------------------------------------------------

void Engine::loadScene(const std::string& name) {
    if (pendingScene_) {
        Log::info("scene load of " + name + " ignored: " + *pendingScene_ + " is already requested this frame");
        return;
    }
    pendingScene_ = name;
}

bool Engine::loadSceneNow(const std::string& name) {
    pendingScene_.reset();
    performSceneLoad(name);
    return activeScene_ == name;
}

void Engine::prepareScene(const std::string& name) {
    if (!renderer_) return;
    preparedName_ = name;
    preparedBlueprint_ = Resources::loadScene(name);
    const auto& blueprint = preparedBlueprint_;
    if (!blueprint) return;  // reported by the reading; the load takes this result, without reading again
    // The file's images at their sizes, as the scene's first frames draw them before its scripts move
    // anything: only the Image and CanvasScaler components are made (configured, never attached), so
    // nothing of the scene runs.
    DrawList coming;
    CanvasScaler canvas;
    std::function<void(const ObjectBlueprint&, Vec2)> walk = [&](const ObjectBlueprint& object, Vec2 scale) {
        if (!object.active) return;
        scale = drawnSize(scale, {object.scale.x, object.scale.y});
        if (scale.x == 0.0f || scale.y == 0.0f) return;
        for (const auto& c : object.components) {
            if (c.type == "CanvasScaler") {
                canvas.configure(c.properties);
            } else if (c.type == "Image") {
                Image image;
                image.configure(c.properties);
                if (image.sprite())
                    coming.commands.push_back(
                        DrawImage{image.sprite(), image.color(), {}, drawnSize(image.size(), scale), 0.0f});
            }
        }
        for (const auto& child : object.children) walk(child, scale);
    };
    for (const auto& root : blueprint->roots) walk(root, {1.0f, 1.0f});
    coming.uiScale = uiScaleFor(platform_.screenWidth, platform_.screenHeight, canvas.referenceResolution(),
                                canvas.matchWidthOrHeight(), canvas.expands());
    coming.screenSize = {static_cast<float>(platform_.screenWidth), static_cast<float>(platform_.screenHeight)};
    renderer_->prepare(coming);
}

void Engine::performSceneLoad(const std::string& name) {
    // The scene prepared ahead was read then, whether or not it could be: its file is not read (nor a fault in
    // it reported) twice.
    auto blueprint = preparedName_ == name ? std::move(preparedBlueprint_) : Resources::loadScene(name);
    preparedBlueprint_.reset();
    preparedName_.clear();
    if (blueprint) {
        enterScene(name, *blueprint);
        activeBlueprint_ = std::move(blueprint);
        return;
    }
    if (!activeBlueprint_) {
        Log::error("scene " + name + " could not be loaded; there is no scene to stay in");
        return;
    }
    // The screen that asked has usually animated out and waits for the new scene; left as it is it would stay
    // frozen. It comes back fresh, as it was read from its file, and takes input again.
    const std::string back = activeScene_;
    Log::error("scene " + name + " could not be loaded; " + back + " comes back");
    const SceneBlueprint again = *activeBlueprint_;
    enterScene(back, again);
}

void Engine::enterScene(const std::string& name, const SceneBlueprint& blueprint) {
    // End the old scene: its objects, their delayed calls, and tweens that belonged to it.
    auto old = std::move(roots_);
    roots_.clear();
    for (auto& root : old) root->destroyNow();
    old.clear();
    pendingDestroy_.clear();
    ++generation_;
    tweens_.endScene(generation_);
    std::erase_if(calls_, [](const DelayedCall& c) { return c.component.expired(); });
    pressedButton_.reset();
    draggedSlider_.reset();
    // A scene without a CanvasScaler has the canvas of one as it comes, as prepareScene assumes too.
    const CanvasScaler defaults;
    canvasReference_ = defaults.referenceResolution();
    canvasMatch_ = defaults.matchWidthOrHeight();
    canvasExpand_ = defaults.expands();
    parkedFor_ = {};

    // What the old scene changed goes to disk now, without waiting for it.
    if (preferences_) preferences_->saveSoon();

    activeScene_ = blueprint.name.empty() ? name : blueprint.name;
    loadHistory_.push_back(activeScene_);
    for (const auto& root : blueprint.roots) instantiate(root, nullptr);
    Log::info("scene " + activeScene_ + " loaded");
}

// ---- drawing --------------------------------------------------------------------------------------------

DrawList Engine::buildDrawList() const {
    DrawList list;
    list.uiScale = uiScale();
    list.screenSize = {static_cast<float>(platform_.screenWidth), static_cast<float>(platform_.screenHeight)};
    list.scene = generation_;
    for (const GameObject* object : drawOrder()) collectDraw(*object, list);
    return list;
}

void Engine::collectDraw(const GameObject& object, DrawList& list) const {
    const Vec2 scale = object.worldScale();
    const bool visible = scale.x != 0.0f && scale.y != 0.0f;
    if (visible) {
        for (const auto& c : object.components()) {
            if (!c->enabled()) continue;
            if (auto* image = dynamic_cast<const Image*>(c.get())) {
                const Vec2 size = drawnSize(image->size(), scale);
                const Vec2 pivotShift{(0.5f - image->pivot().x) * image->size().x,
                                      (0.5f - image->pivot().y) * image->size().y};
                list.commands.push_back(DrawImage{image->sprite(), image->color(), object.localToWorld(pivotShift),
                                                  size, object.worldRotation()});
            } else if (auto* text = dynamic_cast<const Text*>(c.get())) {
                const Vec2 pivotShift{(0.5f - text->pivot().x) * text->size().x,
                                      (0.5f - text->pivot().y) * text->size().y};
                list.commands.push_back(DrawText{text->text(), text->fontSize(), std::abs(scale.y), text->color(),
                                                 text->align(), object.localToWorld(pivotShift),
                                                 drawnSize(text->size(), scale), text->richText()});
            } else if (auto* slider = dynamic_cast<const Slider*>(c.get())) {
                const Vec2 size{slider->size().x * std::abs(scale.x), slider->size().y * std::abs(scale.y)};
                const Vec2 centre = object.localToWorld({});
                const float range = slider->maxValue() - slider->minValue();
                const float t = range > 0.0f ? (slider->value() - slider->minValue()) / range : 0.0f;
                const float trackHeight = size.y * 0.35f;
                Color track = slider->color();
                track.a *= 0.35f;
                list.commands.push_back(
                    DrawImage{nullptr, track, centre, {size.x, trackHeight}, 0.0f, trackHeight * 0.5f});
                const float fillWidth = size.x * t;
                list.commands.push_back(DrawImage{nullptr, slider->color(),
                                                  {centre.x - size.x * 0.5f + fillWidth * 0.5f, centre.y},
                                                  {fillWidth, trackHeight}, 0.0f, trackHeight * 0.5f});
                list.commands.push_back(DrawImage{nullptr, {1.0f, 1.0f, 1.0f, slider->color().a},
                                                  {centre.x - size.x * 0.5f + size.x * t, centre.y},
                                                  {size.y, size.y}, 0.0f, size.y * 0.5f});
            } else if (auto* line = dynamic_cast<const Line*>(c.get())) {
                if (line->pointCount() < 2) continue;
                DrawLine draw{line->worldPoints(), {}, line->color()};
                const float widthScale = line->worldSpace() ? 1.0f : std::abs(scale.y);
                for (std::size_t i = 0; i < line->pointCount(); ++i)
                    draw.widths.push_back(line->widthAt(i) * widthScale);
                list.commands.push_back(std::move(draw));
            } else if (auto* particles = dynamic_cast<const ParticleEffect*>(c.get())) {
                if (particles->particles().empty()) continue;
                DrawParticles draw;
                for (const auto& p : particles->particles()) {
                    const float life = std::clamp(1.0f - p.age / p.lifetime, 0.0f, 1.0f);
                    Color color = p.color;
                    color.a *= life;
                    draw.particles.push_back({p.position, p.size, color});
                }
                list.commands.push_back(std::move(draw));
            }
        }
    }
}

} // namespace engine
