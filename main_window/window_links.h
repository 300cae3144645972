#pragma once

/// Points the settings code at the windows: the project list at Form1's Filelist, the three
/// VB.EXE paths at Form2's path boxes (each loading its window when needed).
void LinkSettingsToWindows();
