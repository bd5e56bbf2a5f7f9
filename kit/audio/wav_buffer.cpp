/*
 * Plays a WAV effect from one OpenAL buffer holding the whole decoded file, attached to one source
 * per player. open reads the file, parses it with fk_ParseWav and, when a device is ready, uploads
 * the samples and attaches them. Without a device the player still opens and reports its length,
 * but play, stop and seek do nothing, because audible needs a buffer. The looping flag lives in
 * the player and is copied to the source on open and on each setLooping.
 */
#include <AL/al.h>

#include <cstdint>
#include <vector>

#include "kit/audio/audio.h"
#include "kit/audio/audio_device.h"
#include "kit/audio/wav_reader.h"
#include "kit/data_file.h"
#include "kit/message.h"

namespace {

ALenum alFormat(const fk_WavData& wav) {
    if (wav.bitsPerSample == 8) return wav.channels == 1 ? AL_FORMAT_MONO8 : AL_FORMAT_STEREO8;
    return wav.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
}

// Hands the samples to a new AL buffer; 0 when the device refuses them.
ALuint uploadSamples(const fk_WavData& wav) {
    // Clears any earlier error so that the check after alGenBuffers sees only this call's result.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    if (wav.bitsPerSample == 8) {
        // 8-bit samples are single bytes, so they go in unchanged.
        alBufferData(buffer, alFormat(wav), wav.samples, static_cast<ALsizei>(wav.sampleBytes), wav.sampleRate);
    } else {
        // The file's samples are little-endian; OpenAL takes them in the machine's order.
        std::vector<std::int16_t> samples(wav.sampleBytes / 2);
        // sampleBytes holds whole 16-bit frames, so halving it counts every sample. Each sample is
        // rebuilt from its low and high byte (bytes 0x34 0x12 give 0x1234), which gives the right
        // value on either machine byte order.
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const unsigned char* p = wav.samples + 2 * i;
            samples[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
        }
        alBufferData(buffer, alFormat(wav), samples.data(), static_cast<ALsizei>(wav.sampleBytes), wav.sampleRate);
    }
    // A refused upload deletes the new buffer and answers 0, so the player opens but stays silent.
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    return buffer;
}

ALint sourceState(ALuint source) {
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

}   // namespace

struct fk_AudioWavBuffer::Impl {
    bool opened = false;
    double length = 0.0;
    ALuint source = 0;   // made with the first effect a device takes
    ALuint buffer = 0;   // 0 while unopened or when no device took the samples

    bool audible() const { return opened && buffer != 0; }

    // Detaches the buffer from the stopped source before deleting it, since OpenAL will not delete
    // a buffer still attached to a source. The source itself is kept for the next open.
    void close() {
        if (source != 0) {
            alSourceStop(source);
            alSourcei(source, AL_BUFFER, 0);
        }
        if (buffer != 0) alDeleteBuffers(1, &buffer);
        buffer = 0;
        opened = false;
        length = 0.0;
    }

    // Makes the source once and reuses it across opens. Answers false when the device refuses,
    // leaving source at 0.
    bool makeSource() {
        if (source != 0) return true;
        alGetError();
        alGenSources(1, &source);
        if (alGetError() == AL_NO_ERROR) return true;
        source = 0;
        return false;
    }
};

fk_AudioWavBuffer::fk_AudioWavBuffer() : impl_(new Impl) { fk_audio::acquireDevice(); }

fk_AudioWavBuffer::~fk_AudioWavBuffer() {
    impl_->close();
    if (impl_->source != 0) alDeleteSources(1, &impl_->source);
    delete impl_;
    fk_audio::releaseDevice();
}

bool fk_AudioWavBuffer::open(const std::string& path) {
    impl_->close();
    std::vector<unsigned char> bytes;
    fk_WavData wav;
    if (fk_ReadDataFile(path.c_str(), fk_DataFileMaxBytes, bytes) != fk_DataFile::Ready) {
        fk_PrintMessage("fk_AudioWavBuffer: cannot read %s", path.c_str());
        return false;
    }
    if (!fk_ParseWav(bytes.data(), bytes.size(), wav)) {
        fk_PrintMessage("fk_AudioWavBuffer: %s is not a PCM WAV of 8 or 16 bits, 1 or 2 channels", path.c_str());
        return false;
    }

    // With no device or no source, buffer stays 0, so audible is false for this opening.
    if (fk_audio::deviceReady() && impl_->makeSource()) {
        impl_->buffer = uploadSamples(wav);
        if (impl_->buffer != 0) {
            alSourcei(impl_->source, AL_BUFFER, static_cast<ALint>(impl_->buffer));
            alSourcei(impl_->source, AL_LOOPING, looping_ ? AL_TRUE : AL_FALSE);
        }
    }
    impl_->opened = true;
    impl_->length = wav.lengthSeconds();
    return true;
}

void fk_AudioWavBuffer::setLooping(bool loop) {
    looping_ = loop;
    if (impl_->source != 0) alSourcei(impl_->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

bool fk_AudioWavBuffer::play() {
    if (!impl_->audible()) return false;
    // Only a source that is not already playing is started, so a second play does not start it
    // over. The answer is read back from the source rather than assumed.
    if (sourceState(impl_->source) != AL_PLAYING) alSourcePlay(impl_->source);
    return sourceState(impl_->source) == AL_PLAYING;
}

void fk_AudioWavBuffer::stop() {
    // A stopped source starts again from its beginning on the next alSourcePlay.
    if (impl_->audible()) alSourceStop(impl_->source);
}

void fk_AudioWavBuffer::seek(double seconds) {
    if (!impl_->audible()) return;
    // Rewinding leaves the source initial; an offset set on it now applies at the next play.
    alSourceStop(impl_->source);
    alSourceRewind(impl_->source);
    if (seconds > 0.0 && seconds < impl_->length) {   // false for NaN too
        alSourcef(impl_->source, AL_SEC_OFFSET, static_cast<ALfloat>(seconds));
    }
}

bool fk_AudioWavBuffer::isOpen() const { return impl_->opened; }

bool fk_AudioWavBuffer::isPlaying() const { return impl_->audible() && sourceState(impl_->source) == AL_PLAYING; }

double fk_AudioWavBuffer::getLengthSeconds() const { return impl_->length; }

double fk_AudioWavBuffer::getPositionSeconds() const {
    // A stopped source answers 0 rather than its last offset.
    if (!isPlaying()) return 0.0;
    ALfloat at = 0.0f;
    alGetSourcef(impl_->source, AL_SEC_OFFSET, &at);
    return at;
}
