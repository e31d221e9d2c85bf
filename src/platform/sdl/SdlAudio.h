#pragma once
// The audio device, through SDL_mixer. Every play is a one-shot on a channel of its own, so
// clips overlap freely; only when all channels are busy is the one that started longest ago
// stopped to make room. Each channel plays at volume × Clip::kMixHeadroom, and the master
// volume (and mute) is applied on top, so the mix keeps the headroom rule of Clip.
//
// Without an audio device (none present, or SDL cannot open one) the output runs muted: it says
// so once in the log and every call does nothing. Frame thread only.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioOutput.h"

struct Mix_Chunk;

namespace platform {

class SdlAudio : public engine::AudioOutput {
  public:
    static constexpr int kChannels = 32;

    // Starts SDL's audio subsystem and opens the default device.
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void Play(const engine::Clip& clip, float volume) override;
    void SetMuted(bool muted) override;
    // 0..1 (clamped); applies to what is already playing too.
    void SetMasterVolume(float volume);

    bool available() const { return open_; }
    bool muted() const { return muted_; }
    float masterVolume() const { return master_; }
    int channelCount() const { return open_ ? kChannels : 0; }
    int playingCount() const;
    // The channel of the last play (-1 if it was dropped), and how many plays had to stop another.
    int lastChannel() const { return lastChannel_; }
    uint64_t stolenCount() const { return stolen_; }
    size_t cachedChunks() const { return chunks_.size(); }
    // Why there is no device ("" when there is one).
    const std::string& unavailableReason() const { return reason_; }

  private:
    struct Converted {
        Mix_Chunk* chunk = nullptr;
        std::vector<uint8_t> pcm;  // the chunk's samples in the device format; the chunk points here
    };
    Mix_Chunk* ChunkFor(const engine::Clip& clip);
    void ApplyMaster();

    bool open_ = false;
    bool subsystemStarted_ = false;
    bool muted_ = false;
    float master_ = 1.0f;
    int lastChannel_ = -1;
    uint64_t stolen_ = 0;
    uint64_t playSequence_ = 0;
    std::vector<uint64_t> startedAt_;  // by channel: the play sequence number it started with
    std::string reason_;
    // By Clip::contentHash: each distinct sound is converted once, whatever it is called.
    std::unordered_map<uint64_t, Converted> chunks_;
    int deviceFrequency_ = 0;
    uint16_t deviceFormat_ = 0;
    int deviceChannels_ = 0;
};

}  // namespace platform
