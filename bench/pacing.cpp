// Pacing tool: runs the real frame limiter (60 frames a second, skipping allowed) on the platform
// timer, the loop doing nothing but pace, and reports
//   - frames drawn per second and frames skipped (a skipped frame is computed but not drawn:
//     the loop was more than a frame behind),
//   - how late each drawn frame is released after its slot, measured with the nanosecond
//     monotonic clock under the millisecond count, and the share released within 1 and 2 ms,
//     both of the drawn frames and of every frame (a skipped frame counts as one missed),
//   - the CPU the pacing thread itself uses while it waits,
// optionally with the machine kept busy by spinning threads of its own for the run.
//
// A release is due at the first millisecond reading after its slot: the instant the count
// passes the slot. Lateness is the time from that instant to the return of tick.
//
//   pacing [seconds] [--wrap] [--busy[=N]] [--json]
// --wrap    starts the millisecond count 3 s before its 32-bit wrap, so the run crosses it.
// --busy    keeps N threads (default: one per processor) spinning for as long as the run lasts;
//           they stop when it ends, and in any case a second after its planned end.
// --json    prints the figures as one JSON object instead of text.

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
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

// CPU time of the calling thread only, so that the busy threads do not count.
double threadCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Threads that spin until told to stop or until their deadline, whichever comes first.
class BusyLoad {
public:
    BusyLoad(int threads, int64_t deadline) {
        for (int i = 0; i < threads; ++i)
            workers_.emplace_back([this, deadline] {
                volatile uint64_t sink = 0;
                while (!stop_.load(std::memory_order_relaxed)) {
                    for (int k = 0; k < 100000; ++k) sink = sink + k;
                    if (monotonicNanoseconds() > deadline) break;
                }
            });
    }
    ~BusyLoad() {
        stop_.store(true);
        for (std::thread& t : workers_) t.join();
    }
    int size() const { return static_cast<int>(workers_.size()); }

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> workers_;
};

