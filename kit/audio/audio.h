#pragma once

#include <string>

// Sound players over OpenAL. Opening answers by whether the file reads and decodes, also with
// no audio device; with no device, playing does nothing and never fails. Only a regular file of at
// most fk_DataFileMaxBytes opens (kit/data_file.h): a FIFO or a device fails as a missing file. Calls on an unopened
// player are silent no-ops. Several players sound at once; each at most once at a time.
// All players share one device, opened with the first player and closed after the last.
// Every call belongs to the one thread that builds the players; none of them blocks.

// Ogg Vorbis, decoded while playing: a few short buffers are queued and refilled from the main
// thread's calls (play, setLooping and update feed the queue; `update` does only that), never
// blocking a frame. A stream that is played must be fed at least every half second (more often above
// 96000 frames a second) or it pauses until the next call, and then goes on where it was.
class fk_AudioStream {
public:
    fk_AudioStream();
    ~fk_AudioStream();
    fk_AudioStream(const fk_AudioStream&) = delete;
    fk_AudioStream& operator=(const fk_AudioStream&) = delete;

    // True when the file is Ogg Vorbis with 1 or 2 channels, a positive rate and at least one
    // decodable sample. Opening again first closes what was open; a failure leaves it unopened.
    bool open(const std::string& path);
    // At its end a looping stream goes on from its start. Kept across open.
    void setLooping(bool loop);
    bool getLooping() const { return looping_; }
    bool play();   // starts if not sounding; answers true while sounding
    void stop();   // falls silent; the next play starts from the beginning
    // Stops, and the next play starts at `seconds` from the start; a position outside the
    // stream (negative, NaN, at or past its end) counts as the start. A position past the start
    // is reached by decoding up to it (libvorbisfile's own seeking is not safe on damaged files),
    // so it costs the decoding of that much sound.
    void seek(double seconds);
    void update();   // refills the queue of a playing stream; cheap when there is nothing to do
    bool isOpen() const;
    bool isPlaying() const;
    double getLengthSeconds() const;

private:
    struct Impl;
    Impl* impl_;
    bool looping_ = false;
};

// WAV (PCM 8 or 16 bits, mono or stereo, plain or WAVE_FORMAT_EXTENSIBLE), decoded whole at
// open; see kit/audio/wav_reader.h for what is accepted.
class fk_AudioWavBuffer {
public:
    fk_AudioWavBuffer();
    ~fk_AudioWavBuffer();
    fk_AudioWavBuffer(const fk_AudioWavBuffer&) = delete;
    fk_AudioWavBuffer& operator=(const fk_AudioWavBuffer&) = delete;

    // True when the file reads and decodes. Opening again first closes what was open; a
    // failure leaves the player unopened.
    bool open(const std::string& path);
    void setLooping(bool loop);   // kept across open
    bool getLooping() const { return looping_; }
    // Starts if not sounding, from the start or the position of the last seek; one call sounds
    // the whole effect with no further calls. Answers true while sounding.
    bool play();
    void stop();   // falls silent; the next play starts from the beginning
    // Stops, and the next play starts at `seconds` from the start; a position outside the
    // effect (negative, NaN, at or past its end) counts as the start.
    void seek(double seconds);
    bool isOpen() const;
    bool isPlaying() const;
    double getLengthSeconds() const;
    // Seconds into the effect while it sounds; 0 otherwise.
    double getPositionSeconds() const;

private:
    struct Impl;
    Impl* impl_;
    bool looping_ = false;
};
