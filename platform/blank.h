#pragma once
// The blanks of the old text rules: a space or a tab, never a line end or other white space.

#include <QChar>

/// Whether c is a space or a tab.
constexpr bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}
constexpr bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}
