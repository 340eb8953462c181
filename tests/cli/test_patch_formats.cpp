// CRC32, IPS and BPS on byte strings: round trips, exact encodings, and every
// way a patch can be damaged or reach outside the file.

#include "core/formats/patch/bps_patch.h"
#include "core/formats/patch/crc32.h"
#include "core/formats/patch/ips_patch.h"
#include "support/bps_writer.h"
#include "support/synthetic_rom.h"

#include <QtTest>

#include <string_view>

using namespace kelvarin::patch;
using kelvarin::testing::BpsWriter;
using kelvarin::testing::RandomBytes;

// Qt Test keeps the cells of a data table by metatype, so types Qt does not know are declared
// here, at global scope, before a column uses them.
Q_DECLARE_METATYPE(kelvarin::patch::PatchFault)
Q_DECLARE_METATYPE(kelvarin::patch::Bytes)
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

enum class Format { Ips, Bps };

// The view of a literal ends at its first zero byte, so bytes that include zeros are written as
// brace lists instead.
Bytes Text(std::string_view s) { return Bytes(s.begin(), s.end()); }

Bytes Joined(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A BPS patch body (everything before the CRCs) sealed with the footer.
Bytes SealBps(Bytes body, std::uint32_t sourceCrc, std::uint32_t targetCrc)
{
    // The footer is 12 bytes: source CRC, target CRC, patch CRC, each with its low byte first, so
    // 0x11223344 is stored as 44 33 22 11.
    for (std::uint32_t crc : {sourceCrc, targetCrc})
        for (int shift = 0; shift < 32; shift += 8)
            body.push_back(static_cast<std::uint8_t>(crc >> shift));
    // The patch's own CRC covers the body and the two CRCs before it, so it can be computed only
    // once those are appended.
    const std::uint32_t own = Crc32(body);
    for (int shift = 0; shift < 32; shift += 8)
        body.push_back(static_cast<std::uint8_t>(own >> shift));
    return body;
}

Bytes Make(Format format, const Bytes& source, const Bytes& target)
{
    return format == Format::Ips ? MakeIpsPatch(source, target) : MakeBpsPatch(source, target);
}

PatchOutcome Apply(Format format, const Bytes& source, const Bytes& patch)
{
    return format == Format::Ips ? ApplyIpsPatch(source, patch) : ApplyBpsPatch(source, patch);
}

} // namespace

// This one has to wait until Format is declared, and it must stand outside the unnamed namespace
// because it specializes a Qt template.
Q_DECLARE_METATYPE(Format)

class TestPatchFormats : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests. A slot with the same name plus _data is called
    // first, and the test then runs once for each row it added.
    void crc32_data();
    void crc32();

    void roundTrip_data();
    void roundTrip();

    void ipsRecordsAreBigEndianOffsetLengthAndBytes();
    void ipsAppliesRunRecordsAndAcceptsItsOwnLengthAfterTheMarker();
    void ipsNeverStartsARecordAtTheOffsetThatSpellsEof_data();
    void ipsNeverStartsARecordAtTheOffsetThatSpellsEof();
    void ipsFaults_data();
    void ipsFaults();

    void bpsHeaderNumbersUseTheFormatsEncoding();
    void bpsCarriesShortGapsAlong_data();
    void bpsCarriesShortGapsAlong();
    void bpsAppliesCopiesFromSourceAndTarget();
    void bpsFaults_data();
    void bpsFaults();
};

void TestPatchFormats::crc32_data()
{
    // The column names are the link to the test: QFETCH looks a value up by the name of its
    // variable, with the same type.
    QTest::addColumn<Bytes>("bytes");
    QTest::addColumn<quint32>("crc");
    QTest::newRow("empty") << Bytes{} << 0x00000000u;
    QTest::newRow("check value") << Text("123456789") << 0xCBF43926u;
    QTest::newRow("fox") << Text("The quick brown fox jumps over the lazy dog") << 0x414FA339u;
}

void TestPatchFormats::crc32()
{
    QFETCH(Bytes, bytes);
    QFETCH(quint32, crc);
    QCOMPARE(Crc32(bytes), crc);
}

