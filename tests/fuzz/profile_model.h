#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringConverter>
#include <QStringView>

/// Where the file layout rules put a key: found by walking the lines one by one, apart from the
/// profile layer's own search, so that the two can be checked against each other.
struct ModelSpot {
    bool sectionFound = false;
    bool keyFound = false;
    qsizetype bodyBegin = 0;   ///< Section found: just past its header line and that line's ending.
    qsizetype sectionEnd = 0;  ///< Section found: where the next section's header line begins, or the end.
    qsizetype valueLineEnd = 0; ///< Key found: where its line's text ends (before the line ending).
    qsizetype valueAfterEquals = 0; ///< Key found: just past the '='.
    qsizetype valueBegin = 0;  ///< Key found: first byte of the value, blanks around it excluded.
    qsizetype valueEnd = 0;    ///< Key found: one past the value's last byte.
};

/// A profile file as the documented rules read it.
class ProfileModel final {
public:
    /// Takes the file's bytes. One that starts with a UTF-16 or UTF-32 byte-order mark is taken as
    /// its text in UTF-8, and everything below is about that text.
    explicit ProfileModel(QByteArray bytes);

    /// True when the rules work on a UTF-16 or UTF-32 file's text rather than on the file's bytes.
    bool isUnicodeFile() const { return !m_mark.isEmpty(); }
    /// The bytes the rules work on: the file's, or a UTF-16 or UTF-32 file's text in UTF-8.
    const QByteArray& bytes() const { return m_bytes; }
    /// The file these bytes (this file's, changed) stand for: behind the same mark, in its encoding.
    QByteArray fileFor(const QByteArray& bytes) const;
    /// Whether the file comes back byte for byte from bytes(): a UTF-16 or UTF-32 file that does
    /// not must never be written.
    bool roundTrips() const { return fileFor(m_bytes) == m_file; }

    /// True when the text is read as UTF-8: a UTF-16 or UTF-32 file's, or the bytes after a UTF-8
    /// byte-order mark when they are valid UTF-8 (an empty file included).
    bool isUtf8() const { return m_utf8; }
    /// The first line ending after the byte-order mark; CRLF when there is none.
    QByteArray lineBreak() const;
    /// Whether there is text after the byte-order mark that does not end with a line ending.
    bool endsInOpenLine() const;
    /// Offsets at which a line begins (the end of the file too when it ends with a line ending).
    QList<qsizetype> lineStarts() const;

    /// Locates a key; section and key are trimmed here as the layer trims them.
    ModelSpot find(const QString& section, const QString& key) const;
    /// What a read with unlimited room delivers: the value (one pair of quotes removed) or the default
    /// without trailing blanks, in either case up to a NUL character.
    QString read(const QString& section, const QString& key, const QString& defaultText) const;

    /// What a reader gets from a value's bytes: trimmed of blanks and tabs, one pair of matching quotes
    /// removed, decoded, up to a NUL character.
    QString valueText(QByteArrayView raw) const;
    /// Decodes bytes in this file's encoding.
    QString decode(QByteArrayView bytes) const;
    /// Encodes text in this file's encoding.
    QByteArray encode(QStringView text) const;

private:
    struct Line {
        qsizetype begin;
        qsizetype end;  // before the line ending
        qsizetype next; // past the line ending
    };
    Line lineAt(qsizetype begin) const;
    QByteArrayView trimmed(qsizetype from, qsizetype to) const;
    static QByteArrayView trimmed(QByteArrayView bytes);
    bool nameMatches(QByteArrayView name, QStringView wanted) const;

    QByteArray m_file;
    QByteArray m_mark;
    QStringConverter::Encoding m_unicode = QStringConverter::Utf8;
    QByteArray m_bytes;
    qsizetype m_start = 0;
    bool m_utf8 = true;
};
