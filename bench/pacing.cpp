// Pacing tool: runs the real frame limiter (60 frames a second, skipping allowed) on the platform
// timer and reports how late each frame is released after its slot, measured with the
// nanosecond monotonic clock under the millisecond count, the frames per second over the run,
// and the CPU the loop itself uses while it waits.
//
// A release is due at the first millisecond reading after its slot: the instant the count
// passes the slot. Lateness is the time from that instant to the return of tick.
//
//   pacing [seconds] [--wrap]
// --wrap starts the millisecond count 3 s before its 32-bit wrap, so the run crosses it.

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/frame_limiter.h"
#include "platform/timer.h"

namespace {

int64_t monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The millisecond count the platform timer gives at a monotonic instant.
uint32_t countAt(int64_t nanoseconds, uint32_t offset) {
    return static_cast<uint32_t>(static_cast<uint64_t>(nanoseconds / 1000000) + offset);
}

// The monotonic instant at which the count first reads `reading`, found from a nearby instant.
int64_t instantOfReading(uint32_t reading, int64_t near, uint32_t offset) {
    const int64_t msStart = near / 1000000 * 1000000;
    const int32_t msBack = static_cast<int32_t>(countAt(near, offset) - reading);
    return msStart - static_cast<int64_t>(msBack) * 1000000;
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 10.0;
    bool crossWrap = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--wrap") == 0)
            crossWrap = true;
        else
            seconds = std::atof(argv[i]);
    }
    if (!(seconds > 0.0 && seconds <= 3600.0)) {
        std::fprintf(stderr, "usage: pacing [seconds, up to 3600] [--wrap]\n");
        return 2;
    }

    uint32_t offset = 0;
    if (crossWrap) {
        offset = static_cast<uint32_t>(0u - 3000u - countAt(monotonicNanoseconds(), 0));
        platformSetTimeOffset(offset);
    }
    // The tool's arithmetic must read the same count as the limiter.
    const int64_t checkAt = monotonicNanoseconds();
    const uint32_t platformReading = timeGetTime();
    if (static_cast<uint32_t>(platformReading - countAt(checkAt, offset)) > 1) {
        std::fprintf(stderr, "pacing: the platform count is not the monotonic clock in ms\n");
        return 1;
    }

    std::vector<int64_t> lateness;   // ns, one per drawn frame after the first
    lateness.reserve(static_cast<size_t>(seconds * 70));
    long frames = 0, skipped = 0;

    FrameLimiter limiter(60, true);
    limiter.tick();
    ++frames;
    const int64_t runStart = monotonicNanoseconds();
    const double cpuStart = cpuSeconds();
    const int64_t runLength = static_cast<int64_t>(seconds * 1e9);
    int64_t releasedAt = runStart;
    int64_t secondFrameAt = runStart;
    while (releasedAt - runStart < runLength) {
        const uint32_t due = limiter.slot(limiter.getFrameCount() + 1);
        limiter.tick();
        releasedAt = monotonicNanoseconds();
        if (++frames == 2) secondFrameAt = releasedAt;
        if (!limiter.isDrawFrame()) {
            ++skipped;
            continue;
        }
        lateness.push_back(releasedAt - instantOfReading(due + 1, releasedAt, offset));
    }
    const double cpu = cpuSeconds() - cpuStart;
    const double wall = (releasedAt - runStart) / 1e9;
    // Frames per second from the second frame on: the first gap of a run is two periods.
    const double paced = (releasedAt - secondFrameAt) / 1e9;

    std::vector<int64_t> sorted = lateness;
    std::sort(sorted.begin(), sorted.end());
    const auto share = [&](int64_t limit) {
        const long within = std::count_if(sorted.begin(), sorted.end(),
                                          [&](int64_t l) { return l <= limit; });
        return sorted.empty() ? 0.0 : 100.0 * within / sorted.size();
    };
    const auto percentile = [&](double p) {
        return sorted.empty() ? 0.0 : sorted[static_cast<size_t>(p * (sorted.size() - 1))] / 1e3;
    };

    std::printf("run            %.3f s%s\n", wall,
                crossWrap ? ", across the wrap of the count" : "");
    std::printf("frames         %ld after the first (%ld skipped)\n", frames - 1, skipped);
    std::printf("frames/s       %.3f\n", (frames - 2) / paced);
    std::printf("lateness us    median %.1f, 99th %.1f, worst %.1f, earliest %.1f\n",
                percentile(0.5), percentile(0.99), sorted.empty() ? 0.0 : sorted.back() / 1e3,
                sorted.empty() ? 0.0 : sorted.front() / 1e3);
    std::printf("within 1 ms    %.2f %%\n", share(1000000));
    std::printf("within 2 ms    %.2f %%\n", share(2000000));
    std::printf("cpu            %.2f %% of a core (%.3f s)\n", 100.0 * cpu / wall, cpu);
    return 0;
}
