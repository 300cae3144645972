#pragma once

/// Reads VB.INI and QBAR.INI into the application state and rebuilds the project list.
void LoadSettings();

/// Writes the state and the configuration dialog's three VB.EXE paths to QBAR.INI, then runs LoadSettings.
void SaveSettings();
