// GetKeyValue over a registry held in memory: what it reads, what it leaves,
// and that it always closes what it opened.

#include "core/registry/key_value.h"
#include "support/fake_registry.h"

#include <QtTest>

#include <string>

using namespace kelvarin;
using namespace kelvarin::testing;

namespace {

const std::string kKey = "SOFTWARE\\Kelvarin\\Test";
const std::string kValue = "Entry";

enum class Stored { Value, NoValue, NoKey };
enum class Outcome { True, False, Throws };

} // namespace

// QTest columns and QFETCH need these enums known to the meta-type system, and the macro must
// stand at global scope because it specializes a Qt template.
Q_DECLARE_METATYPE(Stored)
Q_DECLARE_METATYPE(Outcome)

class TestKeyValue : public QObject {
    Q_OBJECT

private slots:
    // Each row starts with "keep" in the output string, so the after column tells three results
    // apart: replaced by the value's text, cleared on False, or left alone when the call throws or
    // the type is neither REG_SZ nor REG_DWORD.
    void readsValue_data()
    {
        QTest::addColumn<Stored>("stored");
        QTest::addColumn<uint>("type");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QByteArray>("after");

        const uint sz = kRegSz;
        const uint dword = kRegDword;
        const QByteArray keep = "keep";
        // Takes ints so that bytes above 0x7F, such as 0xE2, can be listed without a narrowing
        // error where char is signed.
        auto bytes = [](std::initializer_list<int> list) {
            QByteArray b;
            for (int v : list)
                b.append(static_cast<char>(v));
            return b;
        };

        // The explicit length, 20 characters plus the zero, keeps the terminator in the stored
        // data; without it QByteArray would stop before the zero.
        QTest::newRow("REG_SZ text") << Stored::Value << sz << QByteArray("C:\\Tools\\info.exe /x\0", 21) << keep
                                     << Outcome::True << QByteArray("C:\\Tools\\info.exe /x");
        // Three bytes are stored and the text still ends properly, because the rest of the
        // 1024-byte buffer is already zero.
        QTest::newRow("REG_SZ stored without a zero byte") << Stored::Value << sz << QByteArray("abc") << keep
                                                           << Outcome::True << QByteArray("abc");
        QTest::newRow("REG_SZ ends at the first zero byte") << Stored::Value << sz << QByteArray("ab\0cd\0", 6)
                                                            << keep << Outcome::True << QByteArray("ab");
        QTest::newRow("REG_SZ empty") << Stored::Value << sz << QByteArray(1, '\0') << keep << Outcome::True
                                      << QByteArray();
        // The largest text that fits: 1023 characters and the zero fill all 1024 bytes.
        QTest::newRow("REG_SZ filling the buffer, zero last")
            << Stored::Value << sz << QByteArray(1023, 'x') + QByteArray(1, '\0') << keep << Outcome::True
            << QByteArray(1023, 'x');
        QTest::newRow("1024 bytes and no zero byte") << Stored::Value << sz << QByteArray(1024, 'x') << keep
                                                     << Outcome::Throws << keep;
        // Throws although the type is not a string: the missing zero byte counts before the type
        // does. The REG_BINARY row further down has a zero byte and returns True.
        QTest::newRow("another type with no zero byte")
            << Stored::Value << uint(kRegBinary) << QByteArray(1024, '\x7f') << keep << Outcome::Throws << keep;
        // One byte more than the buffer holds makes the read fail, so the result is False with the
        // text cleared, not a throw, even though there is no zero byte here either.
        QTest::newRow("over 1024 bytes") << Stored::Value << sz << QByteArray(1025, 'x') << keep << Outcome::False
                                         << QByteArray();
        QTest::newRow("over 1024 bytes with zero bytes")
            << Stored::Value << sz << QByteArray(2000, '\0') << keep << Outcome::False << QByteArray();
        // The bytes 40 E2 01 00 are 0x0001E240 with the lowest byte first; the text drops leading
        // zeros, giving &h1E240.
        QTest::newRow("REG_DWORD") << Stored::Value << dword << bytes({0x40, 0xE2, 0x01, 0x00}) << keep
                                   << Outcome::True << QByteArray("&h1E240");
        // Only the leading zero of 01020304 goes; zeros inside the number stay, so the bytes are
        // not formatted one by one without padding.
        QTest::newRow("REG_DWORD least significant byte first")
            << Stored::Value << dword << bytes({0x04, 0x03, 0x02, 0x01}) << keep << Outcome::True
            << QByteArray("&h1020304");
        QTest::newRow("REG_DWORD zero") << Stored::Value << dword << bytes({0, 0, 0, 0}) << keep << Outcome::True
                                        << QByteArray("&h0");
        QTest::newRow("REG_DWORD all bits") << Stored::Value << dword << bytes({0xFF, 0xFF, 0xFF, 0xFF}) << keep
                                            << Outcome::True << QByteArray("&hFFFFFFFF");
        QTest::newRow("REG_EXPAND_SZ leaves KeyVal") << Stored::Value << uint(kRegExpandSz)
                                                     << QByteArray("%SystemRoot%\\x.exe\0", 19) << keep
                                                     << Outcome::True << keep;
        QTest::newRow("REG_BINARY leaves KeyVal") << Stored::Value << uint(kRegBinary) << bytes({1, 2, 0}) << keep
                                                  << Outcome::True << keep;
        // Same result as an absent key; the two cases differ in the number of queries, one here
        // and none when the key cannot be opened.
        QTest::newRow("value absent") << Stored::NoValue << sz << QByteArray() << keep << Outcome::False
                                      << QByteArray();
        QTest::newRow("key absent") << Stored::NoKey << sz << QByteArray() << keep << Outcome::False << QByteArray();
    }

