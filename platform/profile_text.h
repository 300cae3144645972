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
    qsizetype insertAt = 0;     ///< Section found, key missing: where a new key line goes.
    bool insertAfterOpenLine = false; ///< The line before insertAt is the file's last and has no line ending.
};

/// The bytes of one profile file with the rules for finding sections and keys in them.
class ProfileText final {
public:
    /// Takes the file's bytes; decides the encoding (UTF-8 when valid, otherwise Windows-1252).
    explicit ProfileText(QByteArray bytes);

    /// The file's bytes as given.
    const QByteArray& bytes() const { return m_bytes; }
    /// True when the file is read and written as UTF-8 (an empty or ASCII file included).
    bool isUtf8() const { return m_utf8; }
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

    QByteArray m_bytes;
    qsizetype m_start = 0; // past a UTF-8 byte-order mark
    bool m_utf8 = true;
};
