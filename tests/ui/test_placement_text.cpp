// The stored text form of placement values and the twips/pixel conversion.

#include "core/formats/placement_text.h"
#include "core/formats/placement_units.h"

#include <QtTest>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

using namespace kelvarin;

namespace {

// Checks three conversions of placement values: text to float, float to text, and twips to pixels
// with clamping. Slots ending in _data fill the table for the slot of the same name, which runs
// once per row; the other two tests loop over many values and check writing and reading against
// each other. Floats are compared with == and reported through Mismatch(), so a neighbouring float
// counts as a failure.
constexpr float kLargest = std::numeric_limits<float>::max();
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// No row expects this number from its own text, so getting it back shows that the reader gave up
// and returned the default.
constexpr float kFallback = 4321.0F;

// Turns the text into a QString so that a failing QCOMPARE prints both sides.
QString Shown(const std::string& text)
{
    return QString::fromStdString(text);
}

// QCOMPARE on floats is fuzzy; placement values must match exactly.
QByteArray Mismatch(float actual, float expected)
{
    // Nine significant digits tell any two different floats apart; with seven, a failure could
    // print the same number twice.
    return "actual " + QByteArray::number(static_cast<double>(actual), 'g', 9) + ", expected "
        + QByteArray::number(static_cast<double>(expected), 'g', 9);
}

// Any float but not-a-number, drawn evenly over bit patterns so every
// magnitude from the smallest subnormal to the largest is met.
float RandomFiniteFloat(std::mt19937& random)
{
    // Patterns with all exponent bits set are infinities or not-a-numbers, 1 in 256 of them all,
    // so the loop seldom needs a second draw.
    for (;;) {
        const std::uint32_t bits = random();
        float value;
        // Copying the bytes reinterprets them as a float without breaking the aliasing rules a
        // pointer cast would break.
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value))
            return value;
    }
}

} // namespace

class TestPlacementText : public QObject {
    Q_OBJECT

private slots:
    void readsNumbers_data();
    void readsNumbers();
    void writesSevenDigitText_data();
    void writesSevenDigitText();
    void anyFloatWritesPlainRoundedText();
    void wholePixelTwipsRoundTripExactly();
    void twipsToPixels_data();
    void twipsToPixels();
};

void TestPlacementText::readsNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("expected");

    QTest::newRow("whole") << "1000" << 1000.0F;
    QTest::newRow("blanks around") << " \t 6500  " << 6500.0F;
    QTest::newRow("minus") << "-15" << -15.0F;
    QTest::newRow("plus") << "+15" << 15.0F;
    QTest::newRow("fraction") << "433.3333" << 433.3333F;
    QTest::newRow("fraction only") << ".5" << 0.5F;
    QTest::newRow("trailing point") << "5." << 5.0F;
    QTest::newRow("leading zeros") << "0001000" << 1000.0F;
    QTest::newRow("exponent") << "1e3" << 1000.0F;
    QTest::newRow("negative exponent") << "-2.5E-1" << -0.25F;
    QTest::newRow("zero") << "0" << 0.0F;
    QTest::newRow("1e30 fits a float") << "1e30" << 1e30F;
    QTest::newRow("-1e30 fits a float") << "-1e30" << -1e30F;

    // Beyond single precision: clamped, never infinite.
    QTest::newRow("just past the float range") << "3.5e38" << kLargest;
    QTest::newRow("far past, negative") << "-1e300" << -kLargest;
    // The exponent itself overflows every built-in integer type. A reader that let its count wrap
    // round could end up with a small or negative exponent instead of the clamped value.
    QTest::newRow("exponent longer than any integer") << "1e99999999999999999999999" << kLargest;
    QTest::newRow("four hundred digits") << QString("1") + QString(400, '0') << kLargest;
    QTest::newRow("too small to hold") << "1e-60" << 0.0F;
    // The expected zero has no sign, but readsNumbers() compares with ==, for which -0 and 0 are
    // equal.
    QTest::newRow("too small, negative") << "-1e-99999999999999999999" << 0.0F;
    // The digits alone stand for 1e-60, which a float cannot hold, yet 1e-60 times 1e65 is 1e5.
    // Rounding to float before applying the exponent would give 0.
    QTest::newRow("small mantissa, large exponent") << QString("0.") + QString(59, '0') + "1e65" << 1e5F;

    // Not a number: the key's default.
    QTest::newRow("empty") << "" << kFallback;
    QTest::newRow("blanks only") << "   " << kFallback;
    QTest::newRow("letters") << "left" << kFallback;
    QTest::newRow("number then letters") << "12abc" << kFallback;
    QTest::newRow("blank inside") << "1 000" << kFallback;
    QTest::newRow("decimal comma") << "1,5" << kFallback;
    QTest::newRow("two signs") << "--5" << kFallback;
    QTest::newRow("sign alone") << "-" << kFallback;
    QTest::newRow("point alone") << "." << kFallback;
    QTest::newRow("exponent alone") << "e5" << kFallback;
    QTest::newRow("exponent without digits") << "1e+" << kFallback;
    QTest::newRow("two points") << "1.2.3" << kFallback;
    QTest::newRow("hexadecimal") << "0x10" << kFallback;
    QTest::newRow("infinity word") << "inf" << kFallback;
    QTest::newRow("not-a-number word") << "nan" << kFallback;
    // The zero byte is appended as a QChar because a plain literal would end there. The
    // std::string made from this text still holds all four characters.
    QTest::newRow("zero byte inside") << QString("12") + QChar(0) + "3" << kFallback;
}