void TestPatchFormats::roundTrip_data()
{
    QTest::addColumn<Format>("format");
    QTest::addColumn<Bytes>("source");
    QTest::addColumn<Bytes>("target");

    const Bytes source = RandomBytes(200000, 7);
    // XOR with a value other than zero always changes a byte, so each offset listed is a real
    // difference.
    auto edited = [&](std::initializer_list<std::size_t> offsets) {
        Bytes target = source;
        for (std::size_t offset : offsets)
            target[offset] ^= 0xA5;
        return target;
    };
    Bytes longRun = source; // longer than one IPS record can hold
    // The complement differs from the source at each of the 70000 positions. An IPS length has 16
    // bits, at most 65535, so this run needs more than one record.
    for (std::size_t i = 1000; i < 1000 + 70000; ++i)
        longRun[i] = static_cast<std::uint8_t>(~source[i]);
    Bytes runOfOneByte = source;
    // Source bytes that happen to be 0x11 already stay equal, so the changed stretch may have
    // small gaps.
    std::fill(runOfOneByte.begin() + 5000, runOfOneByte.begin() + 9000, 0x11);

    for (Format format : {Format::Ips, Format::Bps}) {
        const char* name = format == Format::Ips ? "IPS" : "BPS";
        QTest::addRow("%s no edit", name) << format << source << source;
        QTest::addRow("%s first byte", name) << format << source << edited({0});
        QTest::addRow("%s last byte", name) << format << source << edited({source.size() - 1});
        // The offsets 3, 8, 13 and 19 leave 4, 4 and 5 unchanged bytes between them, while 5001
        // and 5003 leave just one. This exercises the choice between joining neighbouring edits
        // and splitting them.
        QTest::addRow("%s scattered, some 4 or 5 apart", name)
            << format << source << edited({3, 8, 13, 19, 5000, 5001, 5003, 123456, 199998});
        QTest::addRow("%s run of 70000", name) << format << source << longRun;
        QTest::addRow("%s run of one value", name) << format << source << runOfOneByte;
        QTest::addRow("%s every byte", name) << format << source << RandomBytes(source.size(), 8);
        QTest::addRow("%s empty file", name) << format << Bytes{} << Bytes{};
    }
}

void TestPatchFormats::roundTrip()
{
    QFETCH(Format, format);
    QFETCH(Bytes, source);
    QFETCH(Bytes, target);

    const Bytes patch = Make(format, source, target);
    const PatchOutcome outcome = Apply(format, source, patch);
    // The fault is compared first, so a refused patch shows its reason and not just a differing
    // target.
    QCOMPARE(outcome.fault, PatchFault::None);
    QVERIFY(outcome.target == target);
}

void TestPatchFormats::ipsRecordsAreBigEndianOffsetLengthAndBytes()
{
    // The file must reach past 0x10203, an offset whose three bytes 01 02 03 all differ and so
    // reveal their order. The two neighbouring changes share one record of length 2.
    Bytes source(0x20000, 0);
    Bytes target = source;
    target[0x10203] = 0xAA;
    target[0x10204] = 0xBB;
    const Bytes expected = Joined({Text("PATCH"), {0x01, 0x02, 0x03, 0x00, 0x02, 0xAA, 0xBB}, Text("EOF")});
    QVERIFY(MakeIpsPatch(source, target) == expected);
}

void TestPatchFormats::ipsAppliesRunRecordsAndAcceptsItsOwnLengthAfterTheMarker()
{
    const Bytes source(16, 0x00);
    // Bytes 2-3 from data, then 5 times 0x7E from 8 on; then the file's own length.
    const Bytes patch = Joined({Text("PATCH"), {0x00, 0x00, 0x02, 0x00, 0x02, 0x01, 0x02},
                                {0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x05, 0x7E}, Text("EOF"), {0x00, 0x00, 0x10}});
    // A length of 0 marks a run: the count 00 05 and the byte 7E follow it. The three bytes after
    // EOF give the length 0x10, or 16, which equals the source's and is therefore accepted.
    const PatchOutcome outcome = ApplyIpsPatch(source, patch);
    QCOMPARE(outcome.fault, PatchFault::None);
    const Bytes expected{0, 0, 1, 2, 0, 0, 0, 0, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0, 0, 0};
    QVERIFY(outcome.target == expected);
}

