/*
 * Checks the conversions between setting texts and 16-bit numbers, and the trimming of blanks, as
 * tables of inputs with their expected results. The functions under test take a text or a number
 * and return a result, so the rows need no set-up and no order. numberText also sends its result
 * back through NumberFromText, which ties the two directions together.
 */
#include "settings/value_text.h"

#include <QTest>

class ValueTextTest final : public QObject {
    Q_OBJECT

private slots:
    // The number is read from the front: blanks, at most one sign, digits and a decimal part. The
    // first character that does not fit ends it, and what was read so far counts. A text without
    // digits gives 0 rather than an error.
    void numberFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("no number") << "abc" << 0;
        QTest::newRow("leading blank") << " 1" << 1;
        QTest::newRow("leading tab") << "\t7" << 7;
        QTest::newRow("plus") << "+7" << 7;
        QTest::newRow("minus") << "-7" << -7;
        QTest::newRow("sign alone") << "-" << 0;
        QTest::newRow("two signs") << "--1" << 0;
        QTest::newRow("trailing text") << "12abc" << 12;
        QTest::newRow("blanks, sign, trailing text") << "  -3xyz" << -3;
        // An exact half goes to the even neighbour, on the negative side as well: 1.5 and 2.5 both
        // give 2, -1.5 and -2.5 both give -2.
        QTest::newRow("1.5 rounds up to even") << "1.5" << 2;
        QTest::newRow("2.5 rounds down to even") << "2.5" << 2;
        QTest::newRow("-1.5") << "-1.5" << -2;
        QTest::newRow("-2.5") << "-2.5" << -2;
        QTest::newRow("0.5") << "0.5" << 0;
        // Zeros after the half change nothing: still exactly a half.
        QTest::newRow("2.50") << "2.50" << 2;
        QTest::newRow("0.50") << "0.50" << 0;
        QTest::newRow("1.500") << "1.500" << 2;
        QTest::newRow("1.49") << "1.49" << 1;
        QTest::newRow("2.51") << "2.51" << 3;
        // As a double this text is exactly 2.5 and would round to 2, so the decision has to come
        // from the digits themselves.
        QTest::newRow("just above half") << "2.5000000000000000001" << 3;
        QTest::newRow("fraction only") << ".6" << 1;
        QTest::newRow("negative fraction only") << "-.6" << -1;
        QTest::newRow("point without decimals") << "5." << 5;
        QTest::newRow("point alone") << "." << 0;
        QTest::newRow("comma ends") << "1,5" << 1;
        QTest::newRow("exponent ends") << "1e3" << 1;
        QTest::newRow("radix prefix ends") << "0x10" << 0;
        QTest::newRow("inner blank ends") << "1 2" << 1;
        QTest::newRow("not a number word") << "inf" << 0;
        QTest::newRow("largest") << "32767" << 32767;
        QTest::newRow("smallest") << "-32768" << -32768;
        // From here on the result is held at the 16-bit limits instead of wrapping round.
        QTest::newRow("one above") << "32768" << 32767;
        QTest::newRow("rounded above") << "32767.5" << 32767;
        QTest::newRow("99999 held") << "99999" << 32767;
        QTest::newRow("-99999 held") << "-99999" << -32768;
        // Forty digits overflow even a 64-bit integer, so the limit has to hold while the digits
        // are being read.
        QTest::newRow("huge") << QString(40, u'9') << 32767;
    }
    void numberFromText()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(int(NumberFromText(text)), expected);
    }

    void numberText_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0 << "0";
        QTest::newRow("negative") << -2 << "-2";
        QTest::newRow("largest") << 32767 << "32767";
        QTest::newRow("smallest") << -32768 << "-32768";
    }
    void numberText()
    {
        QFETCH(int, value);
        QFETCH(QString, expected);
        QCOMPARE(NumberText(value), expected);
        // Every value in the table, both limits included, must survive the way to text and back.
        QCOMPARE(int(NumberFromText(NumberText(value))), value);
    }

    // Tabs count as blanks just like spaces, but only at the ends; a text of nothing but blanks
    // becomes empty.
    void trimBlanks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("both ends") << "  C:\\VB\\VB.EXE  " << "C:\\VB\\VB.EXE";
        QTest::newRow("inner blanks kept") << " a b " << "a b";
        QTest::newRow("tabs") << "\ta\t" << "a";
        QTest::newRow("blanks only") << "    " << "";
        QTest::newRow("empty") << "" << "";
    }
    void trimBlanks()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(TrimBlanks(text), expected);
    }
};

QTEST_GUILESS_MAIN(ValueTextTest)
#include "test_value_text.moc"