    void readsValue()
    {
        QFETCH(Stored, stored);
        QFETCH(uint, type);
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, before);
        QFETCH(Outcome, outcome);
        QFETCH(QByteArray, after);

        FakeRegistry registry;
        // NoValue adds the key alone, so the open succeeds and the query is what fails.
        if (stored != Stored::NoKey)
            registry.AddKey(kKey);
        if (stored == Stored::Value)
            registry.SetValue(kKey, kValue, {type, bytes.toStdString()});

        std::string keyVal = before.toStdString();
        // Starts as Throws so that the catch block has nothing to assign: the value survives only
        // if GetKeyValue never returned.
        Outcome got = Outcome::Throws;
        try {
            got = GetKeyValue(registry, kHKeyLocalMachine, kKey, kValue, keyVal) ? Outcome::True : Outcome::False;
        } catch (const RegistryValueError&) {
            // The key must already be closed when the failure reaches us.
            QVERIFY(registry.AllKeysClosed());
        }
        QCOMPARE(got, outcome);
        // Compares the full length, so a zero byte or anything after it left in the string would
        // show up as a difference.
        QCOMPARE(QByteArray::fromStdString(keyVal), after);
        QVERIFY(registry.AllKeysClosed());

        // The key is opened under the given root, with options 0 and the
        // About box's access mask, and read into a zeroed 1024-byte buffer.
        QCOMPARE(registry.opens.size(), std::size_t{1});
        // Indexing is in range because a failed size comparison above has already left the
        // function.
        QCOMPARE(registry.opens[0].root, kHKeyLocalMachine);
        QCOMPARE(registry.opens[0].key, kKey);
        QCOMPARE(registry.opens[0].options, 0u);
        QCOMPARE(registry.opens[0].accessMask, 0x2003Fu);
        QCOMPARE(registry.queries.size(), std::size_t{stored == Stored::NoKey ? 0u : 1u});
        for (const auto& query : registry.queries) {
            QCOMPARE(query.value, kValue);
            QCOMPARE(query.bufferSize, 1024u);
            QVERIFY(query.bufferZeroed);
        }
    }
};

QTEST_GUILESS_MAIN(TestKeyValue)
#include "test_key_value.moc"