void TestPatchFormats::ipsNeverStartsARecordAtTheOffsetThatSpellsEof_data()
{
    QTest::addColumn<std::size_t>("first");
    QTest::addColumn<std::size_t>("count");
    // The braces give each value the exact type of its column, which Qt Test checks as a row is
    // filled.
    QTest::newRow("one byte at the offset") << std::size_t{kIpsEndMarkerOffset} << std::size_t{1};
    QTest::newRow("a run starting there") << std::size_t{kIpsEndMarkerOffset} << std::size_t{300};
    // 0x10000 bytes before it: the first 65,535-byte record would end right there.
    QTest::newRow("a long run split there") << std::size_t{kIpsEndMarkerOffset - 0xFFFF} << std::size_t{0x20000};
}

void TestPatchFormats::ipsNeverStartsARecordAtTheOffsetThatSpellsEof()
{
    QFETCH(std::size_t, first);
    QFETCH(std::size_t, count);
    // The source extends 0x30000 bytes past the marker offset, enough for the longest row, which
    // ends 0x10001 bytes after it. The letters EOF read as a big-endian offset are 0x454F46, so
    // the file has to be over 4 MB to get there.
    const Bytes source(kIpsEndMarkerOffset + 0x30000, 0x33);
    Bytes target = source;
    for (std::size_t i = first; i < first + count; ++i)
        target[i] = 0x44;

    const Bytes patch = MakeIpsPatch(source, target);
    // A record there would read as the end marker, and the rest as garbage.
    const PatchOutcome outcome = ApplyIpsPatch(source, patch);
    QCOMPARE(outcome.fault, PatchFault::None);
    QVERIFY(outcome.target == target);
}

void TestPatchFormats::ipsFaults_data()
{
    QTest::addColumn<Bytes>("patch");
    QTest::addColumn<PatchFault>("fault");
    // The offset is where the faulty record starts in the patch, not where the bytes run out. The
    // first record follows the five bytes of the magic, hence the many fives.
    QTest::addColumn<quint64>("offset");

    const Bytes magic = Text("PATCH");
    const Bytes end = Text("EOF");
    QTest::newRow("not IPS") << Text("PATCX") << PatchFault::NotAPatch << quint64{0};
    QTest::newRow("too short for the magic") << Text("PAT") << PatchFault::NotAPatch << quint64{0};
    QTest::newRow("no end marker") << magic << PatchFault::MissingEndMarker << quint64{5};
    // The record is complete, with offset 1, length 1 and the byte 9. The next one or the marker
    // is due at 5 + 6 = 11, where the patch stops.
    QTest::newRow("no end marker after a record")
        << Joined({magic, {0, 0, 1, 0, 1, 9}}) << PatchFault::MissingEndMarker << quint64{11};
    // Leftover bytes too few for an offset count as a cut record, whereas no bytes at all count as
    // a missing marker.
    QTest::newRow("offset cut short") << Joined({magic, {0, 0}}) << PatchFault::Truncated << quint64{5};
    QTest::newRow("length cut short") << Joined({magic, {0, 0, 1, 0}}) << PatchFault::Truncated << quint64{5};
    QTest::newRow("data cut short") << Joined({magic, {0, 0, 1, 0, 3, 9, 9}}) << PatchFault::Truncated
                                    << quint64{5};
    // Offset 1 and length 0 announce a run of 2, but the byte to repeat is missing.
    QTest::newRow("run cut short") << Joined({magic, {0, 0, 1, 0, 0, 0, 2}}) << PatchFault::Truncated
                                   << quint64{5};
    QTest::newRow("run of length 0") << Joined({magic, {0, 0, 1, 0, 0, 0, 0, 7}, end})
                                     << PatchFault::EmptyRunRecord << quint64{5};
    // Two bytes from offset 15 would end at 17, one past the 16-byte source that ipsFaults uses.
    // The run below gets there too, with 1 + 16.
    QTest::newRow("record past the end") << Joined({magic, {0, 0, 15, 0, 2, 1, 2}, end})
                                         << PatchFault::WritesOutsideFile << quint64{5};
    QTest::newRow("record far past the end") << Joined({magic, {0x7F, 0, 0, 0, 1, 1}, end})
                                             << PatchFault::WritesOutsideFile << quint64{5};
    QTest::newRow("run past the end") << Joined({magic, {0, 0, 1, 0, 0, 0, 16, 7}, end})
                                      << PatchFault::WritesOutsideFile << quint64{5};
    QTest::newRow("file grown after the marker") << Joined({magic, end, {0, 0, 17}})
                                                 << PatchFault::ChangesFileLength << quint64{8};
    QTest::newRow("file cut after the marker") << Joined({magic, end, {0, 0, 8}}) << PatchFault::ChangesFileLength
                                               << quint64{8};
    // A single byte cannot be a three-byte length, so it is reported as stray data and not as a
    // change of length.
    QTest::newRow("data after the marker") << Joined({magic, end, {1}}) << PatchFault::DataAfterEnd << quint64{8};
}

