// Stands in for Windows' drive letters and Windows directory, which Wine keeps in a prefix folder.
#pragma once

#include <QString>

/// The Wine prefix the Windows programs run in: $WINEPREFIX, or ~/.wine when that is unset or empty.
QString WinePrefix();

/// The Linux path of the file or folder that a Windows path names in the prefix, through the drive
/// links in its dosdevices folder, each name matched without regard to case; empty when it names nothing.
QString MapWindowsPath(QStringView windowsPath);

/// Where the file a Windows path names is, or would be, in the prefix: the drive's folder through
/// its dosdevices link, then each name matched without regard to case, a name that matches none
/// kept as given (so the file is there exactly when Windows would find it). Empty when the text is
/// no Windows path or the prefix has no such drive.
QString LinuxPathOfWindowsPath(QStringView windowsPath);

/// The Windows path under which the prefix's programs see the file at an absolute Linux path: the
/// drive whose dosdevices link leads to the longest leading part of the path, then the rest of its
/// names as given, joined by backslashes ("/home/you/X.MAK" is "Z:\home\you\X.MAK" when z: leads
/// to "/"). Empty when the path is not absolute, when a name holds a backslash (which Windows reads
/// as a separator: "a\b.MAK" would name b.MAK in a folder a) or when no drive leads to any leading
/// part of it.
QString WindowsPathOfLinuxFile(const QString& linuxPath);

/// The Windows directory as the Windows programs see it (stands in for KERNEL's GetWindowsDirectory).
QString GetWindowsDirectory();
