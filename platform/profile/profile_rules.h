#pragma once
// Stands in for the inner working of KERNEL's private profile functions: what a read delivers and
// what a write does to a file's bytes (the layout the rules work on is profile_text's).

#include <QByteArray>
#include <QString>
#include <QStringView>

/// The largest profile file read or written.
inline constexpr qint64 kProfileSizeLimit = 16 * 1024 * 1024;

/// A profile file's bytes as read, and whether they could be.
struct ProfileFileBytes {
    bool exists = false;
    bool readable = false;
    QByteArray bytes;
    bool tooLarge = false; ///< The reason it is not readable.
};

/// Delivers text into a buffer of capacity characters as GetPrivateProfileString does; returns the count.
int DeliverProfileText(QStringView text, int capacity, QString& buffer);

/// What the default text of a read becomes: without its trailing blanks, as on Windows.
QStringView ProfileDefaultText(QStringView text);

/// Whether a section and a key name (blanks around them already removed) can be written and found again.
bool IsWritableProfileName(QStringView section, QStringView key);

/// What one change does to a file's bytes, or why it cannot be made.
struct ProfileChange {
    QByteArray bytes;
    QString refusal;     ///< Said on standard error.
    bool silent = false; ///< Refused without a word: a name that could not be found again.
    bool failed() const { return silent || !refusal.isEmpty(); }
};

/// Sets a key's value, adding the key (and its section) when missing.
ProfileChange WriteProfileValue(const ProfileFileBytes& file, QStringView section, QStringView key,
                                const QString& value);
/// Takes a key's line out of the file (Windows' NULL value); a missing key leaves it as it is.
ProfileChange DeleteProfileKey(const ProfileFileBytes& file, QStringView section, QStringView key);
/// Gives a key the value another key of the section holds, byte for byte as the file has it; a
/// missing one is deleted in its place.
ProfileChange CopyProfileValue(const ProfileFileBytes& file, QStringView section, QStringView fromKey,
                               QStringView toKey);