struct Options {
    double seconds = 10.0;
    bool crossWrap = false;
    int busyThreads = 0;
    bool json = false;
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--wrap") == 0) {
            o.crossWrap = true;
        } else if (std::strcmp(a, "--json") == 0) {
            o.json = true;
        } else if (std::strcmp(a, "--busy") == 0) {
            o.busyThreads = std::max(1u, std::thread::hardware_concurrency());
        } else if (std::strncmp(a, "--busy=", 7) == 0) {
            char* end = nullptr;
            const long n = std::strtol(a + 7, &end, 10);
            if (end == a + 7 || *end != '\0' || n < 1 || n > 256) return false;
            o.busyThreads = static_cast<int>(n);
        } else {
            char* end = nullptr;
            o.seconds = std::strtod(a, &end);
            if (end == a || *end != '\0') return false;
        }
    }
    return o.seconds > 0.0 && o.seconds <= 3600.0;
}

}   // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: pacing [seconds, up to 3600] [--wrap] [--busy[=N, 1..256]] [--json]\n");
        return 2;
    }

    uint32_t offset = 0;
    if (options.crossWrap) {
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

    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) < 1) load[0] = -1;

    const int64_t runLength = static_cast<int64_t>(options.seconds * 1e9);
    BusyLoad busy(options.busyThreads, monotonicNanoseconds() + runLength + 1000000000);

    std::vector<int64_t> lateness;   // ns, one per drawn frame after the first
    lateness.reserve(static_cast<size_t>(options.seconds * 70));
    long frames = 0, skipped = 0;
    bool secondDrawn = false;

    FrameLimiter limiter(60, true);
    limiter.tick();
    ++frames;
    const int64_t runStart = monotonicNanoseconds();
    const double cpuStart = threadCpuSeconds();
    int64_t releasedAt = runStart;
    int64_t secondFrameAt = runStart;
    while (releasedAt - runStart < runLength) {
        const uint32_t due = limiter.slot(limiter.getFrameCount() + 1);
        limiter.tick();
        releasedAt = monotonicNanoseconds();
        if (++frames == 2) {
            secondFrameAt = releasedAt;
            secondDrawn = limiter.isDrawFrame();
        }
        if (!limiter.isDrawFrame()) {
            ++skipped;
            continue;
        }
        lateness.push_back(releasedAt - instantOfReading(due + 1, releasedAt, offset));
    }
    const double cpu = threadCpuSeconds() - cpuStart;
    const double wall = (releasedAt - runStart) / 1e9;
    // Rates from the second frame on: the first gap of a run is two periods.
    const double paced = (releasedAt - secondFrameAt) / 1e9;
    const long after = frames - 1;   // frames after the first: the ones with a slot
    const long drawn = after - skipped;

    std::vector<int64_t> sorted = lateness;
    std::sort(sorted.begin(), sorted.end());
    const auto within = [&](int64_t limit) {
        return static_cast<long>(std::count_if(sorted.begin(), sorted.end(), [&](int64_t l) { return l <= limit; }));
    };
    const auto shareOf = [](long part, long whole) { return whole > 0 ? 100.0 * part / whole : 0.0; };
    const auto percentile = [&](double p) {
        return sorted.empty() ? 0.0 : sorted[static_cast<size_t>(p * (sorted.size() - 1))] / 1e3;
    };
    const double drawnPerSecond = paced > 0 ? (drawn - (secondDrawn ? 1 : 0)) / paced : 0.0;
    const double ticksPerSecond = paced > 0 ? (after - 1) / paced : 0.0;
    const double median = percentile(0.5), p99 = percentile(0.99);
    const double worst = sorted.empty() ? 0.0 : sorted.back() / 1e3;
    const double earliest = sorted.empty() ? 0.0 : sorted.front() / 1e3;
    const long within1 = within(1000000), within2 = within(2000000);

    if (options.json) {
        std::printf(
            "{\"seconds\": %.3f, \"wrap\": %s, \"busy_threads\": %d, \"load_average\": %.2f, "
            "\"frames\": %ld, \"drawn\": %ld, \"skipped\": %ld, "
            "\"drawn_per_second\": %.3f, \"frames_per_second\": %.3f, "
            "\"lateness_us\": {\"median\": %.1f, \"p99\": %.1f, \"worst\": %.1f, \"earliest\": %.1f}, "
            "\"within_1ms_of_drawn\": %.3f, \"within_2ms_of_drawn\": %.3f, "
            "\"within_1ms_of_all\": %.3f, \"within_2ms_of_all\": %.3f, "
            "\"cpu_percent\": %.2f}\n",
            wall, options.crossWrap ? "true" : "false", busy.size(), load[0], after, drawn, skipped, drawnPerSecond,
            ticksPerSecond, median, p99, worst, earliest, shareOf(within1, drawn), shareOf(within2, drawn),
            shareOf(within1, after), shareOf(within2, after), 100.0 * cpu / wall);
        return 0;
    }
    std::printf("run            %.3f s%s, %d busy threads, load average %.2f at start\n", wall,
                options.crossWrap ? ", across the wrap of the count" : "", busy.size(), load[0]);
    std::printf("frames         %ld after the first: %ld drawn, %ld skipped\n", after, drawn, skipped);
    std::printf("drawn/s        %.3f (all frames %.3f/s)\n", drawnPerSecond, ticksPerSecond);
    std::printf("lateness us    median %.1f, 99th %.1f, worst %.1f, earliest %.1f (drawn frames)\n", median, p99, worst,
                earliest);
    std::printf("within 1 ms    %.2f %% of drawn, %.2f %% of all frames\n", shareOf(within1, drawn),
                shareOf(within1, after));
    std::printf("within 2 ms    %.2f %% of drawn, %.2f %% of all frames\n", shareOf(within2, drawn),
                shareOf(within2, after));
    std::printf("cpu            %.2f %% of a core (%.3f s, the pacing thread)\n", 100.0 * cpu / wall, cpu);
    return 0;
}
