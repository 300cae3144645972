#pragma once
// Stands in for the toolkit's End statement: the program stops at once.

#include <functional>

/// Ends the program: leaves the event loop with status 0 without waiting for anything.
void EndProgram();

/// Test seam: runs instead of ending the program; an empty handler restores the real end.
void SetEndProgramHandler(std::function<void()> handler);
