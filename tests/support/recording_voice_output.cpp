/*
 * Keeps a record of every voice in place of playing it. Start appends a record with a fresh id,
 * and the other calls find it by that id and ignore one they do not know. Records stay in the list
 * after their voice ends. Finish runs the end callback, as a natural end would, while Stop
 * discards it.
 */
#include "support/recording_voice_output.h"

#include <cstring>

namespace test_support {

std::shared_ptr<RecordingVoiceOutput> RecordingVoiceOutput::Install() {
    // The constructor is private, so make_shared cannot be used here.
    std::shared_ptr<RecordingVoiceOutput> output(new RecordingVoiceOutput());
    platform::sound::SetVoiceOutput(output);
    return output;
}

RecordingVoiceOutput::~RecordingVoiceOutput() = default;

// The pointer is good only until the next Start, which may move the vector's contents.
RecordingVoiceOutput::Voice* RecordingVoiceOutput::Find(int id) {
    for (Voice& v : voices) {
        if (v.id == id) return &v;
    }
    return nullptr;
}

std::vector<const RecordingVoiceOutput::Voice*> RecordingVoiceOutput::Active() const {
    std::vector<const Voice*> out;
    for (const Voice& v : voices) {
        if (v.active) out.push_back(&v);
    }
    return out;
}

void RecordingVoiceOutput::Finish(int id) {
    Voice* v = Find(id);
    if (!v || !v->active) return;
    v->active = false;
    // The callback is moved to a local first, so it survives if it calls Start and the vector
    // reallocates; clearing active beforehand keeps a nested Finish from running it twice.
    if (auto on_end = std::move(v->on_end)) on_end();
}

int RecordingVoiceOutput::Start(const platform::sound::PcmFormat& format, std::span<const uint8_t> pcm,
                                size_t byte_offset, bool loop, float volume, float left, float right,
                                std::function<void()> on_end) {
    Voice v;
    v.id = next_id_++;
    v.format = format;
    // The whole buffer is copied, so the caller may free it; byte_offset is only noted.
    v.pcm.assign(pcm.begin(), pcm.end());
    v.offset = byte_offset;
    v.loop = loop;
    v.volume = volume;
    v.left = left;
    v.right = right;
    v.on_end = std::move(on_end);
    voices.push_back(std::move(v));
    return voices.back().id;
}

void RecordingVoiceOutput::Stop(int voice) {
    Voice* v = Find(voice);
    if (!v || !v->active) return;
    v->active = false;
    v->on_end = nullptr;
}

bool RecordingVoiceOutput::Active(int voice) const {
    for (const Voice& v : voices) {
        // A paused voice still counts as active.
        if (v.id == voice) return v.active;
    }
    return false;
}

void RecordingVoiceOutput::Pause(int voice) {
    if (Voice* v = Find(voice)) v->paused = true;
}

void RecordingVoiceOutput::Resume(int voice) {
    if (Voice* v = Find(voice)) v->paused = false;
}

void RecordingVoiceOutput::SetLevels(int voice, float volume, float left, float right) {
    if (Voice* v = Find(voice)) {
        v->volume = volume;
        v->left = left;
        v->right = right;
    }
}

std::optional<platform::sound::DecodedAudio> RecordingVoiceOutput::Decode(std::span<const uint8_t> file) {
    if (file.size() < 4 || std::memcmp(file.data(), "RIFF", 4) != 0) return std::nullopt;
    platform::sound::DecodedAudio audio;
    audio.format = {1, 22050, 16};
    // Two bytes a sample at 22050 Hz: decoded_ms of 1000 gives 44100 bytes, 500 gives 22050.
    audio.pcm.assign(static_cast<size_t>(22050 * 2) * static_cast<size_t>(decoded_ms) / 1000, 0);
    return audio;
}

}  // namespace test_support
