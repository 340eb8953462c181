// How "Change it!" reads the typed answer: verdict and rounded object number.

#include "core/formats/object_number_answer.h"

#include <QtTest>

#include <string>

using namespace kelvarin;

// Checks how ReadObjectNumberAnswer sorts typed bytes into a verdict and, when accepted, a number
// from 0 to 255. reads_data() lists texts with their expected outcome and reads() runs once for
// each row, while everyWholeNumberReadsAsItself() sweeps whole numbers in a loop. The metatype
// lets the verdict enum serve as a column type in that table.
Q_DECLARE_METATYPE(kelvarin::AnswerVerdict)

class TestObjectNumberAnswer : public QObject {
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void everyWholeNumberReadsAsItself();
};

void TestObjectNumberAnswer::reads_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<AnswerVerdict>("verdict");
    QTest::addColumn<int>("value");

    using enum AnswerVerdict;
    // Rejected rows can leave value at 0, since reads() does not compare it for them.
    auto row = [](const char* tag, QByteArray text, AnswerVerdict verdict, int value = 0) {
        QTest::newRow(tag) << text << verdict << value;
    };
    // The range ends and just beyond them.
    row("0", "0", Accepted, 0);
    row("255", "255", Accepted, 255);
    row("256", "256", OutOfRange);
    row("-1", "-1", OutOfRange);
    // The range is tested on the number as typed, fraction included.
    row("255.4", "255.4", OutOfRange);
    row("-0.3", "-0.3", OutOfRange);
    row("255.0", "255.0", Accepted, 255);
    // A double would round this text to exactly 255, so the row holds only if the far digit is
    // weighed as typed.
    row("255 and a far fraction", "255.0000000000000000000001", OutOfRange);
    row("-0", "-0", Accepted, 0);
    row("-0.000", "-0.000", Accepted, 0);
    // A minus sign alone does not put a number out of range, as "-0.000" shows; one nonzero digit
    // behind it does.
    row("-0.0000000000000000000001", "-0.0000000000000000000001", OutOfRange);
    row("many leading zeros", "0000000000000000000000000012", Accepted, 12);
    row("a long number", "1000000000000000000000000000", OutOfRange);
    // Rounding: to the nearest, a half to the even neighbour.
    row("12.5", "12.5", Accepted, 12);
    row("13.5", "13.5", Accepted, 14);
    row("0.5", "0.5", Accepted, 0);
    row("254.5", "254.5", Accepted, 254);
    row("253.5", "253.5", Accepted, 254);
    row("12.49999", "12.49999", Accepted, 12);
    // The far digit lifts the number past the half, so it goes up to 13 where plain 12.5 goes to
    // the even 12.
    row("12.5 and a far digit", "12.5000000000000000000001", Accepted, 13);
    row("12.50000", "12.50000", Accepted, 12);
    row("254.6", "254.6", Accepted, 255);
    row(".5", ".5", Accepted, 0);
    row(".51", ".51", Accepted, 1);
    row("7.", "7.", Accepted, 7);
    row("plus sign", "+7", Accepted, 7);
    // Blanks around the number are ignored, not inside it.
    row("blanks around", " 7 ", Accepted, 7);
    row("tabs and line breaks around", "\t 42\r\n", Accepted, 42);
    row("blank inside", "1 2", NotANumber);
    row("blank after the sign", "- 1", NotANumber);
    // The empty text is Cancel; everything else that is not a number is
    // rejected.
    row("empty", "", Empty);
    row("blanks only", "   ", NotANumber);
    row("letters", "abc", NotANumber);
    row("number then letters", "12abc", NotANumber);
    row("exponent", "1e2", NotANumber);
    row("nan", "nan", NotANumber);
    row("inf", "inf", NotANumber);
    row("-inf", "-inf", NotANumber);
    row("hexadecimal", "0x10", NotANumber);
    row("comma decimal", "12,5", NotANumber);
    row("point alone", ".", NotANumber);
    row("sign alone", "-", NotANumber);
    row("two signs", "+-1", NotANumber);
    row("two points", "1.2.3", NotANumber);
    // The length of 3 keeps the bytes from the NUL on, and splitting the literal stops \0 and 2
    // from joining into one octal escape.
    row("NUL inside", QByteArray("1\0" "2", 3), NotANumber);
    row("full-width digits", "\xef\xbc\x91\xef\xbc\x92", NotANumber);
}

void TestObjectNumberAnswer::reads()
{
    QFETCH(QByteArray, text);
    QFETCH(AnswerVerdict, verdict);
    QFETCH(int, value);

    // The view carries its length, so a NUL inside the text reaches the reader instead of ending
    // it.
    const ObjectNumberAnswer answer = ReadObjectNumberAnswer(std::string_view(text.constData(), std::size_t(text.size())));
    QCOMPARE(answer.verdict, verdict);
    if (verdict == AnswerVerdict::Accepted)
        QCOMPARE(int(answer.value), value);
}

void TestObjectNumberAnswer::everyWholeNumberReadsAsItself()
{
    // The sweep crosses both edges: -1 and 256 must be refused, 0 and 255 accepted.
    for (int n = -300; n <= 300; ++n) {
        const std::string text = std::to_string(n);
        const ObjectNumberAnswer answer = ReadObjectNumberAnswer(text);
        if (n < 0 || n > 255) {
            QCOMPARE(answer.verdict, AnswerVerdict::OutOfRange);
        } else {
            QCOMPARE(answer.verdict, AnswerVerdict::Accepted);
            QCOMPARE(int(answer.value), n);
        }
    }
}

QTEST_APPLESS_MAIN(TestObjectNumberAnswer)
#include "test_object_number_answer.moc"
