// Stands in for the way Windows reads a path: a drive letter, then names between separators, '\'
// or '/', a run of them taken as one, and case ignored.
#include "platform/wine/windows_path.h"

#include <QRegularExpression>

namespace {

const QRegularExpression& separators()
{
    static const QRegularExpression runs(QStringLiteral("[\\\\/]+"));
    return runs;
}

QString withOneSeparator(QString path)
{
    return path.replace(separators(), QStringLiteral("\\"));
}

} // namespace

bool IsWindowsPath(QStringView text)
{
    return text.size() >= 3 && text[0].isLetter() && text[0].unicode() < 128 && text[1] == u':'
        && text[2] == u'\\';
}

QStringList WindowsPathNames(QStringView path)
{
    return path.toString().split(separators(), Qt::SkipEmptyParts);
}

bool SameWindowsPath(const QString& a, const QString& b)
{
    return withOneSeparator(a).compare(withOneSeparator(b), Qt::CaseInsensitive) == 0;
}
