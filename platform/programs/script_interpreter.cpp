// Part of the stand-in for the program-start service (Shell): which program ends up running a #! script.
#include "platform/programs/script_interpreter.h"

#include "platform/blank.h"
#include "platform/programs/find_program.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The kernel reads no more of a #! line than this.
constexpr qint64 kHashBangLimit = 256;

} // namespace

std::optional<HashBangLine> ReadHashBangLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray head = file.read(kHashBangLimit);
    if (!head.startsWith("#!"))
        return std::nullopt;
    qsizetype end = head.indexOf('\n');
    if (end < 0)
        end = head.size();
    qsizetype begin = 2;
    while (begin < end && IsBlank(head[begin]))
        ++begin;
    qsizetype nameEnd = begin;
    while (nameEnd < end && !IsBlank(head[nameEnd]) && head[nameEnd] != '\0')
        ++nameEnd;
    qsizetype argumentBegin = nameEnd;
    while (argumentBegin < end && IsBlank(head[argumentBegin]))
        ++argumentBegin;
    qsizetype argumentEnd = end;
    while (argumentEnd > argumentBegin && IsBlank(head[argumentEnd - 1]))
        --argumentEnd;
    return HashBangLine{QFile::decodeName(head.mid(begin, nameEnd - begin)),
                        QFile::decodeName(head.mid(argumentBegin, argumentEnd - argumentBegin))};
}

QString ProgramRunningScript(const HashBangLine& line)
{
    if (line.interpreter.isEmpty())
        return {};
    if (QFileInfo(line.interpreter).fileName() != u"env")
        return QFileInfo(line.interpreter).absoluteFilePath();
    // env runs its first word that is neither an option nor a NAME=VALUE setting. Without -S the
    // whole argument is that one word; with -S env splits it at blanks.
    const QString& argument = line.argument;
    QStringList words;
    if (argument.startsWith(u"-S"))
        words = argument.mid(2).simplified().split(u' ', Qt::SkipEmptyParts);
    else
        words = {argument};
    for (const QString& word : std::as_const(words)) {
        if (!word.startsWith(u'-') && !word.contains(u'='))
            return FindProgram(word);
    }
    return {};
}

std::size_t HashBangWords(const HashBangLine& line)
{
    // The interpreter, then the argument's runs of non-blanks.
    std::size_t words = 1;
    const QString& argument = line.argument;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        if (!IsBlank(argument[i]) && (i == 0 || IsBlank(argument[i - 1])))
            ++words;
    }
    return words;
}
