
// CRC32, IPS and BPS on byte strings: round trips, exact encodings, and every
// way a patch can be damaged or reach outside the file.

#include "core/formats/patch/bps_patch.h"
#include "core/formats/patch/crc32.h"
#include "core/formats/patch/ips_patch.h"
#include "support/bps_writer.h"
#include "support/synthetic_rom.h"

#include <doctest/doctest.h>

#include <span>
#include <string_view>

using namespace kelvarin::patch;
using kelvarin::testing::BpsWriter;
using kelvarin::testing::RandomBytes;
using kelvarin::testing::SealedBps;

namespace {

// Selects the codec in Make and Apply, so that one table of rows can put both formats through the
// same checks.
enum class Format { Ips, Bps };

Bytes Text(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Appends the parts in the order given, which lets a test spell a patch as magic, records and end
// marker with the fields kept apart.
Bytes Joined(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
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

struct Crc32Row {
    std::string name;
    Bytes bytes;
    std::uint32_t crc;
};

std::vector<Crc32Row> Crc32Rows()
{
    std::vector<Crc32Row> rows;
    // No byte enters the division here, so the starting value of all ones is only inverted at the
    // end and gives 0.
    rows.push_back({"empty", Bytes{}, 0x00000000u});
    rows.push_back({"check value", Text("123456789"), 0xCBF43926u});
    rows.push_back({"fox", Text("The quick brown fox jumps over the lazy dog"), 0x414FA339u});
    return rows;
}

TEST_CASE("CRC32 of known texts")
{
    for (const Crc32Row& row : Crc32Rows()) {
        INFO(row.name);
        const auto& bytes = row.bytes;
        const auto& crc = row.crc;
        CHECK(Crc32(bytes) == crc);
    }
}

TEST_CASE("CRC32 of every length and alignment, against the bit-by-bit definition")
{
    // The polynomial division one bit at a time, as the standard defines it.
    const auto bitwise = [](std::span<const std::uint8_t> bytes) {
        // Starting from all ones makes leading zero bytes count. From 0, a string of zeros would
        // leave the register at 0 whatever its length.
        std::uint32_t crc = 0xFFFFFFFFu;
        for (std::uint8_t byte : bytes) {
            crc ^= byte;
            // The low bit leaves first, so the polynomial stands in its reflected form. 0u - (crc
            // & 1u) is all ones when that bit is set and 0 otherwise, which applies the polynomial
            // without a branch.
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    const Bytes bytes = RandomBytes(64, 3);
    // Eight starts with all the lengths that fit make 492 slices, among them empty ones and the
    // full 64 bytes. An implementation that takes several bytes at a time has to get its head and
    // tail right here.
    for (std::size_t start = 0; start < 8; ++start) {
        for (std::size_t length = 0; start + length <= bytes.size(); ++length) {
            // The span points into the same buffer without a copy, so start really shifts the
            // address that Crc32 reads from.
            const std::span<const std::uint8_t> part = std::span(bytes).subspan(start, length);
            INFO("start " << start << ", length " << length);
            CHECK(Crc32(part) == bitwise(part));
        }
    }
}

struct RoundTripRow {
    std::string name;
    Format format;
    Bytes source;
    Bytes target;
};

std::vector<RoundTripRow> RoundTripRows()
{
    std::vector<RoundTripRow> rows;
    const Bytes source = RandomBytes(200000, 7);
    // Each call edits a fresh copy of source. XOR with 0xA5 changes a byte whatever it held, so
    // each listed offset is a real difference.
    auto edited = [&](std::initializer_list<std::size_t> offsets) {
        Bytes target = source;
        for (std::size_t offset : offsets)
            target[offset] ^= 0xA5;
        return target;
    };
    Bytes longRun = source; // longer than one IPS record can hold
    // The complement makes each of the 70,000 bytes differ. An IPS length has two bytes and ends
    // at 65,535, so the run needs at least two records, for example of 65,535 and 4,465 bytes.
    for (std::size_t i = 1000; i < 1000 + 70000; ++i)
        longRun[i] = static_cast<std::uint8_t>(~source[i]);
    Bytes runOfOneByte = source;
    // The random source may already hold 0x11 at some of these 4,000 places, so the stretch of
    // differences can have gaps although the target has one even run.
    std::fill(runOfOneByte.begin() + 5000, runOfOneByte.begin() + 9000, 0x11);

    for (Format format : {Format::Ips, Format::Bps}) {
        const char* name = format == Format::Ips ? "IPS" : "BPS";
        rows.push_back({std::string(name) + " no edit", format, source, source});
        rows.push_back({std::string(name) + " first byte", format, source, edited({0})});
        rows.push_back({std::string(name) + " last byte", format, source, edited({source.size() - 1})});
        // From 3 to 8 there are 4 unchanged bytes between the edits, from 13 to 19 there are 5,
        // and from 5001 to 5003 just 1. A maker may bridge such gaps or split at them, and the
        // target must come out the same.
        rows.push_back({std::string(name) + " scattered, some 4 or 5 apart", format, source, edited({3, 8, 13, 19, 5000, 5001, 5003, 123456, 199998})});
        // 4095 and 4096 lie on the two sides of a boundary, 8191 ends the second block, and 196607
        // and 196608 meet at 48 * 4096. A comparison by blocks must neither lose nor move a change
        // there.
        rows.push_back({std::string(name) + " at the edges of 4 KiB blocks", format, source, edited({4095, 4096, 8191, 196607, 196608})});
        rows.push_back({std::string(name) + " run of 70000", format, source, longRun});
        rows.push_back({std::string(name) + " run of one value", format, source, runOfOneByte});
        rows.push_back({std::string(name) + " every byte", format, source, RandomBytes(source.size(), 8)});
        rows.push_back({std::string(name) + " empty file", format, Bytes{}, Bytes{}});
    }
    return rows;
}

// Only the rebuilt target counts here. How a maker cuts the changes into records or actions is
// pinned by the exact encodings in the tests below.
TEST_CASE("IPS and BPS round trips")
{
    for (const RoundTripRow& row : RoundTripRows()) {
        INFO(row.name);
        const auto& format = row.format;
        const auto& source = row.source;
        const auto& target = row.target;

        const Bytes patch = Make(format, source, target);
        const PatchOutcome outcome = Apply(format, source, patch);
        CHECK(outcome.fault == PatchFault::None);
        CHECK(outcome.target == target);
    }
}

TEST_CASE("IPS: records are big endian offset length and bytes")
{
    Bytes source(0x20000, 0);
    Bytes target = source;
    // The three bytes of offset 0x010203 all differ, so a wrong byte order would show. The
    // neighbour at 0x10204 joins the same record, which therefore has length 2.
    target[0x10203] = 0xAA;
    target[0x10204] = 0xBB;
    const Bytes expected = Joined({Text("PATCH"), {0x01, 0x02, 0x03, 0x00, 0x02, 0xAA, 0xBB}, Text("EOF")});
    CHECK(MakeIpsPatch(source, target) == expected);
}

TEST_CASE("IPS: applies run records and accepts its own length after the marker")
{
    const Bytes source(16, 0x00);
    // Bytes 2-3 from data, then 5 times 0x7E from 8 on; then the file's own length.
    const Bytes patch = Joined({Text("PATCH"), {0x00, 0x00, 0x02, 0x00, 0x02, 0x01, 0x02},
                                {0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x05, 0x7E}, Text("EOF"), {0x00, 0x00, 0x10}});
    // A length of 0 marks a run record: two more bytes give the count, 5, and one gives the value,
    // 0x7E. The 0x000010 behind EOF is 16, the length source already has, so the file keeps its
    // size.
    const PatchOutcome outcome = ApplyIpsPatch(source, patch);
    CHECK(outcome.fault == PatchFault::None);
    const Bytes expected{0, 0, 1, 2, 0, 0, 0, 0, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0, 0, 0};
    CHECK(outcome.target == expected);
}

// The changed stretch is given by its first offset and its byte count, from which the test builds
// the target.
struct IpsNeverStartsARecordAtTheOffsetThatSpellsEofRow {
    std::string name;
    std::size_t first;
    std::size_t count;
};

std::vector<IpsNeverStartsARecordAtTheOffsetThatSpellsEofRow> IpsNeverStartsARecordAtTheOffsetThatSpellsEofRows()
{
    std::vector<IpsNeverStartsARecordAtTheOffsetThatSpellsEofRow> rows;
    // The letters EOF are 0x45 0x4F 0x46. A record for offset 0x454F46 would begin with the same
    // three bytes as the end marker, and a reader could not tell the two apart.
    rows.push_back({"one byte at the offset", std::size_t{kIpsEndMarkerOffset}, std::size_t{1}});
    rows.push_back({"a run starting there", std::size_t{kIpsEndMarkerOffset}, std::size_t{300}});
    // 0x10000 bytes before it: the first 65,535-byte record would end right there.
    rows.push_back({"a long run split there", std::size_t{kIpsEndMarkerOffset - 0xFFFF}, std::size_t{0x20000}});
    return rows;
}

TEST_CASE("IPS: never starts a record at the offset that spells EOF")
{
    for (const IpsNeverStartsARecordAtTheOffsetThatSpellsEofRow& row : IpsNeverStartsARecordAtTheOffsetThatSpellsEofRows()) {
        INFO(row.name);
        const auto& first = row.first;
        const auto& count = row.count;
        // The longest stretch starts 65,535 bytes before the marker offset and is 131,072 long, so
        // it ends 65,537 bytes past it, well inside the 196,608 bytes that follow the offset.
        const Bytes source(kIpsEndMarkerOffset + 0x30000, 0x33);
        Bytes target = source;
        for (std::size_t i = first; i < first + count; ++i)
            target[i] = 0x44;

        const Bytes patch = MakeIpsPatch(source, target);
        // A record there would read as the end marker, and the rest as garbage.
        const PatchOutcome outcome = ApplyIpsPatch(source, patch);
        // The maker is free in how it avoids the offset, so the patch is judged by what applying
        // it gives and not by its bytes.
        CHECK(outcome.fault == PatchFault::None);
        CHECK(outcome.target == target);
    }
}

// The offset is the place in the patch where the fault is reported. For a bad record that is the
// record's first byte, not the field at which reading stopped; for faults behind the end marker it
// is byte 8.
struct IpsFaultsRow {
    std::string name;
    Bytes patch;
    PatchFault fault;
    std::uint64_t offset;
};

std::vector<IpsFaultsRow> IpsFaultsRows()
{
    std::vector<IpsFaultsRow> rows;
    const Bytes magic = Text("PATCH");
    const Bytes end = Text("EOF");
    rows.push_back({"not IPS", Text("PATCX"), PatchFault::NotAPatch, std::uint64_t{0}});
    rows.push_back({"too short for the magic", Text("PAT"), PatchFault::NotAPatch, std::uint64_t{0}});
    rows.push_back({"no end marker", magic, PatchFault::MissingEndMarker, std::uint64_t{5}});
    // The record takes 3 offset bytes, 2 length bytes and 1 data byte, so the marker is missed at
    // 5 + 6 = 11.
    rows.push_back({"no end marker after a record", Joined({magic, {0, 0, 1, 0, 1, 9}}), PatchFault::MissingEndMarker, std::uint64_t{11}});
    rows.push_back({"offset cut short", Joined({magic, {0, 0}}), PatchFault::Truncated, std::uint64_t{5}});
    rows.push_back({"length cut short", Joined({magic, {0, 0, 1, 0}}), PatchFault::Truncated, std::uint64_t{5}});
    rows.push_back({"data cut short", Joined({magic, {0, 0, 1, 0, 3, 9, 9}}), PatchFault::Truncated, std::uint64_t{5}});
    rows.push_back({"run cut short", Joined({magic, {0, 0, 1, 0, 0, 0, 2}}), PatchFault::Truncated, std::uint64_t{5}});
    rows.push_back({"run of length 0", Joined({magic, {0, 0, 1, 0, 0, 0, 0, 7}, end}), PatchFault::EmptyRunRecord, std::uint64_t{5}});
    // Two bytes from offset 15 would fill 15 and 16, and the last byte of a 16-byte file is 15.
    rows.push_back({"record past the end", Joined({magic, {0, 0, 15, 0, 2, 1, 2}, end}), PatchFault::WritesOutsideFile, std::uint64_t{5}});
    rows.push_back({"record far past the end", Joined({magic, {0x7F, 0, 0, 0, 1, 1}, end}), PatchFault::WritesOutsideFile, std::uint64_t{5}});
    // A run is tested by its count: 16 bytes from offset 1 end at 17, one more than the file
    // holds.
    rows.push_back({"run past the end", Joined({magic, {0, 0, 1, 0, 0, 0, 16, 7}, end}), PatchFault::WritesOutsideFile, std::uint64_t{5}});
    // The magic and the marker take 5 + 3 bytes, so the length field starts at 8. It says 17 where
    // the file has 16.
    rows.push_back({"file grown after the marker", Joined({magic, end, {0, 0, 17}}), PatchFault::ChangesFileLength, std::uint64_t{8}});
    rows.push_back({"file cut after the marker", Joined({magic, end, {0, 0, 8}}), PatchFault::ChangesFileLength, std::uint64_t{8}});
    // Behind the marker there may be nothing or a three-byte length; a single byte is neither.
    rows.push_back({"data after the marker", Joined({magic, end, {1}}), PatchFault::DataAfterEnd, std::uint64_t{8}});
    return rows;
}

TEST_CASE("IPS: faults")
{
    for (const IpsFaultsRow& row : IpsFaultsRows()) {
        INFO(row.name);
        const auto& patch = row.patch;
        const auto& fault = row.fault;
        const auto& offset = row.offset;
        // The offsets and lengths in the rows count on a file of exactly 16 bytes.
        const Bytes source(16, 0);
        const PatchOutcome outcome = ApplyIpsPatch(source, patch);
        CHECK(outcome.fault == fault);
        CHECK(outcome.patchOffset == offset);
    }
}

TEST_CASE("BPS: header numbers use the format's encoding")
{
    // 128 = 0x00 0x80 and 300 = 0x2C 0x81: each continuation byte adds one.
    // A patch of 128 source bytes of which only the last one changes reads
    // 127 bytes (a number of 126 << 2, 0x78 0x82) and writes one.
    const Bytes source(128, 0x11);
    Bytes target = source;
    target.back() = 0x22;
    const Bytes patch = MakeBpsPatch(source, target);
    // After the magic come source size, target size and metadata length 0 (0x80). 0x78 0x82
    // decodes as 120 + 128 + 2 * 128 = 504, which is 126 << 2 with action 0, a read of 127 bytes.
    // 0x81 is (1 - 1) << 2 with action 1, a write of the one byte 0x22.
    const Bytes expected = SealedBps(Joined({Text("BPS1"), {0x00, 0x80, 0x00, 0x80, 0x80, 0x78, 0x82, 0x81, 0x22}}),
                                   Crc32(source), Crc32(target));
    CHECK(patch == expected);
    const auto summary = ReadBpsSummary(patch);
    CHECK(summary.has_value());
    CHECK(summary->sourceSize == std::uint64_t{128});
    CHECK(summary->targetSize == std::uint64_t{128});
    CHECK(summary->sourceCrc == Crc32(source));
    CHECK(summary->targetCrc == Crc32(target));
    // 0x2C 0x81 gives 44 + 128 + 1 * 128 = 300. There are no actions for these 300 bytes, and the
    // summary is still returned, since it describes the patch without applying it.
    const Bytes large = SealedBps(Joined({Text("BPS1"), {0x00, 0x80, 0x2C, 0x81, 0x80}}), 0x11223344, 0x55667788);
    CHECK(ReadBpsSummary(large)->targetSize == std::uint64_t{300});
    CHECK(!ReadBpsSummary(Text("BPS1")).has_value());
    // Long enough for a header and a footer, so it is the magic that turns this one away.
    CHECK(!ReadBpsSummary(Text("PATCH and twelve more bytes")).has_value());
}

struct BpsCarriesShortGapsAlongRow {
    std::string name;
    std::vector<int> changed;
    Bytes actions;  // between the header and the footer
};

std::vector<BpsCarriesShortGapsAlongRow> BpsCarriesShortGapsAlongRows()
{
    std::vector<BpsCarriesShortGapsAlongRow> rows;
    // Two bytes carried along cost what a read and another write would.
    rows.push_back({"gap of 2: one write", std::vector<int>{10, 13}, Bytes{0xA4, 0x8D, 0xAA, 0x00, 0x00, 0xAA, 0x44, 0x80}});
    // Three carried bytes would cost one more than the two extra action numbers, so the patch
    // splits: read 10, write 1, read 3 (0x88), write 1, read 49 (0x40 0x80), together 64.
    rows.push_back({"gap of 3: two writes", std::vector<int>{10, 14}, Bytes{0xA4, 0x81, 0xAA, 0x88, 0x81, 0xAA, 0x40, 0x80}});
    rows.push_back({"last byte", std::vector<int>{63}, Bytes{0x78, 0x80, 0x81, 0xAA}});
    rows.push_back({"first byte", std::vector<int>{0}, Bytes{0x81, 0xAA, 0x78, 0x80}});
    return rows;
}

TEST_CASE("BPS: carries short gaps along")
{
    for (const BpsCarriesShortGapsAlongRow& row : BpsCarriesShortGapsAlongRows()) {
        INFO(row.name);
        const auto& changed = row.changed;
        const auto& actions = row.actions;
        const Bytes source(64, 0x00);
        Bytes target = source;
        for (int at : changed)
            target[static_cast<std::size_t>(at)] = 0xAA;
        // 0xC0 is 64 with the stop bit 0x80 set, once for each size, and 0x80 says there is no
        // metadata.
        const Bytes expected = SealedBps(Joined({Text("BPS1"), {0xC0, 0xC0, 0x80}, actions}), Crc32(source), Crc32(target));
        const Bytes patch = MakeBpsPatch(source, target);
        CHECK(patch == expected);
        CHECK(ApplyBpsPatch(source, patch).target == target);
    }
}

TEST_CASE("BPS: applies copies from source and target")
{
    const Bytes source = Text("abcdefghijklmnop");
    const Bytes target = Text("abXYhijklcdxxxxx");
    // The metadata lies between the header numbers and the first action, so applying must step
    // over its four bytes.
    BpsWriter encoder(source.size(), target.size(), Text("meta"));
    encoder.SourceRead(2);                  // ab
    encoder.TargetRead(Text("XY"));         // XY
    // Copy offsets are relative to a cursor that each source copy leaves behind its last byte: 0 +
    // 7 reads 7 to 11 and leaves 12, from where 10 back is 2.
    encoder.SourceCopy(5, 7);               // hijkl, forward from 0
    encoder.SourceCopy(2, 10, true);        // cd, backward from 12
    encoder.TargetRead(Text("x"));          // x
    // The x just written is at 11. Copying 11 to 14 into 12 to 15 reads bytes this same action has
    // produced, so it must go byte by byte from the front; a block copy could read them too early.
    encoder.TargetCopy(4, 11);              // xxxx, overlapping what it writes
    const Bytes patch = encoder.Finish(Crc32(source), Crc32(target));

    const PatchOutcome outcome = ApplyBpsPatch(source, patch);
    CHECK(outcome.fault == PatchFault::None);
    CHECK(std::string(outcome.target.begin(), outcome.target.end()) == std::string("abXYhijklcdxxxxx"));
}

struct BpsFaultsRow {
    std::string name;
    Bytes patch;
    PatchFault fault;
};

std::vector<BpsFaultsRow> BpsFaultsRows()
{
    std::vector<BpsFaultsRow> rows;
    // The same call builds the source in the test below, and its CRC must match for the later
    // faults to be reached at all.
    const Bytes source = RandomBytes(64, 3);
    Bytes target = source;
    target[10] = static_cast<std::uint8_t>(~target[10]);
    const std::uint32_t sourceCrc = Crc32(source);
    const std::uint32_t targetCrc = Crc32(target);
    const Bytes good = MakeBpsPatch(source, target);
    const Bytes header = {'B', 'P', 'S', '1', 0x80 | 64, 0x80 | 64, 0x80};

    Bytes damaged = good;
    // One flipped bit in the middle is caught by the CRC over the patch, whichever field it falls
    // into.
    damaged[damaged.size() / 2] ^= 0x01;
    rows.push_back({"a damaged byte", damaged, PatchFault::PatchCrcMismatch});
    Bytes damagedCrc = good;
    damagedCrc.back() ^= 0x80;
    rows.push_back({"a damaged patch CRC", damagedCrc, PatchFault::PatchCrcMismatch});
    // The magic is judged before the CRCs, so a foreign file is called no patch and not a damaged
    // one.
    rows.push_back({"not BPS", Text("BPS2 and more bytes"), PatchFault::NotAPatch});
    rows.push_back({"too short for the footer", Text("BPS1abc"), PatchFault::Truncated});
    // Both files have 64 bytes and the patch itself is sound, so only the source CRC can tell them
    // apart.
    rows.push_back({"another source", MakeBpsPatch(RandomBytes(64, 4), target), PatchFault::SourceCrcMismatch});
    rows.push_back({"another source length", MakeBpsPatch(RandomBytes(65, 3), RandomBytes(65, 3)), PatchFault::SourceSizeMismatch});
    {
        // SealedBps puts a new footer behind the body, so the patch CRC fits again and the changed
        // target CRC is the only thing wrong.
        const Bytes body(good.begin(), good.end() - 12); // without the three CRCs
        rows.push_back({"wrong target CRC", SealedBps(body, sourceCrc, targetCrc ^ 1u), PatchFault::TargetCrcMismatch});
    }
    {
        BpsWriter longer(64, 65);
        longer.SourceRead(64);
        longer.TargetRead(Text("z"));
        rows.push_back({"a longer target", longer.Finish(sourceCrc, targetCrc), PatchFault::ChangesFileLength});
    }
    {
        // 60 + 5 = 65 bytes for a target of 64; the second action is the one that goes too far.
        BpsWriter tooFar(64, 64);
        tooFar.SourceRead(60);
        tooFar.SourceRead(5);
        rows.push_back({"an action past the end", tooFar.Finish(sourceCrc, targetCrc), PatchFault::WritesOutsideFile});
    }
    {
        BpsWriter early(64, 64);
        early.SourceRead(63);
        rows.push_back({"actions end early", early.Finish(sourceCrc, targetCrc), PatchFault::IncompleteTarget});
    }
    // The number announces a write of 10 bytes, but only 3 stand before the footer. The footer's
    // own bytes must not be taken as data.
    rows.push_back({"target bytes cut short", SealedBps(Joined({header, {0x80 | (9 << 2) | 1}, {1, 2, 3}}), sourceCrc, targetCrc), PatchFault::Truncated});
    {
        BpsWriter before(64, 64);
        before.SourceRead(4);
        // This copy moves the source cursor to 4, so that the next one, 9 back, would start at -5.
        before.SourceCopy(4, 0);       // fine: offset 0
        before.SourceCopy(4, 9, true); // 9 back from 4: before the start
        rows.push_back({"a source copy before the start", before.Finish(sourceCrc, targetCrc), PatchFault::CopyOutOfBounds});
    }
    {
        BpsWriter past(64, 64);
        past.SourceCopy(8, 60); // reads 60 to 67 of 64
        rows.push_back({"a source copy past the end", past.Finish(sourceCrc, targetCrc), PatchFault::CopyOutOfBounds});
    }
    {
        BpsWriter unwritten(64, 64);
        unwritten.TargetRead(Text("ab"));
        // The target copy cursor starts at 0, so 2 forward is the output position itself, where
        // nothing has been written.
        unwritten.TargetCopy(4, 2); // starts at a byte not yet written
        rows.push_back({"a target copy of unwritten bytes", unwritten.Finish(sourceCrc, targetCrc), PatchFault::CopyOutOfBounds});
    }
    {
        Bytes body = {'B', 'P', 'S', '1'};
        // 0x7F lacks the stop bit, so eleven of them add 7 bits each. That passes 64 bits, and the
        // reader has to give up before the value wraps round.
        body.insert(body.end(), 11, 0x7F); // a number of 77 bits and more
        body.push_back(0x80);
        rows.push_back({"a number too large", SealedBps(body, sourceCrc, targetCrc), PatchFault::NumberTooLarge});
    }
    // The header announces 100 metadata bytes and only the 12-byte footer follows.
    rows.push_back({"metadata longer than the patch", SealedBps(Joined({{'B', 'P', 'S', '1', 0x80 | 64, 0x80 | 64, 0x80 | 100}}), sourceCrc, targetCrc), PatchFault::Truncated});
    return rows;
}

TEST_CASE("BPS: faults")
{
    for (const BpsFaultsRow& row : BpsFaultsRows()) {
        INFO(row.name);
        const auto& patch = row.patch;
        const auto& fault = row.fault;
        const Bytes source = RandomBytes(64, 3);
        const PatchOutcome outcome = ApplyBpsPatch(source, patch);
        CHECK(outcome.fault == fault);
        // A failed patch gives no bytes back, even when the fault, such as a wrong target CRC,
        // shows only after the whole target has been built.
        CHECK(outcome.target.empty());
    }
}

