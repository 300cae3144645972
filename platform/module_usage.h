// Stands in for KERNEL's GetModuleUsage: how many instances of a started program are running.
#pragma once

#include <cstdint>

/// The number of processes now running the program of an instance Shell started (every one, however started), counting the started process itself whatever it runs now; 0 for an unknown handle.
int16_t GetModuleUsage(int16_t instance);
