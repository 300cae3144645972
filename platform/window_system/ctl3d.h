#pragma once
// Stands in for the 3D controls library: programs register with it and their windows get a 3D look.

#include "platform/scoped_override.h"
#include "platform/window_system/window_manager.h"

#include <cstdint>
#include <functional>

/// Registers a program instance with the library.
bool Ctl3dRegister(uint16_t instance);
/// Gives every window of a registered instance the 3D look from now on.
bool Ctl3dAutoSubclass(uint16_t instance);
/// Gives one window (a dialog) and its controls the 3D look.
bool Ctl3dSubclassDlgEx(HWND window, uint32_t flags);
/// Ends an instance's registration.
bool Ctl3dUnregister(uint16_t instance);

using Ctl3dObserver = std::function<void(const char* call, unsigned argument)>;
/// Test seam: the observer is told of every library call, with the call's name and its first
/// argument, while the override lives.
ScopedOverride<Ctl3dObserver> OverrideCtl3dObserver(Ctl3dObserver observer);
