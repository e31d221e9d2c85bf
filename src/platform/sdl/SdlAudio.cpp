/*
 * Plays short sound clips through SDL_mixer and carries on silently when no audio device opens.
 * The constructor settles the device's real format; Play then takes a clip through ChunkFor, which
 * converts it to that format on first use and keeps the result by content hash for later plays.
 * Each play gets a free channel or takes over the one that started longest ago. Mute and master
 * volume meet in ApplyMaster, apart from the volume of the single sound.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace platform {
using engine::Clip;
using engine::Log;
namespace {

// Small enough for a tight response to a trigger, large enough not to underrun on a busy frame.
constexpr int kDeviceChunk = 1024;

}  // namespace

SdlAudio::SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason_ = std::string("no audio device: ") + SDL_GetError();
    } else {
        subsystemStarted_ = true;
        if (Mix_OpenAudioDevice(Clip::kSampleRate, AUDIO_S16SYS, 2, kDeviceChunk, nullptr,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
            reason_ = std::string("no audio device: ") + Mix_GetError();
        } else {
            open_ = true;
        }
    }
    if (!open_) {
        Log::Warning(reason_ + "; the game runs muted", {"notice.noSound"});
        if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
        return;
    }
    // The open call lets the device choose another rate or channel count, so the actual values are
    // read back; ChunkFor converts to these, not to the ones asked for.
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    deviceFrequency_ = frequency;
    deviceFormat_ = format;
    deviceChannels_ = channels;
    Mix_AllocateChannels(kChannels);
    startedAt_.assign(kChannels, 0);
    ApplyMaster();
}

SdlAudio::~SdlAudio() {
    if (open_) {
        // Playback stops first because the mixer reads straight from the PCM buffers that are
        // released next.
        Mix_HaltChannel(-1);
        for (auto& [hash, converted] : chunks_)
            if (converted.chunk) Mix_FreeChunk(converted.chunk);
        chunks_.clear();
        Mix_CloseAudio();
    }
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::ChunkFor(const Clip& clip) {
    if (auto it = chunks_.find(clip.contentHash); it != chunks_.end()) return it->second.chunk;
    // A clip that cannot be converted is remembered as such, so it is reported once.
    Converted& converted = chunks_[clip.contentHash];
    // An empty clip leaves its entry without a chunk and gives no warning.
    if (clip.samples.empty()) return nullptr;
    auto fail = [&](const char* what, const char* why) -> Mix_Chunk* {
        Log::Warning("sound \"" + clip.name + "\" " + what + ": " + why,
                     {"notice.soundBroken", {{"sound", clip.name}}});
        converted.pcm.clear();
        return nullptr;
    };
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, Clip::kSampleRate, deviceFormat_,
                          static_cast<Uint8>(deviceChannels_), deviceFrequency_) < 0)
        return fail("cannot be converted for the audio device", SDL_GetError());
    const size_t inBytes = clip.samples.size() * sizeof(float);
    // SDL converts in place, so the buffer must hold the largest intermediate stage, len_mult
    // times the input, not just the input.
    converted.pcm.resize(inBytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(converted.pcm.data(), clip.samples.data(), inBytes);
    if (cvt.needed) {
        cvt.buf = converted.pcm.data();
        cvt.len = static_cast<int>(inBytes);
        if (SDL_ConvertAudio(&cvt) != 0)
            return fail("cannot be converted for the audio device", SDL_GetError());
        // Cuts the working room off, so that only converted bytes are played.
        converted.pcm.resize(static_cast<size_t>(cvt.len_cvt));
    }
    // QuickLoad_RAW leaves the buffer ours (the chunk is not "allocated"), so Mix_FreeChunk frees
    // only the chunk. The vector's storage never moves after this: map nodes are stable and the
    // vector is not touched again.
    converted.chunk = Mix_QuickLoad_RAW(converted.pcm.data(), static_cast<Uint32>(converted.pcm.size()));
    if (converted.chunk == nullptr) return fail("cannot be loaded", Mix_GetError());
    return converted.chunk;
}

void SdlAudio::Play(const Clip& clip, float volume) {
    lastChannel_ = -1;
    if (!open_ || muted_) return;
    // A NaN or infinite volume becomes 0; the sound still occupies a channel.
    volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (chunk == nullptr) return;

    int channel = -1;
    for (int c = 0; c < kChannels && channel < 0; ++c)
        if (!Mix_Playing(c)) channel = c;
    // With every channel busy, the lowest start number marks the oldest sound: with starts 7, 5
    // and 9, the one numbered 5 is cut off.
    if (channel < 0) {
        channel =
            static_cast<int>(std::min_element(startedAt_.begin(), startedAt_.end()) - startedAt_.begin());
        Mix_HaltChannel(channel);
        ++stolen_;
    }
    Mix_Volume(channel, static_cast<int>(std::lround(volume * Clip::kMixHeadroom * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(channel, chunk, 0) < 0) return;
    startedAt_[static_cast<size_t>(channel)] = ++playSequence_;
    lastChannel_ = channel;
}

// Sounds already playing run on at zero volume and can be heard again if unmuted before they end;
// Play starts no new ones meanwhile.
void SdlAudio::SetMuted(bool muted) {
    muted_ = muted;
    ApplyMaster();
}

void SdlAudio::SetMasterVolume(float volume) {
    // A non-finite value keeps the previous volume, whereas Play turns it into silence.
    master_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : master_;
    ApplyMaster();
}

void SdlAudio::ApplyMaster() {
    if (!open_) return;
    // MIX_MAX_VOLUME is 128, so a master of 0.5 gives 64. Muting leaves master_ untouched, ready
    // for unmuting.
    Mix_MasterVolume(muted_ ? 0 : static_cast<int>(std::lround(master_ * MIX_MAX_VOLUME)));
}

int SdlAudio::playingCount() const {
    return open_ ? Mix_Playing(-1) : 0;
}

}  // namespace platform
