#pragma once
// Stands in for where KERNEL's profile functions kept their files and how they read them.

#include "platform/profile/profile_rules.h"

#include <QString>

/// The folder in which bare profile names live: <config>/quillbar.
QString ProfileDirectory();

/// Whether a name has no folder in it, so that it lives in ProfileDirectory.
bool IsBareProfileName(const QString& fileName);

/// The file a name stands for when it is read: a Windows path on the Wine prefix's drives, a bare
/// name in ProfileDirectory, any other as given; an existing file whose name differs only in case
/// stands in for a missing exact one. Empty when there is no such place.
QString ProfileReadPath(const QString& fileName);

/// The file a name stands for when it is written (never a Windows path's).
QString ProfileWritePath(const QString& fileName);

/// Reads a profile file: a regular file up to kProfileSizeLimit, never anything that could block.
ProfileFileBytes ReadProfileFile(const QString& path);
