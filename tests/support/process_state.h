#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <sys/types.h>

/// The state letter of a process from /proc/PID/stat ('R', 'S', 'Z'...), or '\0' when there is no such process.
inline char ProcessState(pid_t pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return '\0';
    const QByteArray text = file.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close >= 0 && close + 2 < text.size() ? text.at(close + 2) : '\0';
}

/// True when the process no longer runs: gone, or a zombie waiting to be reaped.
inline bool ProcessHasEnded(pid_t pid)
{
    const char state = ProcessState(pid);
    return state == '\0' || state == 'Z' || state == 'X';
}

/// A field of /proc/PID/status ("PPid", "Uid"...), or an empty text when there is none.
inline QByteArray ProcessStatusField(pid_t pid, const QByteArray& field)
{
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed();
    }
    return {};
}

/// When a process started, in clock ticks after the boot: field 22 of /proc/PID/stat, told apart
/// here by splitting at blanks after the command's ')' (written apart from the program's reading,
/// so that a test can hold the two against each other); 0 when there is no such process.
inline unsigned long long ProcessStartTicks(pid_t pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = file.readAll();
    // Fields 3 to 52 follow the command: the start time is the 20th of them.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 19 ? fields[19].toULongLong() : 0;
}

/// The seconds since the boot, as /proc/uptime says.
inline double SecondsSinceBoot()
{
    QFile file(QStringLiteral("/proc/uptime"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').value(0).toDouble() : 0.0;
}
