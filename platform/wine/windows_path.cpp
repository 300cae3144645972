// Stands in for the way Windows reads a path: a drive letter, then names between separators, '\'
// or '/', a run of them taken as one, and case ignored.
#include "platform/wine/windows_path.h"

namespace {

bool isSeparator(QChar c)
{
    return c == u'\\' || c == u'/';
}

// Every run of separators one '\'. By hand: a regular expression would be compiled for it at the
// start, where VB.INI is looked up in the Wine prefix.
QString withOneSeparator(QStringView path)
{
    QString result;
    result.reserve(path.size());
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (!isSeparator(path[i]))
            result += path[i];
        else if (i == 0 || !isSeparator(path[i - 1]))
            result += u'\\';
    }
    return result;
}

} // namespace

bool IsWindowsPath(QStringView text)
{
    return text.size() >= 3 && text[0].isLetter() && text[0].unicode() < 128 && text[1] == u':'
        && text[2] == u'\\';
}

QStringList WindowsPathNames(QStringView path)
{
    return withOneSeparator(path).split(u'\\', Qt::SkipEmptyParts);
}

bool SameWindowsPath(const QString& a, const QString& b)
{
    return withOneSeparator(a).compare(withOneSeparator(b), Qt::CaseInsensitive) == 0;
}