void TestPatchFormats::ipsFaults()
{
    QFETCH(Bytes, patch);
    QFETCH(PatchFault, fault);
    QFETCH(quint64, offset);
    // The length of 16 is part of the table: its rows with 15, 16, 17 and 8 are chosen around it.
    const Bytes source(16, 0);
    const PatchOutcome outcome = ApplyIpsPatch(source, patch);
    QCOMPARE(outcome.fault, fault);
    QCOMPARE(outcome.patchOffset, offset);
}

void TestPatchFormats::bpsHeaderNumbersUseTheFormatsEncoding()
{
    // 128 = 0x00 0x80 and 300 = 0x2C 0x81: each continuation byte adds one.
    // A patch of 128 source bytes of which only the last one changes reads
    // 127 bytes (a number of 126 << 2, 0x78 0x82) and writes one.
    const Bytes source(128, 0x11);
    Bytes target = source;
    target.back() = 0x22;
    const Bytes patch = MakeBpsPatch(source, target);
    // After the magic come the source size, the target size and a metadata length of 0, written
    // 0x80 because the high bit ends a number. An action number is (length - 1) << 2 plus its
    // kind, so 0x81 writes one byte, the 0x22 behind it.
    const Bytes expected = SealBps(Joined({Text("BPS1"), {0x00, 0x80, 0x00, 0x80, 0x80, 0x78, 0x82, 0x81, 0x22}}),
                                   Crc32(source), Crc32(target));
    QVERIFY(patch == expected);
    const auto summary = ReadBpsSummary(patch);
    QVERIFY(summary.has_value());
    QCOMPARE(summary->sourceSize, std::uint64_t{128});
    QCOMPARE(summary->targetSize, std::uint64_t{128});
    QCOMPARE(summary->sourceCrc, Crc32(source));
    QCOMPARE(summary->targetCrc, Crc32(target));
    // There are no actions and the CRCs are made up, yet the summary is returned: it needs the
    // header and the footer, not a patch that could be applied.
    const Bytes large = SealBps(Joined({Text("BPS1"), {0x00, 0x80, 0x2C, 0x81, 0x80}}), 0x11223344, 0x55667788);
    QCOMPARE(ReadBpsSummary(large)->targetSize, std::uint64_t{300});
    // The magic alone leaves no room for a footer. The next text is long enough at 27 bytes but
    // has the wrong magic.
    QVERIFY(!ReadBpsSummary(Text("BPS1")).has_value());
    QVERIFY(!ReadBpsSummary(Text("PATCH and twelve more bytes")).has_value());
}

void TestPatchFormats::bpsCarriesShortGapsAlong_data()
{
    QTest::addColumn<std::vector<int>>("changed");
    QTest::addColumn<Bytes>("actions"); // between the header and the footer
    // Two bytes carried along cost what a read and another write would.
    QTest::newRow("gap of 2: one write") << std::vector<int>{10, 13}
                                         << Bytes{0xA4, 0x8D, 0xAA, 0x00, 0x00, 0xAA, 0x44, 0x80};
    QTest::newRow("gap of 3: two writes") << std::vector<int>{10, 14}
                                          << Bytes{0xA4, 0x81, 0xAA, 0x88, 0x81, 0xAA, 0x40, 0x80};
    QTest::newRow("last byte") << std::vector<int>{63} << Bytes{0x78, 0x80, 0x81, 0xAA};
    QTest::newRow("first byte") << std::vector<int>{0} << Bytes{0x81, 0xAA, 0x78, 0x80};
}

