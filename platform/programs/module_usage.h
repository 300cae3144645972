// Stands in for KERNEL's GetModuleUsage: how many instances of a started program are running.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <vector>

struct StartedProgram;

/// The number of processes now running the program of an instance Shell started (every one, however started), counting the started process itself whatever it runs now; 0 for an unknown handle.
int16_t GetModuleUsage(int16_t instance);

/// The count GetModuleUsage gives for a started program: the processes running it, and the started process itself (told by its pid and start time) whatever it runs now.
int CountRunningInstances(const StartedProgram& program);

/// A process that CountRunningInstances counts: its pid, and its start time, which tells it from a
/// later process with the same pid.
struct RunningInstance {
    pid_t pid = 0;
    unsigned long long startTime = 0;
};

/// The processes that CountRunningInstances counts, as the same scan finds them.
std::vector<RunningInstance> RunningInstances(const StartedProgram& program);
