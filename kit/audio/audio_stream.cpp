#include <AL/al.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "kit/audio/audio.h"
#include "kit/audio/audio_device.h"
#include "kit/data_file.h"
#include "kit/message.h"

namespace {

constexpr int queueLength = 4;            // AL buffers cycling through the source
constexpr long buffersPerSecond = 8;      // so the queue holds half a second of sound
constexpr long longestBuffer = 12000;     // frames; bounds memory whatever rate the file claims
constexpr int bytesPerSample = 2;         // decoded as signed 16 bits
constexpr int holesBeforeGivingUp = 64;   // recoverable gaps tolerated in one refill

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr int machineBigEndian = 1;
#else
constexpr int machineBigEndian = 0;
#endif

}   // namespace

struct fk_AudioStream::Impl {
    bool opened = false;
    OggVorbis_File file{};
    int channels = 0;
    long rate = 0;
    double length = 0.0;
    std::vector<char> chunk;   // one buffer's worth of decoded samples

    ALuint source = 0;   // made at the first open with a device
    ALuint buffers[queueLength] = {};
    bool playing = false;        // started and not yet stopped or run out
    bool decodedToEnd = false;   // a stream that does not loop has been decoded to its end
    bool atStart = true;         // the decoder stands at the start of the stream

    bool audible() const { return opened && source != 0; }

    // Back to the first sample by the raw byte position: libvorbisfile's sample and time seeks
    // search the file, and on some damaged files leave the decoder in a state that its next read
    // overruns; a raw seek to the start does not search.
    bool seekToStart() { return ov_raw_seek(&file, 0) == 0; }

    void rewindDecoder() {
        if (!atStart) seekToStart();
        atStart = true;
        decodedToEnd = false;
    }

    // Decodes up to `bytes` bytes of samples into `into`, as libvorbisfile answers: the bytes
    // decoded, OV_HOLE for a gap in the stream, 0 at its end or below 0 for a fault.
    long readSamples(char* into, long long bytes) {
        int link = 0;
        const long got = ov_read(&file, into, static_cast<int>(bytes), machineBigEndian, bytesPerSample, 1, &link);
        if (got > 0) atStart = false;
        return got;
    }

    // From the start, decodes and drops the samples before the frame; false when the stream
    // ends or breaks first.
    bool skipToFrame(long long frame) {
        rewindDecoder();
        const long long frameBytes = static_cast<long long>(channels) * bytesPerSample;
        int holes = 0;
        while (frame > 0) {
            const long got =
                readSamples(chunk.data(), std::min(frame * frameBytes, static_cast<long long>(chunk.size())));
            if (got > 0) {
                frame -= got / frameBytes;
            } else if (got != OV_HOLE || ++holes >= holesBeforeGivingUp) {
                return false;
            }
        }
        return true;
    }

    // Fills `chunk` with up to one buffer of samples; a looping stream wraps to its start.
    // Answers the bytes decoded. A stream that yields nothing right after wrapping stops there,
    // so a stream without samples cannot spin.
    std::size_t decodeChunk(bool looping) {
        std::size_t filled = 0;
        int holes = 0;
        bool wrappedEmpty = false;
        while (filled < chunk.size() && !decodedToEnd) {
            const long got = readSamples(chunk.data() + filled, static_cast<long long>(chunk.size() - filled));
            if (got > 0) {
                filled += static_cast<std::size_t>(got);
                wrappedEmpty = false;
            } else if (got == OV_HOLE && ++holes < holesBeforeGivingUp) {
                continue;
            } else if (got == 0 && looping && !wrappedEmpty && seekToStart()) {
                atStart = true;
                wrappedEmpty = true;
            } else {
                decodedToEnd = true;   // the end, or a fault in the stream that ends it
            }
        }
        return filled;
    }

    // Decodes into one AL buffer and queues it; false when nothing was left to queue.
    bool queueBuffer(ALuint buffer, bool looping) {
        const std::size_t bytes = decodeChunk(looping);
        if (bytes == 0) return false;
        alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, chunk.data(),
                     static_cast<ALsizei>(bytes), static_cast<ALsizei>(rate));
        alSourceQueueBuffers(source, 1, &buffer);
        return true;
    }

    void silence() {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);   // unqueues everything from a stopped source
        playing = false;
    }

    void feed(bool looping) {
        if (!playing || !audible()) return;
        ALint processed = 0;
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
        for (ALint i = 0; i < processed; ++i) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(source, 1, &buffer);
            queueBuffer(buffer, looping);
        }
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) return;
        ALint queued = 0;
        alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
        if (queued > 0) {
            alSourcePlay(source);   // ran dry between calls: go on where it was
        } else {
            silence();   // played to its end: the next play starts again
            rewindDecoder();
        }
    }

    void close() {
        if (source != 0) silence();
        if (opened) ov_clear(&file);
        opened = false;
        length = 0.0;
        atStart = true;
        decodedToEnd = false;
    }
};

