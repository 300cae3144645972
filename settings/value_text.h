#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

/// The stored form of a number: decimal digits, '-' before a negative one.
QString NumberText(int value);

/// Reads a stored number leniently: blanks skipped, then an optional sign, digits and fraction up to
/// the first character that cannot continue them; no leading number reads 0, a fraction is rounded
/// to nearest (half to even), and a value outside the 16-bit range is held at its nearest end.
int16_t NumberFromText(QStringView text);

/// Removes leading and trailing blanks (spaces and tabs), as done to stored paths and makefile names.
QString TrimBlanks(QStringView text);

/// The text to write for a value so that reading it gives the value back: a read removes one pair of
/// matching quotes around a value (as Windows does), so a value in such a pair gets one more.
QString QuotedForReading(QStringView text);
