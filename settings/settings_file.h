#pragma once

#include <cstdint>

/// Reads VB.INI and QBAR.INI into the application state and rebuilds the project list.
void LoadSettings();

/// Under one lock of QBAR.INI: writes the state, with "Count" as the file holds it now (projects
/// another instance added stay counted), and the configuration dialog's three VB.EXE paths, then runs
/// LoadSettings.
void SaveSettings();

/// Like SaveSettings, but stores "Count" as the state holds it: for the add-project operation, which
/// has just counted on from the file inside its own ProfileWriteBatch of QBAR.INI.
void SaveSettingsKeepingCount();

/// The project count QBAR.INI holds now, held at 100 as LoadSettings holds it.
int16_t StoredProjectCount();
