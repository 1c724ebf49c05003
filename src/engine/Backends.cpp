#include "engine/Backends.h"

#include "engine/Resources.h"

namespace engine {

float EstimatingTextMeasurer::preferredWidth(const std::string& text, int fontSize) {
    float width = 0.0f;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        width += static_cast<float>(fontSize) * (length >= 3 ? 1.0f : 0.55f);
        i += length;
    }
    return width;
}

void RecordingAudioOutput::playOneShot(const AudioClip& clip, float volume) { plays.push_back({clip.path, volume}); }

} // namespace engine
