#pragma once

#include <string>
#include <vector>

// Sound players over OpenAL. Opening answers by whether the file reads and decodes, also with
// no audio device; with no device, playing does nothing and never fails. Calls on an unopened
// player are silent no-ops. Several players sound at once; each at most once at a time.

// Ogg Vorbis, decoded while playing (fed from the main thread's calls, never blocking a frame).
class fk_AudioStream {
public:
    fk_AudioStream();
    ~fk_AudioStream();
    fk_AudioStream(const fk_AudioStream&) = delete;
    fk_AudioStream& operator=(const fk_AudioStream&) = delete;

    bool open(const std::string& path);
    void setLooping(bool loop);
    bool getLooping() const { return looping_; }
    bool play();   // starts if not sounding; answers true while sounding
    void stop();
    void seek(double seconds);   // stops and goes back to the start
    bool isOpen() const;
    double getLengthSeconds() const;

private:
    struct Impl;
    Impl* impl_;
    bool looping_ = false;
};

// WAV (PCM 8 or 16 bits, mono or stereo), decoded whole at open.
class fk_AudioWavBuffer {
public:
    fk_AudioWavBuffer();
    ~fk_AudioWavBuffer();
    fk_AudioWavBuffer(const fk_AudioWavBuffer&) = delete;
    fk_AudioWavBuffer& operator=(const fk_AudioWavBuffer&) = delete;

    bool open(const std::string& path);
    void setLooping(bool loop);
    bool play();   // starts if not sounding; one call sounds the whole effect
    void stop();
    void seek(double seconds);   // stops and goes back to the start
    bool isOpen() const;
    double getLengthSeconds() const;

private:
    struct Impl;
    Impl* impl_;
};
