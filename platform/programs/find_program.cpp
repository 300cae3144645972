// Part of the stand-in for the program-start service (Shell): the program file a command's word names.
#include "platform/programs/find_program.h"

#include <QFileInfo>
#include <QStandardPaths>

QString FindProgram(const QString& word)
{
    if (word.contains(u'/'))
        return QFileInfo(word).absoluteFilePath();
    return QStandardPaths::findExecutable(word);
}