void TestPatchFormats::bpsCarriesShortGapsAlong()
{
    QFETCH(std::vector<int>, changed);
    QFETCH(Bytes, actions);
    const Bytes source(64, 0x00);
    Bytes target = source;
    for (int at : changed)
        target[static_cast<std::size_t>(at)] = 0xAA;
    // 64 fits in seven bits, so each size is the single byte 0x80 | 64 = 0xC0; 0x80 says there is
    // no metadata.
    const Bytes expected = SealBps(Joined({Text("BPS1"), {0xC0, 0xC0, 0x80}, actions}), Crc32(source), Crc32(target));
    const Bytes patch = MakeBpsPatch(source, target);
    QVERIFY(patch == expected);
    QVERIFY(ApplyBpsPatch(source, patch).target == target);
}

void TestPatchFormats::bpsAppliesCopiesFromSourceAndTarget()
{
    const Bytes source = Text("abcdefghijklmnop");
    const Bytes target = Text("abXYhijklcdxxxxx");
    // The metadata lies between the header numbers and the first action, so the apply must skip
    // its four bytes to find the actions.
    BpsWriter encoder(source.size(), target.size(), Text("meta"));
    encoder.SourceRead(2);                  // ab
    encoder.TargetRead(Text("XY"));         // XY
    encoder.SourceCopy(5, 7);               // hijkl, forward from 0
    encoder.SourceCopy(2, 10, true);        // cd, backward from 12
    encoder.TargetRead(Text("x"));          // x
    // Twelve bytes are written by now, and the copy starts at 11, the last of them. It has to go
    // byte by byte, since the second to fourth bytes it reads are ones it has just written.
    encoder.TargetCopy(4, 11);              // xxxx, overlapping what it writes
    const Bytes patch = encoder.Finish(Crc32(source), Crc32(target));

    const PatchOutcome outcome = ApplyBpsPatch(source, patch);
    QCOMPARE(outcome.fault, PatchFault::None);
    // Comparing as strings lets a failure print both texts.
    QCOMPARE(std::string(outcome.target.begin(), outcome.target.end()), std::string("abXYhijklcdxxxxx"));
}