void TestPlacementText::readsNumbers()
{
    QFETCH(QString, text);
    QFETCH(float, expected);
    const std::string bytes = text.toStdString();
    const float value = ReadPlacementValue(bytes, kFallback);
    QVERIFY(std::isfinite(value));
    QVERIFY2(value == expected, Mismatch(value, expected));
}

void TestPlacementText::writesSevenDigitText_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("default left") << 1000.0F << "1000";
    QTest::newRow("default width") << 6500.0F << "6500";
    QTest::newRow("zero") << 0.0F << "0";
    QTest::newRow("negative zero") << -0.0F << "0";
    QTest::newRow("negative whole") << -15.0F << "-15";
    QTest::newRow("seven digits kept") << 1234567.0F << "1234567";
    QTest::newRow("eight digits rounded, no exponent") << 12345678.0F << "12345680";
    // Floats of this size are 16 apart. The nine digits of 251658208 are cut to seven by rounding,
    // and zeros hold the last two places.
    QTest::newRow("clamped far edge") << 251658208.0F << "251658200";
    QTest::newRow("fraction rounded") << 6500.0F / 15.0F << "433.3333";
    QTest::newRow("negative fraction") << -1234.5F << "-1234.5";
    QTest::newRow("tenth") << 0.1F << "0.1";
    QTest::newRow("third") << 1.0F / 3.0F << "0.3333333";
    QTest::newRow("small") << 1e-7F << "0.0000001";
    QTest::newRow("rounds up to a new digit") << 9999999.5F << "10000000";
    // Seven digits of 3.4028235e38 round down to 3.402823e38, so the written text stays inside the
    // float range and reads back without clamping.
    QTest::newRow("largest float") << kLargest << "340282300000000000000000000000000000000";
    QTest::newRow("most negative float") << -kLargest << "-340282300000000000000000000000000000000";
    // An infinity is written as the largest finite value of its sign, so the stored text holds
    // digits that the reader accepts.
    QTest::newRow("infinity") << kInfinity << "340282300000000000000000000000000000000";
    QTest::newRow("negative infinity") << -kInfinity << "-340282300000000000000000000000000000000";
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << "0";
    // The value is about 1.401298e-45: 44 zeros follow the point and the first significant digit
    // stands in place 45.
    QTest::newRow("smallest subnormal")
        << std::numeric_limits<float>::denorm_min() << QString("0.") + QString(44, '0') + "1401298";
}

void TestPlacementText::writesSevenDigitText()
{
    QFETCH(float, value);
    QFETCH(QString, text);
    QCOMPARE(Shown(PlacementValueText(value)), text);
}

