// Stands in for the inner working of KERNEL's private profile functions: what a read delivers and
// what a write does to a file's bytes.
//
// Beyond the file layout (see profile_text.cpp), the rules chosen here:
// - Only files up to kProfileSizeLimit are read or written; a write to a file that cannot be read
//   fails rather than lose what it holds, and so does one that would make the file too large to read.
//   So does a write to a UTF-16 or UTF-32 file whose text would not come back as it was.
// - Delivered text is counted in UTF-16 units, like the original's buffer, but a surrogate pair is
//   never split, and it ends at a NUL character: the original delivered a C string.
// - The default text loses its trailing blanks, as on Windows.
// - A written value ends at its first NUL character, as the C string the original was given did, so
//   that a NUL never enters the file; a line break in it becomes a blank, so a value can never add
//   lines or keys.
// - A write keeps every byte it does not concern: the file's encoding (a new or ASCII file is UTF-8; a
//   Windows-1252 file stays 1252, with '?' for a character the code page lacks), its line ending for
//   new lines (CRLF for a new file, as these files come from Windows) and a missing final line ending.
//   A Windows-1252 file is told apart only by bytes that are not UTF-8, so a write that would leave
//   none while other non-ASCII bytes remain fails: those would read as UTF-8 and change meaning.
// - A deleted key loses its whole line, line ending included; a copied value keeps its bytes (quotes,
//   length, a NUL already in the file), so that a value the program only moves comes back as it was.
// - A name that could not be found again (empty, with a line break or a NUL, a key with '=' or starting
//   with '[' or ';', a section with ']', one the file's encoding cannot hold: a lone surrogate, or in a
//   Windows-1252 file a character outside the code page) is refused.
#include "platform/profile/profile_rules.h"

#include "platform/profile/profile_text.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

namespace {
bool isWritableName(QStringView name, QStringView forbidden)
{
    return !name.isEmpty() && !name.contains(u'\r') && !name.contains(u'\n') && !name.contains(QChar(0))
        && std::none_of(forbidden.begin(), forbidden.end(),
                        [name](QChar c) { return name.contains(c); });
}

QString writtenValue(QStringView value)
{
    if (const qsizetype nul = value.indexOf(QChar(0)); nul >= 0)
        value = value.first(nul);
    QString line = value.toString();
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    return line;
}

ProfileChange refusal(const QString& reason)
{
    return {{}, reason, false};
}

// Why a file cannot be changed at all, or nothing.
std::optional<ProfileChange> unchangeable(const ProfileFileBytes& file, const ProfileText& text,
                                          std::initializer_list<QStringView> names)
{
    if (file.tooLarge)
        return refusal(QStringLiteral("it is larger than %1 bytes").arg(kProfileSizeLimit));
    if (file.exists && !file.readable)
        return refusal(QStringLiteral("the file cannot be read"));
    const auto survives = [&text](QStringView name) { return text.decode(text.encode(name)) == name; };
    if (!std::all_of(names.begin(), names.end(), survives))
        return ProfileChange{{}, {}, true};
    if (const QString reason = text.unwritableReason(); !reason.isEmpty())
        return refusal(reason);
    return std::nullopt;
}

// The file's bytes for the changed working bytes, unless the change would spoil the file.
ProfileChange finished(const ProfileText& text, QByteArray out)
{
    if (text.isWindows1252()) {
        const ProfileText result(out);
        if (result.isUtf8() && !result.isAsciiOnly())
            return refusal(QStringLiteral("its Windows-1252 text would then read as UTF-8"));
    }
    out = text.fileBytes(std::move(out));
    if (out.size() > kProfileSizeLimit)
        return refusal(QStringLiteral("it would grow past %1 bytes").arg(kProfileSizeLimit));
    return {std::move(out), {}, false};
}

// Puts a key's value, already in the file's encoding, in place or in a new key line.
QByteArray withValue(const ProfileText& text, QStringView section, QStringView key, QByteArrayView newValue)
{
    const ProfileSpot spot = text.find(section, key);
    const QByteArrayView lineBreak = text.lineBreak();
    QByteArray out = text.bytes();
    if (spot.keyFound)
        return out.replace(spot.valueBegin, spot.valueEnd - spot.valueBegin, newValue.toByteArray());
    QByteArray keyLine = text.encode(key) + '=' + newValue.toByteArray();
    if (spot.sectionFound) {
        if (spot.insertAfterOpenLine)
            keyLine.prepend(lineBreak);
        else
            keyLine.append(lineBreak);
        return out.insert(spot.insertAt, keyLine);
    }
    if (text.endsInOpenLine())
        out.append(lineBreak);
    out.append('[').append(text.encode(section)).append(']').append(lineBreak);
    return out.append(keyLine).append(lineBreak);
}

QByteArray withoutKey(const ProfileText& text, QStringView section, QStringView key)
{
    const ProfileSpot spot = text.find(section, key);
    QByteArray out = text.bytes();
    return spot.keyFound ? out.remove(spot.lineBegin, spot.lineEnd - spot.lineBegin) : out;
}
} // namespace

int DeliverProfileText(QStringView text, int capacity, QString& buffer)
{
    if (const qsizetype nul = text.indexOf(QChar(0)); nul >= 0)
        text = text.first(nul);
    qsizetype count = capacity > 0 ? std::min<qsizetype>(text.size(), capacity - 1) : 0;
    if (count > 0 && count < text.size() && text[count - 1].isHighSurrogate()
        && text[count].isLowSurrogate())
        --count;
    buffer = text.first(count).toString();
    return int(count);
}

QStringView ProfileDefaultText(QStringView text)
{
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

bool IsWritableProfileName(QStringView section, QStringView key)
{
    return isWritableName(section, u"]") && isWritableName(key, u"=") && !key.startsWith(u'[')
        && !key.startsWith(u';');
}

ProfileChange WriteProfileValue(const ProfileFileBytes& file, QStringView section, QStringView key,
                                const QString& value)
{
    const ProfileText text(file.bytes);
    if (auto refused = unchangeable(file, text, {section, key}))
        return *refused;
    return finished(text, withValue(text, section, key, text.encode(writtenValue(value))));
}

ProfileChange DeleteProfileKey(const ProfileFileBytes& file, QStringView section, QStringView key)
{
    const ProfileText text(file.bytes);
    if (auto refused = unchangeable(file, text, {section, key}))
        return *refused;
    return finished(text, withoutKey(text, section, key));
}

ProfileChange CopyProfileValue(const ProfileFileBytes& file, QStringView section, QStringView fromKey,
                               QStringView toKey)
{
    const ProfileText text(file.bytes);
    if (auto refused = unchangeable(file, text, {section, fromKey, toKey}))
        return *refused;
    const ProfileSpot from = text.find(section, fromKey);
    if (!from.keyFound)
        return finished(text, withoutKey(text, section, toKey));
    const QByteArray value = text.bytes().sliced(from.valueBegin, from.valueEnd - from.valueBegin);
    return finished(text, withValue(text, section, toKey, value));
}