namespace {

// Every link of a chained file must decode to the same layout, or the queue would mix them.
bool saneLayout(OggVorbis_File& file, int& channels, long& rate) {
    const vorbis_info* first = ov_info(&file, 0);
    if (first == nullptr || (first->channels != 1 && first->channels != 2) || first->rate <= 0 ||
        first->rate > 0x7FFFFFFF)
        return false;
    const long links = ov_streams(&file);
    for (long link = 1; link < links; ++link) {
        const vorbis_info* info = ov_info(&file, static_cast<int>(link));
        if (info == nullptr || info->channels != first->channels || info->rate != first->rate) return false;
    }
    channels = first->channels;
    rate = first->rate;
    return true;
}

}   // namespace

fk_AudioStream::fk_AudioStream() : impl_(new Impl) { fk_audio::acquireDevice(); }

fk_AudioStream::~fk_AudioStream() {
    impl_->close();
    if (impl_->source != 0) {
        alDeleteSources(1, &impl_->source);
        alDeleteBuffers(queueLength, impl_->buffers);
    }
    delete impl_;
    fk_audio::releaseDevice();
}

bool fk_AudioStream::open(const std::string& path) {
    Impl& s = *impl_;
    s.close();
    std::FILE* data = nullptr;
    struct stat status {};
    if (fk_OpenDataFile(path.c_str(), fk_DataFileMaxBytes, data, status) != fk_DataFile::Ready) {
        fk_PrintMessage("fk_AudioStream: cannot read %s", path.c_str());
        return false;
    }
    if (ov_open(data, &s.file, nullptr, 0) != 0) {   // a refused file stays ours to close
        std::fclose(data);
        fk_PrintMessage("fk_AudioStream: %s is not a readable Ogg Vorbis file", path.c_str());
        return false;
    }
    s.opened = true;
    const double total = ov_time_total(&s.file, -1);
    if (!saneLayout(s.file, s.channels, s.rate) || !(total > 0.0)) {
        fk_PrintMessage("fk_AudioStream: %s is not 1 or 2 channels at one rate throughout", path.c_str());
        s.close();
        return false;
    }
    s.length = total;
    const long frames = s.rate / buffersPerSecond + 1;
    s.chunk.assign(static_cast<std::size_t>(frames < longestBuffer ? frames : longestBuffer) *
                       static_cast<std::size_t>(s.channels * bytesPerSample),
                   0);
    // A file whose headers read but whose first samples do not decode is no stream.
    s.atStart = false;
    const bool decodes = s.decodeChunk(false) > 0;
    s.rewindDecoder();
    if (!decodes) {
        fk_PrintMessage("fk_AudioStream: %s holds no sound that decodes", path.c_str());
        s.close();
        return false;
    }

    if (s.source == 0 && fk_audio::deviceReady()) {
        alGetError();
        alGenSources(1, &s.source);
        if (alGetError() == AL_NO_ERROR) {
            alGenBuffers(queueLength, s.buffers);
            if (alGetError() != AL_NO_ERROR) {
                alDeleteSources(1, &s.source);
                s.source = 0;
            }
        } else {
            s.source = 0;
        }
    }
    return true;
}

void fk_AudioStream::setLooping(bool loop) {
    looping_ = loop;
    update();
}

bool fk_AudioStream::play() {
    Impl& s = *impl_;
    s.feed(looping_);
    if (!s.audible()) return false;
    if (s.playing) return true;
    int queued = 0;
    for (ALuint buffer : s.buffers) {
        if (!s.queueBuffer(buffer, looping_)) break;
        ++queued;
    }
    if (queued == 0) {
        s.rewindDecoder();
        return false;
    }
    alSourcePlay(s.source);
    s.playing = true;
    return true;
}

void fk_AudioStream::stop() {
    Impl& s = *impl_;
    if (!s.opened) return;
    if (s.source != 0) s.silence();
    s.rewindDecoder();
}

void fk_AudioStream::seek(double seconds) {
    Impl& s = *impl_;
    if (!s.opened) return;
    stop();
    if (!(seconds > 0.0 && seconds < s.length)) return;
    // A stream that breaks before the position starts again from its start.
    if (!s.skipToFrame(static_cast<long long>(seconds * static_cast<double>(s.rate)))) s.rewindDecoder();
}

void fk_AudioStream::update() { impl_->feed(looping_); }

bool fk_AudioStream::isOpen() const { return impl_->opened; }

bool fk_AudioStream::isPlaying() const { return impl_->audible() && impl_->playing; }

double fk_AudioStream::getLengthSeconds() const { return impl_->length; }
