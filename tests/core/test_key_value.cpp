// GetKeyValue over a registry held in memory: what it reads, what it leaves,
// and that it always closes what it opened.

#include "core/system_info/key_value.h"
#include "support/fake_registry.h"

#include <doctest/doctest.h>

#include <string>

using namespace kelvarin;
using namespace kelvarin::testing;

namespace {

// Runs GetKeyValue on a registry in memory that is set up anew for each row, then checks the
// outcome, the text left in the caller's string and the calls the registry recorded. In the rows,
// outcome and text go together: false leaves the string empty, an exception leaves it as it was,
// and true leaves either the value read or, for a type that is not converted, the old text.
const std::string kKey = "SOFTWARE\\Kelvarin\\Test";
const std::string kValue = "Entry";

// NoValue has the key but not the entry, so opening succeeds and the query fails; with NoKey the
// opening itself fails.
enum class Stored { Value, NoValue, NoKey };
enum class Outcome { True, False, Throws };

// Takes ints so that bytes above 0x7F, such as 0xE2, can be listed without a narrowing error; zero
// bytes are kept like any other.
std::string Bytes(std::initializer_list<int> list)
{
    std::string b;
    for (int v : list)
        b += static_cast<char>(v);
    return b;
}

} // namespace

TEST_CASE("GetKeyValue reads a value, leaves or empties the text, and closes the key")
{
    struct Row {
        const char* name;
        Stored stored;
        std::uint32_t type;
        std::string bytes;
        Outcome outcome;
        std::string after;
    };
    const std::string keep = "keep";
    // Texts with zero bytes are given an explicit length, because a plain literal would stop at
    // the first one. The buffer limit is tried from both sides: 1023 characters and a zero fit,
    // 1024 without a zero throw, 1025 return false. For REG_DWORD the bytes 40 E2 01 00 make
    // 0x0001E240, expected as "&h1E240" without leading zeros.
    const Row rows[] = {
        {"REG_SZ text", Stored::Value, kRegSz, std::string("C:\\Tools\\info.exe /x\0", 21), Outcome::True,
         "C:\\Tools\\info.exe /x"},
        {"REG_SZ stored without a zero byte", Stored::Value, kRegSz, "abc", Outcome::True, "abc"},
        {"REG_SZ ends at the first zero byte", Stored::Value, kRegSz, std::string("ab\0cd\0", 6), Outcome::True,
         "ab"},
        {"REG_SZ empty", Stored::Value, kRegSz, std::string(1, '\0'), Outcome::True, ""},
        {"REG_SZ filling the buffer, zero last", Stored::Value, kRegSz, std::string(1023, 'x') + '\0',
         Outcome::True, std::string(1023, 'x')},
        {"1024 bytes and no zero byte", Stored::Value, kRegSz, std::string(1024, 'x'), Outcome::Throws, keep},
        {"another type with no zero byte", Stored::Value, kRegBinary, std::string(1024, '\x7f'), Outcome::Throws,
         keep},
        {"over 1024 bytes", Stored::Value, kRegSz, std::string(1025, 'x'), Outcome::False, ""},
        {"over 1024 bytes with zero bytes", Stored::Value, kRegSz, std::string(2000, '\0'), Outcome::False, ""},
        {"REG_DWORD", Stored::Value, kRegDword, Bytes({0x40, 0xE2, 0x01, 0x00}), Outcome::True, "&h1E240"},
        {"REG_DWORD least significant byte first", Stored::Value, kRegDword, Bytes({0x04, 0x03, 0x02, 0x01}),
         Outcome::True, "&h1020304"},
        {"REG_DWORD zero", Stored::Value, kRegDword, Bytes({0, 0, 0, 0}), Outcome::True, "&h0"},
        {"REG_DWORD all bits", Stored::Value, kRegDword, Bytes({0xFF, 0xFF, 0xFF, 0xFF}), Outcome::True,
         "&hFFFFFFFF"},
        {"REG_EXPAND_SZ leaves KeyVal", Stored::Value, kRegExpandSz, std::string("%SystemRoot%\\x.exe\0", 19),
         Outcome::True, keep},
        {"REG_BINARY leaves KeyVal", Stored::Value, kRegBinary, Bytes({1, 2, 0}), Outcome::True, keep},
        {"value absent", Stored::NoValue, kRegSz, "", Outcome::False, ""},
        {"key absent", Stored::NoKey, kRegSz, "", Outcome::False, ""},
    };
    for (const Row& r : rows) {
        INFO(std::string(r.name));
        FakeRegistry registry;
        if (r.stored != Stored::NoKey)
            registry.AddKey(kKey);
        if (r.stored == Stored::Value)
            registry.SetValue(kKey, kValue, {r.type, r.bytes});

        // Starting from a known text makes "left alone" and "emptied" distinguishable afterwards.
        std::string keyVal = keep;
        // Stays at Throws when the call does not return, so the handler has nothing to assign.
        // Exceptions of another type are not caught and fail the test.
        Outcome got = Outcome::Throws;
        try {
            got = GetKeyValue(registry, kHKeyLocalMachine, kKey, kValue, keyVal) ? Outcome::True : Outcome::False;
        } catch (const RegistryValueError&) {
            // The key must already be closed when the failure reaches us.
            CHECK(registry.AllKeysClosed());
        }
        CHECK(got == r.outcome);
        CHECK(keyVal == r.after);
        CHECK(registry.AllKeysClosed());

        // The key is opened under the given root, with options 0 and the
        // About box's access mask, and read into a zeroed 1024-byte buffer.
        REQUIRE(registry.opens.size() == 1);
        CHECK(registry.opens[0].root == kHKeyLocalMachine);
        CHECK(registry.opens[0].key == kKey);
        CHECK(registry.opens[0].options == 0u);
        CHECK(registry.opens[0].accessMask == 0x2003Fu);
        // A key that could not be opened must not be queried; otherwise a single query is made,
        // with no second try for a longer value.
        CHECK(registry.queries.size() == (r.stored == Stored::NoKey ? 0u : 1u));
        for (const auto& query : registry.queries) {
            CHECK(query.value == kValue);
            CHECK(query.bufferSize == 1024u);
            CHECK(query.bufferZeroed);
        }
    }
}
