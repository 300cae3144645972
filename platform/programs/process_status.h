// Part of the stand-ins for the program-start service and KERNEL's GetModuleUsage: a process's state and start time, from /proc.
#pragma once

#include <optional>

/// What /proc/PID/stat tells of a process that the usage count needs.
struct ProcessStatus {
    char state = '?';                 ///< One letter: R, S, D, T, Z (zombie), X (dead)...
    long threads = 0;                 ///< Threads of the process, its first (which may have ended) included.
    unsigned long long startTime = 0; ///< Clock ticks after boot at which it started: with the pid, names it for good.
};

/// The status of the process with this /proc entry name (its pid as text), or nothing when it is gone.
std::optional<ProcessStatus> ReadProcessStatus(const char* pidName);

/// Whether the process still runs something: an ended one may linger as a zombie, and its first thread may have ended while the others run on.
bool IsRunning(const ProcessStatus& status);
