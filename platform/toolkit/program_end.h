#pragma once
// Stands in for the toolkit's End statement: the program stops at once.

#include "platform/scoped_override.h"

#include <functional>

/// Ends the program: leaves the event loop with status 0 without waiting for anything.
void EndProgram();

using EndProgramHandler = std::function<void()>;
/// Test seam: the handler runs instead of ending the program while the override lives.
ScopedOverride<EndProgramHandler> OverrideEndProgramHandler(EndProgramHandler handler);
