#pragma once

// The one OpenAL device and context that every sound player shares (internal to kit/audio).
// The first player to exist opens the default device and makes its context current; the last
// one to go closes both, so a process that ends with no player left has released its output.
// When no device opens, players still exist, open and decode; they simply make no sound. A
// failed opening is not retried until every player has gone.
namespace fk_audio {

// Each player calls acquire once in its constructor and release once in its destructor.
void acquireDevice();
void releaseDevice();

// True while a context is current, so AL calls reach a device.
bool deviceReady();

}   // namespace fk_audio
