#include "settings/value_text.h"

#include "platform/blank.h"

#include <algorithm>
#include <limits>

namespace {
int digitAt(QStringView text, qsizetype i)
{
    return i < text.size() && text[i] >= u'0' && text[i] <= u'9' ? text[i].unicode() - u'0' : -1;
}
} // namespace

QString NumberText(int value)
{
    return QString::number(value);
}

// By hand: the library's number parsers either reject trailing text or accept forms the stored
// numbers must not take (exponents, "inf", radix prefixes), and none rounds a decimal half to even.
int16_t NumberFromText(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    const bool negative = i < text.size() && text[i] == u'-';
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;

    // Beyond this the value is clamped anyway, so the digits need not be held any further.
    constexpr long kSaturated = 1'000'000;
    long whole = 0;
    bool anyDigit = false;
    for (int d; (d = digitAt(text, i)) >= 0; ++i) {
        anyDigit = true;
        whole = std::min(whole * 10 + d, kSaturated);
    }
    int firstDecimal = 0;
    bool laterDecimals = false;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        if (int d = digitAt(text, i); d >= 0) {
            anyDigit = true;
            firstDecimal = d;
            for (++i; (d = digitAt(text, i)) >= 0; ++i)
                laterDecimals = laterDecimals || d > 0;
        }
    }
    if (!anyDigit)
        return 0;

    const bool moreThanHalf = firstDecimal > 5 || (firstDecimal == 5 && laterDecimals);
    const bool exactlyHalf = firstDecimal == 5 && !laterDecimals;
    if (moreThanHalf || (exactlyHalf && whole % 2 == 1))
        ++whole;
    const long value = negative ? -whole : whole;
    return int16_t(std::clamp<long>(value, std::numeric_limits<int16_t>::min(),
                                    std::numeric_limits<int16_t>::max()));
}

QString TrimBlanks(QStringView text)
{
    while (!text.isEmpty() && IsBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && IsBlank(text.back()))
        text.chop(1);
    return text.toString();
}

QString QuotedForReading(QStringView text)
{
    const bool quoted = text.size() >= 2 && (text.front() == u'"' || text.front() == u'\'')
        && text.back() == text.front();
    return quoted ? text.front() + text.toString() + text.back() : text.toString();
}
