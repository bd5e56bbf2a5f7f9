// Preloaded into the game by tests that step its frames: the monotonic clock, and every sleep
// on it, run on a time that the test sets in a shared page (named by QUORVANE_LOCKSTEP), so the
// test decides which frame sees each key. Without that variable every call is passed on.
//
// The main thread's frame limiter reads the clock once each time it wakes from its 1 ms sleep
// while the frame's slot is still ahead, and at least twice more when it goes on to a frame
// (the slot reached, the second checked, the next pass begun): a sleep begun after two or more
// readings closes a frame, which the page counts.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/game/lockstep_shared.h"

namespace {

lockstep::Shared* page() {
    static lockstep::Shared* shared = []() -> lockstep::Shared* {
        const char* path = std::getenv("QUORVANE_LOCKSTEP");
        if (path == nullptr) return nullptr;
        const int fd = open(path, O_RDWR);
        if (fd < 0) return nullptr;
        void* map = mmap(nullptr, sizeof(lockstep::Shared), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        return map == MAP_FAILED ? nullptr : static_cast<lockstep::Shared*>(map);
    }();
    return shared;
}

bool stepped(clockid_t clock) {
    return page() != nullptr && (clock == CLOCK_MONOTONIC || clock == CLOCK_MONOTONIC_RAW);
}

bool onMainThread() { return syscall(SYS_gettid) == getpid(); }

int64_t nanoseconds(const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

void realPause() {
    const timespec tenth{0, 100000};
    syscall(SYS_clock_nanosleep, CLOCK_REALTIME, 0, &tenth, nullptr);
}

// Waits until the stepped clock reaches the given time.
int sleepUntil(int64_t wakeNs) {
    lockstep::Shared* s = page();
    const bool main = onMainThread();
    if (main) {
        if (s->readsSinceSleep.exchange(0) >= 2) s->frames.fetch_add(1);
        s->mainWakeNs.store(wakeNs);
        s->mainSleeps.fetch_add(1);
        s->mainSleeping.store(1);
    }
    while (s->nowNs.load() < wakeNs) realPause();
    if (main) s->mainSleeping.store(0);
    return 0;
}

}   // namespace

extern "C" int clock_gettime(clockid_t clock, timespec* t) {
    if (!stepped(clock)) {
        using Call = int (*)(clockid_t, timespec*);
        static const Call next = reinterpret_cast<Call>(dlsym(RTLD_NEXT, "clock_gettime"));
        return next(clock, t);
    }
    const int64_t now = page()->nowNs.load();
    t->tv_sec = static_cast<time_t>(now / 1000000000);
    t->tv_nsec = static_cast<long>(now % 1000000000);
    if (onMainThread()) page()->readsSinceSleep.fetch_add(1);
    return 0;
}

extern "C" int clock_nanosleep(clockid_t clock, int flags, const timespec* request, timespec* remain) {
    if (!stepped(clock)) {
        using Call = int (*)(clockid_t, int, const timespec*, timespec*);
        static const Call next = reinterpret_cast<Call>(dlsym(RTLD_NEXT, "clock_nanosleep"));
        return next(clock, flags, request, remain);
    }
    // The request and the remainder may be one and the same.
    const int64_t wake = (flags & TIMER_ABSTIME) ? nanoseconds(*request) : page()->nowNs.load() + nanoseconds(*request);
    if (remain != nullptr && !(flags & TIMER_ABSTIME)) *remain = timespec{0, 0};
    return sleepUntil(wake);
}

extern "C" int nanosleep(const timespec* request, timespec* remain) {
    if (page() == nullptr) {
        using Call = int (*)(const timespec*, timespec*);
        static const Call next = reinterpret_cast<Call>(dlsym(RTLD_NEXT, "nanosleep"));
        return next(request, remain);
    }
    const int64_t wake = page()->nowNs.load() + nanoseconds(*request);
    if (remain != nullptr) *remain = timespec{0, 0};
    return sleepUntil(wake);
}

extern "C" int usleep(useconds_t microseconds) {
    if (page() == nullptr) {
        using Call = int (*)(useconds_t);
        static const Call next = reinterpret_cast<Call>(dlsym(RTLD_NEXT, "usleep"));
        return next(microseconds);
    }
    return sleepUntil(page()->nowNs.load() + static_cast<int64_t>(microseconds) * 1000);
}