// Every finite float: plain digits, at most seven significant, the value of the
// C library's seven-digit rounding, and read back as the C library reads it.
void TestPlacementText::anyFloatWritesPlainRoundedText()
{
    // The seed is fixed, so each run meets the same 200000 values and a failure can be repeated.
    std::mt19937 random(20240611);
    for (int i = 0; i < 200000; ++i) {
        const float value = RandomFiniteFloat(random);
        const std::string text = PlacementValueText(value);
        const QByteArray where = QByteArray::number(static_cast<double>(value), 'g', 9) + " -> " + text.c_str();

        // The allowed characters leave out "e" and "+", which rules out exponent form as well as
        // words such as "inf".
        QVERIFY2(text.find_first_not_of("-0123456789.") == std::string::npos, where);
        QVERIFY2(text.back() != '.', where);
        // Closing zeros are refused only after a point. In a whole number such as 12345680 the
        // last zero holds a place.
        if (text.find('.') != std::string::npos)
            QVERIFY2(text.back() != '0', where);
        // Negative zero does not compare below 0, so the check wants no minus sign for it.
        QVERIFY2((text.front() == '-') == (value < 0 && text != "0"), where);
        const std::size_t firstSignificant = text.find_first_of("123456789");
        // A text without any digit from 1 to 9 is a plain zero and has nothing to count.
        if (firstSignificant != std::string::npos) {
            std::string significant = text.substr(firstSignificant);
            // With the point and the closing zeros gone, only significant digits are left:
            // 12345680 becomes 1234568, which is seven.
            std::erase(significant, '.');
            while (!significant.empty() && significant.back() == '0')
                significant.pop_back();
            QVERIFY2(significant.size() <= 7, where);
        }

        char reference[64];
        // One digit before the point and six after it make seven significant digits, the same
        // precision as the text under test.
        std::snprintf(reference, sizeof reference, "%.6e", static_cast<double>(value));
        QVERIFY2(std::strtod(text.c_str(), nullptr) == std::strtod(reference, nullptr), where);
        QVERIFY2(ReadPlacementValue(text, kFallback) == std::strtof(text.c_str(), nullptr), where);
    }
}

// Pixel positions and sizes are stored as whole twips; those of up to seven
// digits read back as the same value and write as the same text.
void TestPlacementText::wholePixelTwipsRoundTripExactly()
{
    // 666666 pixels make 9999990 twips, the largest multiple of 15 with seven digits. The step of
    // 37 divides the span of 1333332 evenly, so both ends and 0 are met.
    for (int pixels = -666666; pixels <= 666666; pixels += 37) {
        const float twips = TwipsFromPixels(pixels);
        const std::string text = PlacementValueText(twips);
        QCOMPARE(Shown(text), QString::number(pixels * 15));
        const float readBack = ReadPlacementValue(text, kFallback);
        QVERIFY2(readBack == twips, Mismatch(readBack, twips));
    }
}

void TestPlacementText::twipsToPixels_data()
{
    QTest::addColumn<float>("twips");
    QTest::addColumn<bool>("isSize");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<float>("clamped");

    QTest::newRow("whole pixels") << 1500.0F << false << 100 << 1500.0F;
    QTest::newRow("rounds up") << 1000.0F << false << 67 << 1000.0F;
    QTest::newRow("rounds down") << 6500.0F << true << 433 << 6500.0F;
    QTest::newRow("layout width, rounds up") << 1467.0F << true << 98 << 1467.0F;
    QTest::newRow("layout width, rounds down") << 4092.0F << true << 273 << 4092.0F;
    // 22.5 twips are 1.5 pixels. Halves go away from zero, so this gives 2 and the negative twin
    // below gives -2.
    QTest::newRow("half a pixel goes up") << 22.5F << false << 2 << 22.5F;
    QTest::newRow("negative half a pixel goes down") << -22.5F << false << -2 << -22.5F;
    QTest::newRow("negative position") << -1000.0F << false << -67 << -1000.0F;
    QTest::newRow("position far right") << 1e30F << false << kLargestWindowPixels << 251658208.0F;
    QTest::newRow("position far left") << -1e30F << false << -kLargestWindowPixels << -251658208.0F;
    QTest::newRow("largest float position") << kLargest << false << kLargestWindowPixels << 251658208.0F;
    QTest::newRow("huge size") << 1e30F << true << kLargestWindowPixels << 251658208.0F;
    // A size has 0 as its lower bound, so a negative one clamps to 0 in pixels and in twips, while
    // a negative position is kept.
    QTest::newRow("negative size") << -6500.0F << true << 0 << 0.0F;
    QTest::newRow("most negative size") << -kLargest << true << 0 << 0.0F;
    // 251658000 / 15 is exactly 16777200, and a float holds the twips exactly, so nothing is
    // rounded or clamped here.
    QTest::newRow("just inside the size bound") << 251658000.0F << true << 16777200 << 251658000.0F;
}

void TestPlacementText::twipsToPixels()
{
    QFETCH(float, twips);
    QFETCH(bool, isSize);
    QFETCH(int, pixels);
    QFETCH(float, clamped);
    const PixelRange range = isSize ? kSizePixels : kPositionPixels;
    QCOMPARE(PixelsFromTwips(twips, range), pixels);
    // Neighbouring floats at the far bound differ by 16 in 251658208, which a fuzzy comparison
    // would let pass.
    const float held = ClampTwips(twips, range);
    QVERIFY2(held == clamped, Mismatch(held, clamped));
}

QTEST_APPLESS_MAIN(TestPlacementText)
#include "test_placement_text.moc"
