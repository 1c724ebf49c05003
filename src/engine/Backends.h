#pragma once

#include "engine/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip;
struct DrawList;

// Measures text with the real font; the null measurer estimates.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Width in UI units of one line of text at a font size (rich-text tags are not counted).
    virtual float preferredWidth(const std::string& text, int fontSize) = 0;
};

// Estimates widths without a font: wide characters one em, others about half.
class EstimatingTextMeasurer final : public TextMeasurer {
public:
    float preferredWidth(const std::string& text, int fontSize) override;
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void playOneShot(const AudioClip& clip, float volume) = 0;
};

// Records what was played; for tests and for running without an audio device.
class RecordingAudioOutput final : public AudioOutput {
public:
    struct Play {
        std::string path;
        float volume;
    };
    void playOneShot(const AudioClip& clip, float volume) override;
    std::vector<Play> plays;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void render(const DrawList& list) = 0;
    // The sprites of a scene about to be entered (at their sizes in it, nothing drawn): a renderer may make
    // them ready while the scene shown now leaves.
    virtual void prepare(const DrawList& coming) { (void)coming; }
};

class NullRenderer final : public Renderer {
public:
    void render(const DrawList&) override { ++frames; }
    int frames = 0;
};

} // namespace engine
