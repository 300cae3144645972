#include "fuzz/profile_harness.h"

#include "fuzz/profile_model.h"
#include "platform/profile/profile.h"

#include <QDir>
#include <QFile>
#include <QList>

#include <algorithm>
#include <climits>
#include <optional>

namespace {
constexpr int kMaxOperations = 32;
constexpr int kCapacities[] = {INT_MIN, -1000, 125, 1000, 4096, 65536, 16777216, INT_MAX};
const QString kFileName = QStringLiteral("FUZZ.INI");

// Reads the input front to back; past its end every read yields nothing and ok() turns false.
class InputReader final {
public:
    explicit InputReader(QByteArrayView input)
        : m_input(input)
    {
    }
    bool ok() const { return m_ok; }
    bool atEnd() const { return m_pos >= m_input.size(); }
    int byte()
    {
        if (atEnd()) {
            m_ok = false;
            return 0;
        }
        return static_cast<unsigned char>(m_input[m_pos++]);
    }
    QByteArrayView bytes(qsizetype count)
    {
        count = std::min(count, m_input.size() - m_pos);
        const QByteArrayView result = m_input.sliced(m_pos, count);
        m_pos += count;
        return result;
    }
    QString text()
    {
        const int head = byte();
        const int count = head & 0x7F;
        QString result;
        for (int i = 0; i < count && m_ok; ++i) {
            int unit = byte();
            if (head & 0x80)
                unit |= byte() << 8;
            if (m_ok)
                result.append(QChar(char16_t(unit)));
        }
        return result;
    }
    int capacity()
    {
        const int code = byte();
        return code < 0xF8 ? code - 8 : kCapacities[code - 0xF8];
    }

private:
    QByteArrayView m_input;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

struct Operation {
    bool write = false;
    QString section;
    QString key;
    QString text; // the default of a read, the value of a write
    int capacity = 0;
};

// Visible escapes, so that a broken promise can be read off the message.
QString shown(QStringView text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F && c != u'"' && c != u'\\')
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return out + u'"';
}

QString shown(QByteArrayView bytes)
{
    return shown(QString::fromLatin1(bytes));
}

QString describe(const Operation& op)
{
    return QStringLiteral("%1(%2, %3, %4%5)")
        .arg(op.write ? QStringLiteral("write") : QStringLiteral("read"), shown(op.section), shown(op.key),
             shown(op.text), op.write ? QString() : QStringLiteral(", %1").arg(op.capacity));
}

std::optional<QByteArray> fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// The layer's rules for a name it can write: one it could find again.
bool isWritable(const ProfileModel& model, const QString& section, const QString& key)
{
    const QString s = section.trimmed();
    const QString k = key.trimmed();
    const auto fine = [](const QString& name) {
        return !name.isEmpty() && !name.contains(u'\r') && !name.contains(u'\n') && !name.contains(QChar(0));
    };
    return fine(s) && !s.contains(u']') && fine(k) && !k.contains(u'=') && !k.startsWith(u'[')
        && !k.startsWith(u';') && model.decode(model.encode(s)) == s && model.decode(model.encode(k)) == k;
}

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

QByteArrayView withoutByteOrderMark(QByteArrayView bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
}

// The value as written: up to its first NUL, with blanks for line breaks.
QString singleLine(QString value)
{
    if (const qsizetype nul = value.indexOf(QChar(0)); nul >= 0)
        value.truncate(nul);
    value.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    return value;
}

// Only replacing a value can take away a file's last bytes that are not UTF-8; the file would then
// read as UTF-8, and its other non-ASCII bytes would change meaning.
bool wouldTurnUtf8(const ProfileModel& model, const QByteArray& before, const Operation& op)
{
    const ModelSpot spot = model.find(op.section, op.key);
    if (model.isUtf8() || !spot.keyFound)
        return false;
    const QByteArray result = before.first(spot.valueBegin) + model.encode(singleLine(op.text))
        + before.sliced(spot.valueEnd);
    return ProfileModel(result).isUtf8() && !isAscii(withoutByteOrderMark(result));
}

// A write changed nothing but what it concerns: exactly one value replaced in place, one key line
// inserted in the key's section, or the section with the key appended, the open last line closed
// where a line goes after it. New lines end as the file's first line does.
QString checkWrittenBytes(const ProfileModel& model, const QByteArray& before, const QByteArray& after,
                          const Operation& op)
{
    const ModelSpot spot = model.find(op.section, op.key);
    const QByteArray value = model.encode(singleLine(op.text));
    const QByteArray keyLine = model.encode(op.key.trimmed()) + '=' + value;
    const QByteArray lineBreak = model.lineBreak();
    if (spot.keyFound) {
        // In place; the blanks around the old value may go or stay.
        for (qsizetype begin = spot.valueAfterEquals; begin <= spot.valueBegin; ++begin) {
            const qsizetype end = begin + before.size() + value.size() - after.size();
            if (end < spot.valueEnd || end > spot.valueLineEnd)
                continue;
            if (after == before.first(begin) + value + before.sliced(end))
                return {};
        }
        return QStringLiteral("the value was not replaced in place");
    }
    if (spot.sectionFound) {
        for (const qsizetype at : model.lineStarts()) {
            if (at >= spot.bodyBegin && at <= spot.sectionEnd
                && after == before.first(at) + keyLine + lineBreak + before.sliced(at))
                return {};
        }
        if (model.endsInOpenLine() && spot.sectionEnd == before.size()
            && after == before + lineBreak + keyLine)
            return {};
        return QStringLiteral("no single key line was inserted in the section");
    }
    const QByteArray expected = before + (model.endsInOpenLine() ? lineBreak : QByteArray()) + '['
        + model.encode(op.section.trimmed()) + ']' + lineBreak + keyLine + lineBreak;
    return after == expected ? QString() : QStringLiteral("the section with the key was not appended");
}

QString checkRead(const Operation& op, const QString& path)
{
    const std::optional<QByteArray> before = fileBytes(path);
    const QString full = ProfileModel(before.value_or(QByteArray())).read(op.section, op.key, op.text);
    QString buffer = QStringLiteral("left over");
    const int count = GetPrivateProfileString(op.section, op.key, op.text, buffer, op.capacity, path);
    if (count != buffer.size())
        return QStringLiteral("returned %1 but delivered %2 characters").arg(count).arg(buffer.size());
    if (count > std::max<qint64>(qint64(op.capacity) - 1, 0))
        return QStringLiteral("delivered %1 characters into room for %2").arg(count).arg(op.capacity);
    if (fileBytes(path) != before)
        return QStringLiteral("a read changed the file");
    // Cut to the room, but never between the two halves of a surrogate pair.
    qsizetype room = op.capacity > 0 ? std::min<qsizetype>(full.size(), op.capacity - 1) : 0;
    if (room > 0 && room < full.size() && full[room - 1].isHighSurrogate() && full[room].isLowSurrogate())
        --room;
    if (buffer != full.first(room))
        return QStringLiteral("delivered %1, the rules give %2").arg(shown(buffer), shown(full.first(room)));
    return {};
}

QString checkWrite(const Operation& op, const QString& path)
{
    const std::optional<QByteArray> before = fileBytes(path);
    const ProfileModel model(before.value_or(QByteArray()));
    const bool written = WritePrivateProfileString(op.section, op.key, op.text, path);
    const std::optional<QByteArray> after = fileBytes(path);
    if (!written && after != before)
        return QStringLiteral("a refused write changed the file");
    if (QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size() > 1)
        return QStringLiteral("a write left a second file behind");
    if (!isWritable(model, op.section, op.key))
        return written ? QStringLiteral("a name that cannot be found again was written") : QString();
    if (wouldTurnUtf8(model, model.bytes(), op))
        return written ? QStringLiteral("a write turned a Windows-1252 file into UTF-8") : QString();
    if (!model.roundTrips())
        return written ? QStringLiteral("a UTF-16 or UTF-32 file that does not come back was written") : QString();
    if (!written)
        return QStringLiteral("a write of writable names was refused");
    if (!after)
        return QStringLiteral("a write said it succeeded, but there is no file");
    // A UTF-16 or UTF-32 file is checked on its text, and must stay in its encoding.
    const QByteArray old = model.bytes();
    const QByteArray now = ProfileModel(*after).bytes();
    if (model.fileFor(now) != *after)
        return QStringLiteral("the file's encoding changed: %1 became %2").arg(shown(*before), shown(*after));
    if (const QString broken = checkWrittenBytes(model, old, now, op); !broken.isEmpty())
        return broken + QStringLiteral(": %1 became %2").arg(shown(old), shown(now));
    // The rest of the file must mean what it meant: a Windows-1252 file may turn into UTF-8 only when
    // nothing but ASCII is left in it.
    if (!model.isUtf8() && ProfileModel(*after).isUtf8() && !isAscii(withoutByteOrderMark(*after)))
        return QStringLiteral("a Windows-1252 file now reads as UTF-8: %1").arg(shown(*after));

    const QString expected = model.valueText(model.encode(singleLine(op.text)));
    QString buffer;
    GetPrivateProfileString(op.section, op.key, QStringLiteral("\uFFFF missing"), buffer, INT_MAX, path);
    if (buffer != expected)
        return QStringLiteral("read back %1 instead of %2").arg(shown(buffer), shown(expected));
    return {};
}
} // namespace

QString CheckProfileInput(QByteArrayView input, const QString& directory)
{
    InputReader reader(input);
    const int header = reader.byte() | reader.byte() << 8;
    const QByteArrayView file = reader.bytes(header & 0x7FFF);
    QList<Operation> operations;
    while (!reader.atEnd() && operations.size() < kMaxOperations) {
        Operation op;
        op.write = reader.byte() & 1;
        op.section = reader.text();
        op.key = reader.text();
        op.text = reader.text();
        if (!op.write)
            op.capacity = reader.capacity();
        if (!reader.ok())
            break;
        operations.append(op);
    }

    QDir dir(directory);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(name);
    const QString path = dir.filePath(kFileName);
    if (!(header & 0x8000)) {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(file.data(), file.size()) != file.size())
            return QStringLiteral("cannot set up %1").arg(path);
    }
    for (qsizetype i = 0; i < operations.size(); ++i) {
        const Operation& op = operations[i];
        const QString broken = op.write ? checkWrite(op, path) : checkRead(op, path);
        if (!broken.isEmpty())
            return QStringLiteral("operation %1, %2: %3").arg(i + 1).arg(describe(op), broken);
    }
    return {};
}
