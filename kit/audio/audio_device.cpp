/*
 * Keeps one process-wide record of how many players exist and of the OpenAL device and context
 * they share. acquireDevice counts a player and tries to open the default device only once per run
 * of players. releaseDevice closes both when the count returns to zero and resets the whole
 * record, so the next acquire tries again. deviceReady tells players whether a context is current.
 */
#include "kit/audio/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>

namespace fk_audio {

namespace {

// Plain values only, so that the order of static destruction cannot matter.
struct SharedDevice {
    int players = 0;
    bool tried = false;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
};

SharedDevice shared;

void openDevice() {
    shared.tried = true;
    shared.device = alcOpenDevice(nullptr);
    if (shared.device == nullptr) return;
    shared.context = alcCreateContext(shared.device, nullptr);
    // On any failure both handles end null while tried stays true, so deviceReady answers false
    // and no retry happens until the count next reaches zero.
    if (shared.context == nullptr || alcMakeContextCurrent(shared.context) == ALC_FALSE) {
        if (shared.context != nullptr) alcDestroyContext(shared.context);
        alcCloseDevice(shared.device);
        shared.context = nullptr;
        shared.device = nullptr;
    }
}

void closeDevice() {
    if (shared.context != nullptr) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(shared.context);
    }
    if (shared.device != nullptr) alcCloseDevice(shared.device);
    shared = SharedDevice();
}

}   // namespace

void acquireDevice() {
    ++shared.players;
    if (!shared.tried) openDevice();
}

void releaseDevice() {
    if (shared.players <= 0) return;
    if (--shared.players == 0) closeDevice();
}

bool deviceReady() { return shared.context != nullptr; }

}   // namespace fk_audio
