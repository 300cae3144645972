// Stands in for the inner working of KERNEL's private profile functions: the layout of one file.
//
// The rules, taken from how Windows reads the files this program meets (VB.INI, hand-edited QBAR.INI):
// - A line whose first non-blank is '[' starts a section; its name runs to the line's last ']' (to the
//   end of the line when there is none). Blanks and tabs around section names, key names and values
//   do not count; names compare without regard to case.
// - A line whose first non-blank is ';' is a comment; a line without '=' or with nothing before it is
//   no key; lines before the first section belong to none.
// - A duplicate key: the first one wins (and is the one a write replaces).
// - A section that appears twice: like Windows, only the first one is searched; keys of the later one
//   are never found, and a write adds a missing key to the first one.
// - A value in one pair of matching double or single quotes is delivered without them, as Windows does.
// - Lines end with CRLF, LF or CR; a UTF-8 byte-order mark at the start is skipped. Structure is found
//   on the bytes (it is all ASCII, which means the same in both encodings), so a write can change the
//   few bytes it concerns and leave every other byte alone.
// - A file that starts with a UTF-16 or UTF-32 byte-order mark (Windows editors save "Unicode" as
//   UTF-16 LE) is read as that encoding: the rules work on its text in UTF-8, and a write puts it back
//   in the file's encoding and byte order, behind the same mark. Such a file whose bytes would not
//   come back unchanged (an odd length, a lone surrogate) is read with a replacement character for
//   what does not decode, and never written.
#include "platform/profile/profile_text.h"

#include "platform/blank.h"
#include "platform/profile/windows_1252.h"

#include <QLatin1StringView>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>

namespace {
constexpr QByteArrayView kByteOrderMark = "\xEF\xBB\xBF";

// Longest first: the UTF-32 LE mark begins with the UTF-16 LE one.
struct ConvertedMark {
    QByteArrayView mark;
    QStringConverter::Encoding encoding;
};
const ConvertedMark kConvertedMarks[] = {
    {QByteArrayView("\x00\x00\xFE\xFF", 4), QStringConverter::Utf32BE},
    {QByteArrayView("\xFF\xFE\x00\x00", 4), QStringConverter::Utf32LE},
    {QByteArrayView("\xFF\xFE", 2), QStringConverter::Utf16LE},
    {QByteArrayView("\xFE\xFF", 2), QStringConverter::Utf16BE},
};

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}
} // namespace

ProfileText::ProfileText(QByteArray bytes)
    : m_bytes(std::move(bytes))
{
    for (std::size_t i = 0; i < std::size(kConvertedMarks); ++i) {
        if (m_bytes.startsWith(kConvertedMarks[i].mark)) {
            m_encoding = Encoding(int(Encoding::Utf32BE) + int(i));
            QStringDecoder decoder(kConvertedMarks[i].encoding, QStringDecoder::Flag::Stateless);
            const QString text = decoder(QByteArrayView(m_bytes).sliced(kConvertedMarks[i].mark.size()));
            m_fileBytes = std::move(m_bytes);
            m_bytes = text.toUtf8();
            return;
        }
    }
    if (m_bytes.startsWith(kByteOrderMark))
        m_start = kByteOrderMark.size();
    m_encoding = QByteArrayView(m_bytes).sliced(m_start).isValidUtf8() ? Encoding::Utf8
                                                                       : Encoding::Windows1252;
}

QByteArray ProfileText::fileBytes(QByteArray working) const
{
    if (!isConverted())
        return working;
    const ConvertedMark& converted = kConvertedMarks[int(m_encoding) - int(Encoding::Utf32BE)];
    QStringEncoder encoder(converted.encoding, QStringEncoder::Flag::Stateless);
    return converted.mark.toByteArray() + QByteArray(encoder(QString::fromUtf8(working)));
}

QString ProfileText::unwritableReason() const
{
    if (!isConverted() || fileBytes(m_bytes) == m_fileBytes)
        return {};
    const bool utf16 = m_encoding == Encoding::Utf16LE || m_encoding == Encoding::Utf16BE;
    return QStringLiteral("its %1 text is broken and would not be written back as it was")
        .arg(utf16 ? QStringLiteral("UTF-16") : QStringLiteral("UTF-32"));
}

bool ProfileText::isAsciiOnly() const
{
    return isAscii(QByteArrayView(m_bytes).sliced(m_start));
}

