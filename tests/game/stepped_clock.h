#pragma once

// The test's side of a game whose clock it steps (lockstep_clock.cpp, preloaded into the game):
// the clock runs with real time while the game starts, then moves only when the test lets the
// game run a number of frames, so that keys sent between steps reach the frame meant for them.

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <new>
#include <string>
#include <thread>

#include "tests/game/lockstep_shared.h"

class SteppedClock {
public:
    // Makes the shared page in the given file; ready() tells whether that worked.
    explicit SteppedClock(const std::string& path) {
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) return;
        if (ftruncate(fd, sizeof(lockstep::Shared)) == 0) {
            void* map = mmap(nullptr, sizeof(lockstep::Shared), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            if (map != MAP_FAILED) shared = new (map) lockstep::Shared{};
        }
        close(fd);
        if (shared != nullptr) shared->nowNs.store(startNs);
    }
    ~SteppedClock() {
        holdStill();
        if (shared != nullptr) munmap(shared, sizeof(lockstep::Shared));
    }
    SteppedClock(const SteppedClock&) = delete;
    SteppedClock& operator=(const SteppedClock&) = delete;

    bool ready() const { return shared != nullptr; }

    // Lets the clock follow real time, on a thread of its own, until holdStill.
    void runFree() {
        if (shared == nullptr || freeRunner.joinable()) return;
        freeRunning = true;
        freeRunner = std::thread([this] {
            auto last = std::chrono::steady_clock::now();
            while (freeRunning) {
                std::this_thread::sleep_for(std::chrono::microseconds(500));
                const auto now = std::chrono::steady_clock::now();
                shared->nowNs.fetch_add(std::chrono::duration_cast<std::chrono::nanoseconds>(now - last).count());
                last = now;
            }
        });
    }
    void holdStill() {
        freeRunning = false;
        if (freeRunner.joinable()) freeRunner.join();
    }

    // With the clock held still: moves it on to each wake of the game's main thread until the
    // main thread has closed `count` more frames and sleeps before the next one. False when the
    // main thread stops sleeping for ten seconds (the game ended or hangs).
    template <class Running>
    bool runFrames(int count, Running running) {
        const uint32_t target = shared->frames.load() + static_cast<uint32_t>(count);
        while (shared->frames.load() < target) {
            if (!waitFor([&] { return shared->mainSleeping.load() == 1; }, running)) return false;
            const uint32_t sleeps = shared->mainSleeps.load();
            const int64_t wake = shared->mainWakeNs.load();
            if (shared->nowNs.load() < wake) shared->nowNs.store(wake);
            if (!waitFor([&] { return shared->mainSleeps.load() != sleeps; }, running)) return false;
        }
        return waitFor([&] { return shared->mainSleeping.load() == 1; }, running);
    }

private:
    template <class Check, class Running>
    static bool waitFor(Check check, Running running) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!check()) {
            if (!running() || std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        return true;
    }

    static constexpr int64_t startNs = 1000000000000;   // 1000 s, far from the millisecond count's wrap
    lockstep::Shared* shared = nullptr;
    std::atomic<bool> freeRunning{false};
    std::thread freeRunner;
};
