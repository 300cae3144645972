#include "fuzz/profile_model.h"

#include "platform/profile/windows_1252.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

#include <utility>

namespace {
constexpr QByteArrayView kByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

QString upToNul(QString text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.first(nul);
}
} // namespace

ProfileModel::ProfileModel(QByteArray bytes)
    : m_file(bytes)
    , m_bytes(std::move(bytes))
{
    // A UTF-16 LE mark is also how a UTF-32 LE one begins.
    const std::pair<QByteArrayView, QStringConverter::Encoding> marks[] = {
        {QByteArrayView("\xFF\xFE\0\0", 4), QStringConverter::Utf32LE},
        {QByteArrayView("\0\0\xFE\xFF", 4), QStringConverter::Utf32BE},
        {QByteArrayView("\xFF\xFE", 2), QStringConverter::Utf16LE},
        {QByteArrayView("\xFE\xFF", 2), QStringConverter::Utf16BE},
    };
    for (const auto& [mark, encoding] : marks) {
        if (m_file.startsWith(mark)) {
            m_mark = mark.toByteArray();
            m_unicode = encoding;
            QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
            m_bytes = QString(decoder(QByteArrayView(m_file).sliced(mark.size()))).toUtf8();
            return;
        }
    }
    if (m_bytes.startsWith(kByteOrderMark))
        m_start = kByteOrderMark.size();
    m_utf8 = QByteArrayView(m_bytes).sliced(m_start).isValidUtf8();
}

QByteArray ProfileModel::fileFor(const QByteArray& bytes) const
{
    if (!isUnicodeFile())
        return bytes;
    QStringEncoder encoder(m_unicode, QStringEncoder::Flag::Stateless);
    return m_mark + QByteArray(encoder(QString::fromUtf8(bytes)));
}

ProfileModel::Line ProfileModel::lineAt(qsizetype begin) const
{
    qsizetype end = begin;
    while (end < m_bytes.size() && m_bytes[end] != '\r' && m_bytes[end] != '\n')
        ++end;
    qsizetype next = end;
    if (next < m_bytes.size())
        next += m_bytes.sliced(next).startsWith("\r\n") ? 2 : 1;
    return {begin, end, next};
}

QByteArray ProfileModel::lineBreak() const
{
    const Line first = lineAt(m_start);
    if (first.end == m_bytes.size())
        return QByteArray("\r\n");
    return m_bytes.sliced(first.end, first.next - first.end);
}

bool ProfileModel::endsInOpenLine() const
{
    return m_bytes.size() > m_start && !m_bytes.endsWith('\r') && !m_bytes.endsWith('\n');
}

QList<qsizetype> ProfileModel::lineStarts() const
{
    QList<qsizetype> starts;
    for (qsizetype pos = m_start; pos < m_bytes.size(); pos = lineAt(pos).next)
        starts.append(pos);
    if (!endsInOpenLine())
        starts.append(m_bytes.size());
    return starts;
}

QByteArrayView ProfileModel::trimmed(qsizetype from, qsizetype to) const
{
    return trimmed(QByteArrayView(m_bytes).sliced(from, to - from));
}

QByteArrayView ProfileModel::trimmed(QByteArrayView bytes)
{
    while (!bytes.isEmpty() && isBlank(bytes.front()))
        bytes = bytes.sliced(1);
    while (!bytes.isEmpty() && isBlank(bytes.back()))
        bytes.chop(1);
    return bytes;
}

bool ProfileModel::nameMatches(QByteArrayView name, QStringView wanted) const
{
    return decode(name).compare(wanted, Qt::CaseInsensitive) == 0;
}

ModelSpot ProfileModel::find(const QString& section, const QString& key) const
{
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    ModelSpot spot;
    for (qsizetype pos = m_start; pos < m_bytes.size();) {
        const Line line = lineAt(pos);
        pos = line.next;
        qsizetype first = line.begin;
        while (first < line.end && isBlank(m_bytes[first]))
            ++first;
        if (first == line.end)
            continue;
        if (m_bytes[first] == '[') {
            if (spot.sectionFound) {
                spot.sectionEnd = line.begin;
                return spot;
            }
            const QByteArrayView text = QByteArrayView(m_bytes).sliced(first + 1, line.end - first - 1);
            const qsizetype bracket = text.lastIndexOf(']');
            if (nameMatches(trimmed(first + 1, bracket < 0 ? line.end : first + 1 + bracket), sectionName)) {
                spot.sectionFound = true;
                spot.bodyBegin = line.next;
            }
            continue;
        }
        if (!spot.sectionFound || m_bytes[first] == ';')
            continue;
        const qsizetype equals = QByteArrayView(m_bytes).sliced(first, line.end - first).indexOf('=');
        if (equals < 0)
            continue;
        const QByteArrayView name = trimmed(first, first + equals);
        if (name.isEmpty() || !nameMatches(name, keyName))
            continue;
        const QByteArrayView value = trimmed(first + equals + 1, line.end);
        spot.keyFound = true;
        spot.valueLineEnd = line.end;
        spot.valueAfterEquals = first + equals + 1;
        spot.valueBegin = value.isEmpty() ? line.end : value.data() - m_bytes.constData();
        spot.valueEnd = spot.valueBegin + value.size();
        return spot;
    }
    spot.sectionEnd = m_bytes.size();
    return spot;
}

QString ProfileModel::read(const QString& section, const QString& key, const QString& defaultText) const
{
    const ModelSpot spot = find(section, key);
    if (!spot.keyFound) {
        QString text = defaultText;
        while (text.endsWith(u' '))
            text.chop(1);
        return upToNul(text);
    }
    return valueText(QByteArrayView(m_bytes).sliced(spot.valueBegin, spot.valueEnd - spot.valueBegin));
}

QString ProfileModel::valueText(QByteArrayView raw) const
{
    QByteArrayView value = trimmed(raw);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    return upToNul(decode(value));
}

QString ProfileModel::decode(QByteArrayView bytes) const
{
    return m_utf8 ? QString::fromUtf8(bytes) : FromWindows1252(bytes);
}

QByteArray ProfileModel::encode(QStringView text) const
{
    return m_utf8 ? text.toUtf8() : ToWindows1252(text);
}
