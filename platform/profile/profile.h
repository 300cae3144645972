#pragma once
// Stands in for KERNEL's private profile functions GetPrivateProfileString and WritePrivateProfileString.
// ProfileWriteBatch gives back what Windows 3.x gave for nothing: while one program ran an event
// handler, no other ran, so the writes of one save never met another program's.
// The layer is ours rather than QSettings's INI format, which keeps other rules: it reads a backslash
// as an escape (C:\VB\VB.EXE comes back as C:BB.EXE), percent-encodes keys and moves keys outside any
// section into [General]. Files shared with Windows programs must read and change as Windows has them.

#include <QString>

#include <cstddef>

/// Delivers the value of a key (or the default text when the file, section or key is missing), cut to
/// capacity - 1 characters, into buffer and returns the number of characters delivered.
int GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultText,
                            QString& buffer, int capacity, const QString& fileName);

/// Whether the file a name stands for exists, looked for as GetPrivateProfileString looks for it.
bool ProfileFileExists(const QString& fileName);

/// Sets a key's value, creating the file, the section and the key as needed; false when it failed.
/// The value ends at its first NUL character, as the original's C string did.
bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& fileName);

/// Deletes a key, its whole line, as WritePrivateProfileString does for a NULL value; true when the
/// key is gone (a missing one included), false when it failed.
bool WritePrivateProfileString(const QString& section, const QString& key, std::nullptr_t,
                               const QString& fileName);

/// Gives toKey the value fromKey holds, exactly as it stands in the file (its quotes, blanks inside
/// them, every byte, whatever its length), so that a value the program only moves comes back as it
/// was; when fromKey is missing, toKey is deleted. Not one of the original's calls: it moved a value
/// by reading and writing it, which cut it to the reader's buffer. False when it failed.
bool CopyPrivateProfileString(const QString& section, const QString& fromKey, const QString& toKey,
                              const QString& fileName);

/// Makes the writes to a profile file from here to the end of the scope one change of the file: it
/// holds the file's lock, so that the reads and writes in between see no other program's change and
/// the lock is waited for at most once (when it could not be taken, every write to the file inside
/// the scope fails at once); the writes are applied in memory, in order and each by the rules of a
/// single write, the reads in between see them, and the file is replaced once, when the scope ends.
/// Batches of one file nest; the outermost one holds the lock and replaces the file.
class ProfileWriteBatch final {
public:
    /// Takes the lock of the file that WritePrivateProfileString would write for fileName.
    explicit ProfileWriteBatch(const QString& fileName);
    ~ProfileWriteBatch();
    ProfileWriteBatch(const ProfileWriteBatch&) = delete;
    ProfileWriteBatch& operator=(const ProfileWriteBatch&) = delete;

private:
    QString m_path; // the file the batch changes; empty when there is none
};

/// Makes the reads of profile files from here to the end of the scope read each file once: the
/// first read of a file looks it up and reads it, the later ones in the scope take the same bytes,
/// so that the reads together see one state of each file. A write in the scope is seen by the reads
/// after it. Batches nest; the outermost one's end lets the bytes go.
class ProfileReadBatch final {
public:
    ProfileReadBatch();
    ~ProfileReadBatch();
    ProfileReadBatch(const ProfileReadBatch&) = delete;
    ProfileReadBatch& operator=(const ProfileReadBatch&) = delete;
};