QByteArrayView ProfileText::lineBreak() const
{
    const char* data = m_bytes.constData();
    for (qsizetype i = m_start; i < m_bytes.size(); ++i) {
        if (data[i] == '\n')
            return "\n";
        if (data[i] == '\r')
            return i + 1 < m_bytes.size() && data[i + 1] == '\n' ? QByteArrayView("\r\n") : "\r";
    }
    return "\r\n";
}

bool ProfileText::endsInOpenLine() const
{
    return m_bytes.size() > m_start && !m_bytes.endsWith('\n') && !m_bytes.endsWith('\r');
}

ProfileSpot ProfileText::find(QStringView section, QStringView key) const
{
    const char* data = m_bytes.constData();
    const qsizetype size = m_bytes.size();
    const auto skipBlanks = [data](qsizetype from, qsizetype to) {
        while (from < to && IsBlank(data[from]))
            ++from;
        return from;
    };
    const auto trimmed = [data, &skipBlanks](qsizetype from, qsizetype to) {
        from = skipBlanks(from, to);
        while (to > from && IsBlank(data[to - 1]))
            --to;
        return QByteArrayView(data + from, to - from);
    };

    // memchr finds line ends many times faster than a loop over the bytes. The next LF is kept so
    // that a file with CR line ends is not searched to its end for every line.
    const auto find = [data](char c, qsizetype from, qsizetype to) {
        const void* at = memchr(data + from, c, to - from);
        return at ? static_cast<const char*>(at) - data : to;
    };
    qsizetype nextLf = -1;

    ProfileSpot spot;
    qsizetype pos = m_start;
    while (pos < size) {
        const qsizetype lineBegin = pos;
        if (nextLf < lineBegin)
            nextLf = find('\n', lineBegin, size);
        const qsizetype lineEnd = find('\r', lineBegin, nextLf);
        const bool openLine = lineEnd == size;
        pos = lineEnd;
        if (pos < size)
            pos += data[pos] == '\r' && pos + 1 < size && data[pos + 1] == '\n' ? 2 : 1;

        const qsizetype first = skipBlanks(lineBegin, lineEnd);
        if (first == lineEnd)
            continue;
        if (data[first] == '[') {
            if (spot.sectionFound)
                break;
            qsizetype nameEnd = lineEnd;
            while (nameEnd > first + 1 && data[nameEnd - 1] != ']')
                --nameEnd;
            nameEnd = nameEnd > first + 1 ? nameEnd - 1 : lineEnd;
            if (nameMatches(trimmed(first + 1, nameEnd), section)) {
                spot.sectionFound = true;
                spot.insertAt = pos;
                spot.insertAfterOpenLine = openLine;
            }
            continue;
        }
        if (!spot.sectionFound || data[first] == ';')
            continue;
        const qsizetype equals = find('=', first, lineEnd);
        if (equals == lineEnd)
            continue;
        const QByteArrayView name = trimmed(first, equals);
        if (name.isEmpty())
            continue;
        if (nameMatches(name, key)) {
            const QByteArrayView value = trimmed(equals + 1, lineEnd);
            spot.keyFound = true;
            spot.valueBegin = value.data() - data;
            spot.valueEnd = spot.valueBegin + value.size();
            spot.lineBegin = lineBegin;
            spot.lineEnd = pos;
            return spot;
        }
        spot.insertAt = pos;
        spot.insertAfterOpenLine = openLine;
    }
    return spot;
}

QString ProfileText::value(const ProfileSpot& spot) const
{
    QByteArrayView raw = QByteArrayView(m_bytes).sliced(spot.valueBegin, spot.valueEnd - spot.valueBegin);
    if (raw.size() >= 2 && (raw.front() == '"' || raw.front() == '\'') && raw.back() == raw.front())
        raw = raw.sliced(1, raw.size() - 2);
    return decode(raw);
}

QString ProfileText::decode(QByteArrayView bytes) const
{
    return isWindows1252() ? FromWindows1252(bytes) : QString::fromUtf8(bytes);
}

QByteArray ProfileText::encode(QStringView text) const
{
    return isWindows1252() ? ToWindows1252(text) : text.toUtf8();
}

bool ProfileText::nameMatches(QByteArrayView name, QStringView wanted) const
{
    // Case folding is one to one, so differing lengths never match; ASCII names (nearly all) are
    // compared in place without decoding.
    if (isAscii(name))
        return name.size() == wanted.size()
            && wanted.compare(QLatin1StringView(name), Qt::CaseInsensitive) == 0;
    return wanted.compare(decode(name), Qt::CaseInsensitive) == 0;
}
