#pragma once
// Stands in for KERNEL's private profile functions GetPrivateProfileString and WritePrivateProfileString.

#include <QString>

/// Delivers the value of a key (or the default text when the file, section or key is missing), cut to
/// capacity - 1 characters, into buffer and returns the number of characters delivered.
int GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultText,
                            QString& buffer, int capacity, const QString& fileName);

/// Whether the file a name stands for exists, looked for as GetPrivateProfileString looks for it.
bool ProfileFileExists(const QString& fileName);

/// Sets a key's value, creating the file, the section and the key as needed; false when it failed.
bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& fileName);
