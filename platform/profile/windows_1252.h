#pragma once
// Stands in for Windows' conversions between the ANSI code page 1252 and Unicode.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

/// Decodes Windows-1252 bytes; the five bytes the code page leaves unassigned become U+0081 and so on.
QString FromWindows1252(QByteArrayView bytes);

/// Encodes text as Windows-1252; a character the code page lacks becomes '?'.
QByteArray ToWindows1252(QStringView text);
