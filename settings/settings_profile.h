#pragma once

#include <QString>

/// The tool's own settings file and its one section.
inline const QString kSettingsFile = QStringLiteral("QBAR.INI");
inline const QString kSettingsSection = QStringLiteral("Settings");
/// Visual Basic's settings file (read, never written) and the section read from it.
inline const QString kVbIniFile = QStringLiteral("VB.INI");
inline const QString kVbIniSection = QStringLiteral("Visual Basic");

/// Where VB.INI is read: the settings folder's, or else Visual Basic's own in the Windows directory.
QString VbIniFile();

/// Reads one profile string the way every value is read: empty default, a buffer of 125 characters.
QString ReadProfileText(const QString& fileName, const QString& section, const QString& key);

/// The key of the n-th explicit VB.EXE path: "Option1".."Option3".
QString OptionKey(int n);

/// Reads a key of the settings file's section "Settings".
QString ReadSetting(const QString& key);

/// Whether the settings file's section "Settings" holds the key (an empty value included).
bool IsSettingStored(const QString& key);

/// Gives a key of the section "Settings" the value another one holds, exactly as the file has it
/// (any length, its quotes and blanks); a missing one is deleted in its place.
void MoveSetting(const QString& fromKey, const QString& toKey);

/// Deletes a key of the section "Settings".
void DeleteSetting(const QString& key);

/// Writes a key of the settings file's section "Settings" so that ReadSetting gives the value back
/// (its first 124 characters); like every write, its result is not examined.
void WriteSetting(const QString& key, const QString& value);
