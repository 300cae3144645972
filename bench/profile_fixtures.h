#pragma once
// Profile files of realistic content for the benchmarks.

#include <QByteArray>

/// A VB.INI of a common size: the [Visual Basic] section with four recent files, then five other
/// sections, about 60 lines.
inline QByteArray TypicalVbIni()
{
    QByteArray text = "[Visual Basic]\r\nvbpath=C:\\VB\r\nReadOnly=0\r\nMaximized=0\r\n"
                      "RecentFile1=C:\\VB\\PROJECTS\\ALPHA.MAK\r\nRecentFile2=C:\\VB\\PROJECTS\\BETA.MAK\r\n"
                      "RecentFile3=C:\\VB\\PROJECTS\\GAMMA.MAK\r\nRecentFile4=C:\\VB\\PROJECTS\\DELTA.MAK\r\n\r\n";
    for (const char* section : {"[Add-Ins16]", "[Debug]", "[Colors]", "[Options]", "[Toolbox]"}) {
        text += QByteArray(section) + "\r\n";
        for (int i = 1; i <= 10; ++i)
            text += "Entry" + QByteArray::number(i) + "=value number " + QByteArray::number(i) + "\r\n";
        text += "\r\n";
    }
    return text;
}

/// A QBAR.INI with every option set, the three VB.EXE paths and the given number of projects.
inline QByteArray SettingsWithProjects(int count)
{
    QByteArray text = "[Settings]\r\nMinimize=0\r\nVBINI=1\r\nEXELevel=1\r\nReload=1\r\nCount="
                      + QByteArray::number(count)
                      + "\r\nOption1=C:\\VB\\VB.EXE\r\nOption2=D:\\VB\\VB.EXE\r\nOption3=E:\\VB\\VB.EXE\r\n";
    for (int i = 1; i <= count; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "MAK" + n + "=C:\\VB\\PROJECTS\\APP" + n + "\\APP" + n + ".MAK\r\n";
    }
    return text;
}
