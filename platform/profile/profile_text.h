#pragma once
// Stands in for the inner working of KERNEL's private profile functions: the layout of one file.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

/// Where a key stands in a profile file, or where a new key line for it would go.
struct ProfileSpot {
    bool sectionFound = false;
    bool keyFound = false;
    qsizetype valueBegin = 0;   ///< With keyFound: first byte of the value, blanks around it excluded.
    qsizetype valueEnd = 0;     ///< With keyFound: one past the value's last byte.
    qsizetype lineBegin = 0;    ///< With keyFound: first byte of the key's line.
    qsizetype lineEnd = 0;      ///< With keyFound: one past the key's line ending.
    qsizetype insertAt = 0;     ///< Section found, key missing: where a new key line goes.
    bool insertAfterOpenLine = false; ///< The line before insertAt is the file's last and has no line ending.
};

/// The bytes of one profile file with the rules for finding sections and keys in them.
class ProfileText final {
public:
    /// Takes the file's bytes; decides the encoding: UTF-16 or UTF-32 when they start with its
    /// byte-order mark, else UTF-8 when valid, otherwise Windows-1252.
    explicit ProfileText(QByteArray bytes);

    /// The bytes the rules below work on: the file's own, or for a UTF-16 or UTF-32 file its text
    /// in UTF-8 without the byte-order mark.
    const QByteArray& bytes() const { return m_bytes; }
    /// The file's bytes for such working bytes (this file's after a change): the same for a UTF-8
    /// or Windows-1252 file, re-encoded behind the byte-order mark for the others.
    QByteArray fileBytes(QByteArray working) const;
    /// Why the file cannot be written back as it was read (its UTF-16 or UTF-32 text is broken, so
    /// that it would not come back byte for byte); empty when it can.
    QString unwritableReason() const;
    /// True when the file's own bytes are UTF-8 (an empty or ASCII file included).
    bool isUtf8() const { return m_encoding == Encoding::Utf8; }
    /// True when the file is read and written as Windows-1252.
    bool isWindows1252() const { return m_encoding == Encoding::Windows1252; }
    /// True when nothing but ASCII follows the byte-order mark, so both encodings read it alike.
    bool isAsciiOnly() const;
    /// The file's first line ending; CRLF when it has none.
    QByteArrayView lineBreak() const;
    /// Whether the file has content after its byte-order mark that does not end with a line ending.
    bool endsInOpenLine() const;

    /// Locates a key of a section (both compared without regard to case, blanks around them ignored).
    ProfileSpot find(QStringView section, QStringView key) const;
    /// The value at a found spot as delivered to a reader: one pair of matching quotes removed.
    QString value(const ProfileSpot& spot) const;

    /// Decodes bytes of this file.
    QString decode(QByteArrayView bytes) const;
    /// Encodes text for this file.
    QByteArray encode(QStringView text) const;

private:
    bool nameMatches(QByteArrayView name, QStringView wanted) const;

    // The converted ones in the order of their byte-order marks in profile_text.cpp.
    enum class Encoding { Utf8, Windows1252, Utf32BE, Utf32LE, Utf16LE, Utf16BE };
    bool isConverted() const { return m_encoding > Encoding::Windows1252; }

    QByteArray m_bytes;
    qsizetype m_start = 0; // past a UTF-8 byte-order mark
    Encoding m_encoding = Encoding::Utf8;
    QByteArray m_fileBytes; // a converted file's own bytes, to tell whether they come back
};
