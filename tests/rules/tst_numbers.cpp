/*
 * Checks the number helpers of the rules layer with Qt's data-driven tests. Each *_data slot fills
 * a table of named rows, and its twin slot fetches one row at a time and compares the helper's
 * result. The rows fix how a typed field is read into a number, how halves round, how hours are
 * printed per locale, and how day keys and fields are formed.
 */
#include "rules/Numbers.h"

#include <QtTest>

#include <climits>

class TestNumbers : public QObject {
    Q_OBJECT

private slots:
    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("value");
        // leadingNumber skips leading blanks, then reads digits with at most one point, and the
        // first other character ends the number: "7,5" gives 7 and "1.2.3" gives 1.2. Text with no
        // digit before such a character gives 0, and that includes a minus sign and leading
        // control bytes.
        QTest::newRow("decimal point") << "7.5" << 7.5f;
        QTest::newRow("leading blanks") << "   8" << 8.0f;
        QTest::newRow("trailing blanks of a field") << "7.5  " << 7.5f;
        QTest::newRow("comma ends the number") << "7,5" << 7.0f;
        QTest::newRow("second point ends it") << "1.2.3" << 1.2f;
        QTest::newRow("trailing point") << "7." << 7.0f;
        QTest::newRow("leading point") << ".5" << 0.5f;
        QTest::newRow("letters after") << "12abc" << 12.0f;
        QTest::newRow("empty") << "" << 0.0f;
        QTest::newRow("blank") << "     " << 0.0f;
        QTest::newRow("point alone") << "." << 0.0f;
        QTest::newRow("not a number") << "abc" << 0.0f;
        QTest::newRow("sign is no digit") << "-3" << 0.0f;
        QTest::newRow("damaged bytes") << QString::fromUtf8("\x01\x02"
                                                            "7")
                                       << 0.0f;
    }
    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(float, value);
        // The leading :: calls the free function and not this slot of the same name.
        QCOMPARE(::leadingNumber(text), value);
    }

    void roundHalfEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("rounded");
        // Ties go to the even neighbour, so 0.5 and 2.5 fall to 0 and 2, while 1.5 and -1.5 move
        // to 2 and -2. A value beyond the int range gives INT_MAX.
        QTest::newRow("0.5 down") << 0.5 << 0;
        QTest::newRow("1.5 up") << 1.5 << 2;
        QTest::newRow("2.5 down") << 2.5 << 2;
        QTest::newRow("2.4") << 2.4 << 2;
        QTest::newRow("2.6") << 2.6 << 3;
        QTest::newRow("-0.5") << -0.5 << 0;
        QTest::newRow("-1.5") << -1.5 << -2;
        QTest::newRow("huge clamps") << 1e20 << INT_MAX;
    }
    void roundHalfEven()
    {
        QFETCH(double, value);
        QFETCH(int, rounded);
        QCOMPARE(::roundHalfEven(value), rounded);
    }

    void hourText_data()
    {
        QTest::addColumn<float>("hours");
        QTest::addColumn<QString>("czech");
        QTest::addColumn<QString>("c");
        // The same value is printed with the Czech decimal comma and with the C locale's point,
        // never with a group separator, and whole values carry no decimals. 21 * 7.6f is a float
        // product, yet its text is 159,6 with no stray digits.
        QTest::newRow("half") << 21 * 7.5f << "157,5"
                              << "157.5";
        QTest::newRow("whole, no grouping") << 250 * 7.5f << "1875"
                                            << "1875";
        QTest::newRow("single precision product") << 21 * 7.6f << "159,6"
                                                  << "159.6";
        QTest::newRow("quarter of 7.6") << 62 * 7.6f << "471,2"
                                        << "471.2";
        QTest::newRow("zero") << 0.0f << "0"
                              << "0";
        QTest::newRow("large, no grouping") << 12345.5f << "12345,5"
                                            << "12345.5";
    }
    void hourText()
    {
        QFETCH(float, hours);
        QFETCH(QString, czech);
        QFETCH(QString, c);
        QCOMPARE(::hourText(hours, QLocale(QLocale::Czech, QLocale::CzechRepublic)), czech);
        QCOMPARE(::hourText(hours, QLocale::c()), c);
    }

    void keysAndFields()
    {
        // dayMonthKey joins day and month with one point and adds none at the end, while
        // dayMonthText ends with a point. trimmedField drops NUL characters as well as blanks, so
        // six NULs read as empty.
        QCOMPARE(dayMonthKey(1, 5), QStringLiteral("1.5"));
        QCOMPARE(dayMonthText(24, 12), QStringLiteral("24.12."));
        QCOMPARE(trimmedField(QStringLiteral("  1.5. ")), QStringLiteral("1.5."));
        QCOMPARE(trimmedField(QString(6, QChar(0))), QString());
    }
};

QTEST_GUILESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