void TestPatchFormats::bpsFaults_data()
{
    QTest::addColumn<Bytes>("patch");
    QTest::addColumn<PatchFault>("fault");

    // bpsFaults builds its source with the same length and seed. The two must stay equal, or the
    // rows would fail on the source check instead of their own fault.
    const Bytes source = RandomBytes(64, 3);
    Bytes target = source;
    target[10] = static_cast<std::uint8_t>(~target[10]);
    const std::uint32_t sourceCrc = Crc32(source);
    const std::uint32_t targetCrc = Crc32(target);
    const Bytes good = MakeBpsPatch(source, target);
    const Bytes header = {'B', 'P', 'S', '1', 0x80 | 64, 0x80 | 64, 0x80};

    Bytes damaged = good;
    // One flipped bit is enough. The source handed to the test is the right one, so the patch CRC
    // is what has to catch this.
    damaged[damaged.size() / 2] ^= 0x01;
    QTest::newRow("a damaged byte") << damaged << PatchFault::PatchCrcMismatch;
    Bytes damagedCrc = good;
    damagedCrc.back() ^= 0x80;
    QTest::newRow("a damaged patch CRC") << damagedCrc << PatchFault::PatchCrcMismatch;
    QTest::newRow("not BPS") << Text("BPS2 and more bytes") << PatchFault::NotAPatch;
    // These 7 bytes have the right magic but are fewer than the 4 + 12 that magic and footer take.
    QTest::newRow("too short for the footer") << Text("BPS1abc") << PatchFault::Truncated;
    // This patch is intact and its size of 64 matches, which leaves the source CRC to tell the
    // files apart. In the next row the length differs too, and the size is what gets reported.
    QTest::newRow("another source") << MakeBpsPatch(RandomBytes(64, 4), target) << PatchFault::SourceCrcMismatch;
    QTest::newRow("another source length") << MakeBpsPatch(RandomBytes(65, 3), RandomBytes(65, 3))
                                           << PatchFault::SourceSizeMismatch;
    {
        Bytes body = good;
        // The 12-byte footer is cut off and a new one added, so the patch CRC is right again and
        // the wrong target CRC is the one thing left to find.
        body.resize(body.size() - 12);
        QTest::newRow("wrong target CRC") << SealBps(body, sourceCrc, targetCrc ^ 1u)
                                          << PatchFault::TargetCrcMismatch;
    }
    {
        BpsWriter longer(64, 65);
        longer.SourceRead(64);
        longer.TargetRead(Text("z"));
        QTest::newRow("a longer target") << longer.Finish(sourceCrc, targetCrc) << PatchFault::ChangesFileLength;
    }
    {
        BpsWriter tooFar(64, 64);
        // 60 + 5 = 65 bytes would overrun the target of 64, so the second action is refused.
        tooFar.SourceRead(60);
        tooFar.SourceRead(5);
        QTest::newRow("an action past the end") << tooFar.Finish(sourceCrc, targetCrc)
                                                << PatchFault::WritesOutsideFile;
    }
    {
        BpsWriter early(64, 64);
        // One byte of the 64 is never written. This is reported as an incomplete target, ahead of
        // any CRC mismatch.
        early.SourceRead(63);
        QTest::newRow("actions end early") << early.Finish(sourceCrc, targetCrc) << PatchFault::IncompleteTarget;
    }
    // The action byte asks for (9 + 1) = 10 bytes, and 3 are there. The 12 footer bytes behind
    // them must not be taken as data, or the missing 7 would seem to be present.
    QTest::newRow("target bytes cut short")
        << SealBps(Joined({header, {0x80 | (9 << 2) | 1}, {1, 2, 3}}), sourceCrc, targetCrc)
        << PatchFault::Truncated;
    {
        BpsWriter before(64, 64);
        // A source read does not move the position that source copies count from. That is still 0
        // for the next copy, which leaves it at 4, and 9 back from there is -5.
        before.SourceRead(4);
        before.SourceCopy(4, 0);       // fine: offset 0
        before.SourceCopy(4, 9, true); // 9 back from 4: before the start
        QTest::newRow("a source copy before the start") << before.Finish(sourceCrc, targetCrc)
                                                        << PatchFault::CopyOutOfBounds;
    }
    {
        BpsWriter past(64, 64);
        past.SourceCopy(8, 60); // reads 60 to 67 of 64
        QTest::newRow("a source copy past the end") << past.Finish(sourceCrc, targetCrc)
                                                    << PatchFault::CopyOutOfBounds;
    }
    {
        BpsWriter unwritten(64, 64);
        unwritten.TargetRead(Text("ab"));
        // Two bytes are written, at 0 and 1, so a copy from 2 has nothing to start from. The copy
        // in the test above is allowed because it begins one byte earlier than the output's end.
        unwritten.TargetCopy(4, 2); // starts at a byte not yet written
        QTest::newRow("a target copy of unwritten bytes") << unwritten.Finish(sourceCrc, targetCrc)
                                                          << PatchFault::CopyOutOfBounds;
    }
    {
        Bytes body = {'B', 'P', 'S', '1'};
        body.insert(body.end(), 11, 0x7F); // a number of 77 bits and more
        // The high bit ends the number, so it is refused for its size and not for being cut off.
        body.push_back(0x80);
        QTest::newRow("a number too large") << SealBps(body, sourceCrc, targetCrc) << PatchFault::NumberTooLarge;
    }
    // The header promises 100 bytes of metadata, but the footer follows at once.
    QTest::newRow("metadata longer than the patch")
        << SealBps(Joined({{'B', 'P', 'S', '1', 0x80 | 64, 0x80 | 64, 0x80 | 100}}), sourceCrc, targetCrc)
        << PatchFault::Truncated;
}

void TestPatchFormats::bpsFaults()
{
    QFETCH(Bytes, patch);
    QFETCH(PatchFault, fault);
    const Bytes source = RandomBytes(64, 3);
    const PatchOutcome outcome = ApplyBpsPatch(source, patch);
    QCOMPARE(outcome.fault, fault);
    // A refused patch hands back no bytes at all, so a caller cannot mistake a half-built target
    // for a result.
    QVERIFY(outcome.target.empty());
}

// The generated main needs no display. The .moc include below it is required because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestPatchFormats)
#include "test_patch_formats.moc"
