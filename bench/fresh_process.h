// Work run once in a child process of its own, as a program does it once after launch: every
// page it needs comes fresh from the system and no earlier run has warmed anything but the files
// in the system's cache. The child times the work itself, so forking and exiting are not counted.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace fresh_process {

inline long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// What one run in a child found: its time and the fresh pages it took, or seconds < 0 when the
// work answered false or the child did not report.
struct Run {
    double seconds = -1.0;
    long faults = 0;
};

// Runs work() (which answers whether it did what it should) once in a child process.
template <class Work>
Run runInChild(Work work) {
    Run result;
    int fds[2];
    if (pipe(fds) != 0) return result;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return result;
    }
    if (pid == 0) {
        close(fds[0]);
        Run child;
        const long faults = minorFaults();
        const auto start = std::chrono::steady_clock::now();
        const bool ok = work();
        const auto end = std::chrono::steady_clock::now();
        if (ok) {
            child.seconds = std::chrono::duration<double>(end - start).count();
            child.faults = minorFaults() - faults;
        }
        const ssize_t written = write(fds[1], &child, sizeof child);
        _exit(written == static_cast<ssize_t>(sizeof child) ? 0 : 1);
    }
    close(fds[1]);
    if (read(fds[0], &result, sizeof result) != static_cast<ssize_t>(sizeof result)) result = Run();
    close(fds[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) result = Run();
    return result;
}

}   // namespace fresh_process
