/*
 * Makes the tool's texts from message ids, fault codes and numbers. Each table pairs a key with an
 * English pattern whose %1 to %9 stand for arguments; Message, TextFaultMessage and
 * PatchFaultMessage find the pattern by a linear search and hand it to Fill, which puts the
 * arguments in. A key without a row yields a fixed fallback text instead of a failure, so a
 * forgotten row shows up only in the output. The tables are constant and the functions keep no
 * state between calls, so the order of calls does not matter.
 */
#include "cli/messages.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <utility>

namespace kelvarin::cli {
namespace {

using patch::PatchFault;
using text::TextFault;

// One row of the table below. The text points to a string literal, which lives as long as the
// program, so rows can be passed around without copying the text.
struct MessageText {
    MessageId id;
    const char* text;
};

// Rows may stand in any order, as the search goes by id; if an id had two rows, the first would
// win. A placeholder's number is the argument's position, so renumbering one means changing the
// callers that pass the arguments. Patterns such as "wrong size (%1)" carry no unit: their
// argument has to bring it, as "512 bytes" from ByteCountText does. Limits such as levels 0 to 38,
// 13 x 11 tiles, 143 cells (13 times 11) and scale 1 to 32 are written out in the texts, so they
// must be changed by hand along with the constants they repeat.
constexpr MessageText kMessages[] = {
    {MessageId::StandardInput, "standard input"},
    {MessageId::StandardOutput, "standard output"},
    {MessageId::Warning, "warning: %1"},
    {MessageId::ByteCount, "%1 bytes"},
    {MessageId::ByteCountOne, "1 byte"},

    {MessageId::RomRecognisedHeadered, "recognised (headered)"},
    {MessageId::RomRecognisedHeaderless, "recognised (headerless)"},
    {MessageId::HeaderlessHint,
     "; the editor opens only the headered image: add the 512-byte copier header with "
     "'kelvarin-cli header add %1 -o OUT'"},
    {MessageId::RomTooLarge, "wrong size (more than %1)"},
    {MessageId::RomNotFound, "not found"},
    {MessageId::RomNotAFile, "not a file"},
    {MessageId::RomWrongSize, "wrong size (%1)"},
    {MessageId::RomWrongTitle, "wrong title"},

    {MessageId::NotARomImage, "not a ROM image of the game: %1"},
    {MessageId::NotFound, "not found"},
    {MessageId::NotAFile, "not a file"},
    {MessageId::CannotRead, "cannot be read (%1)"},
    {MessageId::CannotWrite, "cannot be written (%1)"},
    {MessageId::NotWritten, "cannot be written"},
    {MessageId::ChangedWhileRead, "changed while it was being read"},
    {MessageId::NoLongerRom, "is no longer a ROM image of the game"},
    {MessageId::TextTooLarge, "too large for a level text (more than %1)"},
    {MessageId::PatchTooLarge, "too large for a patch of a ROM image (more than %1)"},
    {MessageId::NotAPatch, "neither an IPS nor a BPS patch"},
    {MessageId::DiffersOutsideLevelBlock,
     "differs from %1 outside the level block, first at offset 0x%2 (%3 in all); "
     "this tool makes level patches only"},
    {MessageId::OutputIsAnInput, "is the same file as the input %1; choose another output file"},
    {MessageId::PictureDirNotFound, "picture directory not found"},
    {MessageId::PictureMissing, "picture file missing; give the directory of the tile pictures with --pictures DIR"},
    {MessageId::PictureUnreadable, "cannot be read as a picture"},
    {MessageId::PngNotEncoded, "the picture cannot be encoded as PNG"},
    {MessageId::MoreTextFaults, "%1 more faults not shown; nothing was written"},
    {MessageId::OutOfMemory, "out of memory"},
    {MessageId::ReadFailed, "the read failed"},
    {MessageId::WriteFailed, "the write failed"},
    {MessageId::ReasonNotFound, "not found"},
    {MessageId::ReasonNoPermission, "permission denied"},
    {MessageId::ReasonDirectory, "it is a directory"},
    {MessageId::ReasonBusy, "the file is busy; try again later"},
    {MessageId::ReasonNoSpace, "no space left on the device"},
    {MessageId::ReasonReadOnly, "the file system is read-only"},
    {MessageId::ReasonNoFolder, "its directory does not exist"},
    {MessageId::OutputIsADirectory, "is a directory; give -o a file name"},
    {MessageId::AlreadyHeadered, "already has the 512-byte copier header"},
    {MessageId::AlreadyHeaderless, "has no copier header to strip"},
    {MessageId::FormsDiffer,
     "is %1 but %2 is %3; give both in one form (see 'kelvarin-cli header') or make a BPS without --exact"},
    {MessageId::PatchSourceMismatch,
     "the patch was made for a file of %1 with CRC32 %2; this one has %3 with CRC32 %4"},
    {MessageId::PatchSourceMismatchHeadered,
     "the patch was made for a file of %1 with CRC32 %2; without its copier header this one has %3 with "
     "CRC32 %4, and whole %5 with CRC32 %6"},
    {MessageId::SameLevels, "holds the same levels as %1; the patch changes nothing"},
    {MessageId::ResultNotRom, "the result is no longer a ROM image of the game (%1); written all the same"},
    {MessageId::PicturesMissing,
     "%1 picture files the level needs are missing (%2); give the directory of the tile pictures with "
     "--pictures DIR"},
    {MessageId::BytesDifferOutside, "%1 outside the level block differ, at %2"},
    {MessageId::CellsDiffer, "%1 cells differ"},
    {MessageId::CellsDifferOne, "1 cell differs"},
    {MessageId::UnexpectedFailure, "unexpected failure (%1)"},
    {MessageId::PictureProgramMissing,
     "not found beside kelvarin-cli nor in %1 from its folder; render and tiled export need it"},
    {MessageId::MapsProgramMissing, "not found beside kelvarin-cli nor in %1 from its folder; tiled import needs it"},
    {MessageId::HelperProgramFailed, "cannot be started (%1)"},
    {MessageId::HandOverUnsupported, "not supported here"},

    {MessageId::TilesetPicturesMissing,
     "%1 picture files the tilesets need are missing (%2); give the directory of the tile pictures with "
     "--pictures DIR"},
    {MessageId::NotADirectoryForMaps, "is not a directory; give -o the directory to write the maps into"},
    {MessageId::NoMapsInDirectory, "holds no Tiled maps (.tmj, .json or .tmx)"},
    {MessageId::MapTooLarge, "too large for a level map (more than %1)"},
    {MessageId::NotAMap, "not a Tiled map (a .tmj or .json map, or a .tmx map)"},
    {MessageId::MapSyntax, "not a Tiled map: %1"},
    {MessageId::MapOrientation, "the map is %1; a level map is orthogonal"},
    {MessageId::MapInfinite, "the map is infinite; a level map is 13 x 11 tiles"},
    {MessageId::MapSize, "the map is %1 x %2 tiles; a level map is 13 x 11"},
    {MessageId::MapTileSize, "the tiles are %1 x %2 pixels; a level map's are 16 x 16"},
    {MessageId::MapNoLevel, "the map has no level property (an integer from 0 to 38) to say which level it is"},
    {MessageId::MapInvalidLevel, "invalid level property '%1'; levels are 0 to 38"},
    {MessageId::MapLevelTwice, "level %1 is given twice (also in %2)"},
    {MessageId::MapNoTileLayer, "the map has no tile layer; a level map has one"},
    {MessageId::MapTileLayers, "the map has %1 tile layers; a level map has one"},
    {MessageId::MapLayerCells, "the tile layer holds %1 cells; a level has 143"},
    {MessageId::MapLayerEncoding, "the tile layer's encoding '%1' is unknown; Tiled writes csv or base64"},
    {MessageId::MapLayerCompression,
     "the tile layer's compression '%1' is not read here; save the map with zlib, gzip or no compression"},
    {MessageId::MapLayerDamaged, "the tile layer's data cannot be read (%1)"},
    {MessageId::MapNotAGid, "'%1' is not a gid"},
    {MessageId::MapGidsNotWhole, "%1 bytes are not whole gids of 4 bytes"},
    {MessageId::MapNotBase64, "not base64"},
    {MessageId::MapInflaterFailed, "the decompressor cannot start"},
    {MessageId::MapCompressedDataDamaged, "the compressed data is damaged or cut short"},
    {MessageId::MapNoTileset, "the map has no tileset %1, the tileset of level %2"},
    {MessageId::MapOtherTileset, "cell X=%1 Y=%2 holds a tile of the tileset %3; level %4 takes its tiles from %5"},
    {MessageId::MapGidOutsideSet, "cell X=%1 Y=%2 holds gid %3, outside the tileset %4 (gids %5 to %6)"},
    {MessageId::MapGidOutsideTilesets, "cell X=%1 Y=%2 holds gid %3, which no tileset of the map has"},
    {MessageId::MapFlippedTile, "cell X=%1 Y=%2 is flipped or rotated; a level's tiles are used as they are"},
    {MessageId::MapEmptyCell, "cell X=%1 Y=%2 is empty (gid 0); every cell of a level holds an object number"},
    {MessageId::MapNumberOutOfRange, "%1 '%2' is not a whole number from %3 to %4"},
    {MessageId::MapLayerTooLarge,
     "the tile layer's data is too large for a level's layer (it inflates to more than %1)"},

    {MessageId::SeeHelp, "(see '%1 --help')"},
    {MessageId::NoCommand, "no command given"},
    {MessageId::UnknownCommand, "unknown command '%1'"},
    {MessageId::MissingArgument, "missing %1"},
    {MessageId::UnexpectedArgument, "unexpected argument '%1'"},
    {MessageId::MissingOption, "missing %1"},
    {MessageId::InvalidLevel, "invalid level '%1'; levels are 0 to 38"},
    {MessageId::OneLevelOnly, "give --level once: render draws one level"},
    {MessageId::InvalidScale, "invalid scale '%1'; give a whole number from 1 to 32"},
    {MessageId::PngFileName, "the picture's file name must end in .png"},
    {MessageId::PatchFileName, "the patch's file name must end in .ips or .bps"},
    {MessageId::NoStandardOutput, "this command writes a file: give -o a file name, not -"},
    {MessageId::UnknownOption, "unknown option '%1'"},
    {MessageId::MissingValue, "missing value after '%1'"},
    {MessageId::UnexpectedValue, "unexpected value after '%1'"},
    {MessageId::PatchFormatNeeded, "give --format ips or --format bps to write a patch to the standard output"},
    {MessageId::InvalidFormat, "invalid format '%1'; give ips or bps"},
    {MessageId::StandardInputTwice, "the standard input can be read only once: give - for one file only"},
    {MessageId::NoStandardRom, "import writes into the ROM image in place: give its file name, not -"},
    {MessageId::UnknownHeaderAction, "unknown action '%1'; give add or strip"},
    {MessageId::UnknownTiledAction, "unknown action '%1'; give export or import"},
};

// The placeholders index the fault's `details`, in whatever order the sentence needs them.
// WrongLevelName prints the third detail before the second: details "4", "A", "B" give: level 4 is
// named "B", not "A". A detail that no pattern mentions is dropped without notice.
const std::pair<TextFault, const char*> kTextFaults[] = {
    {TextFault::NoLevels, "the text holds no level; a level starts with a line such as: level 0 \"Stage 1, Round 1\""},
    {TextFault::ExpectedHeader, "expected a level header such as: level 0 \"Stage 1, Round 1\""},
    {TextFault::MissingLevelNumber, "the level number is missing"},
    {TextFault::UnknownLevel,
     "unknown level '%1'; levels are 0 to 38, in plain decimal digits without sign or leading zeros"},
    {TextFault::LevelTwice, "level %1 appears twice (first on line %2)"},
    {TextFault::WrongLevelName, "level %1 is named \"%3\", not \"%2\""},
    {TextFault::UnterminatedName, "the level name has no closing quote"},
    {TextFault::TextAfterHeader, "unexpected '%1' after the level header"},
    {TextFault::TooFewRows, "level %1 has only %2 of its 11 rows"},
    {TextFault::TooManyRows, "level %1 has more than 11 rows"},
    {TextFault::TooFewNumbers, "the row has only %1 of its 13 numbers"},
    {TextFault::TooManyNumbers, "the row has %1 numbers; 13 expected"},
    {TextFault::ValueOutOfRange, "%1 is outside 0 to 255"},
    {TextFault::NotANumber,
     "'%1' is not a number from 0 to 255 in plain decimal digits without sign or leading zeros"},
};

// %1 is the offset in the patch, for the faults where it helps to know it.
const std::pair<PatchFault, const char*> kPatchFaults[] = {
    {PatchFault::NotAPatch, "neither an IPS nor a BPS patch"},
    {PatchFault::Truncated, "the patch is cut short (at patch offset 0x%1)"},
    {PatchFault::MissingEndMarker, "the IPS patch has no EOF marker"},
    {PatchFault::DataAfterEnd, "unexpected data after the IPS patch's EOF marker (at patch offset 0x%1)"},
    {PatchFault::EmptyRunRecord, "a run-length record of length 0 (at patch offset 0x%1)"},
    {PatchFault::WritesOutsideFile, "the patch writes past the end of the file (at patch offset 0x%1)"},
    {PatchFault::ChangesFileLength, "the patch would change the file's length; only patches that keep it apply"},
    {PatchFault::SourceSizeMismatch, "the patch was made for a file of another length"},
    {PatchFault::SourceCrcMismatch, "the patch was made for another file (its source CRC32 differs)"},
    {PatchFault::TargetCrcMismatch, "the patched file's CRC32 is not the one the patch expects"},
    {PatchFault::PatchCrcMismatch, "the patch is damaged (its own CRC32 does not match)"},
    {PatchFault::CopyOutOfBounds, "the patch copies from outside the file (at patch offset 0x%1)"},
    {PatchFault::IncompleteTarget, "the patch does not write the whole file"},
    {PatchFault::NumberTooLarge, "the patch holds a number too large (at patch offset 0x%1)"},
};

// Serves both fault tables. Taking the array by reference keeps its length N, so the loop covers
// the whole table without a count or an end marker, and the key's type must match that of the
// table.
template <typename Key, std::size_t N>
const char* Lookup(const std::pair<Key, const char*> (&table)[N], Key key)
{
    for (const auto& [k, text] : table) {
        if (k == key)
            return text;
    }
    // Never null, since the callers pass the result straight to Fill, which measures it with
    // strlen. The text has no placeholder, so Fill returns it unchanged whatever the arguments
    // are.
    return "unknown fault";
}

} // namespace

// In one pass, so that a filled-in text is never read again.
std::string Fill(const char* pattern, const std::vector<std::string>& args)
{
    // The result is built apart from the pattern and only the pattern is scanned. An argument such
    // as a file name holding "%2" is therefore printed as it stands and does not pull in the
    // second argument.
    std::string out;
    const std::size_t length = std::strlen(pattern);
    // Only a first estimate: the string still grows when the arguments are longer than their
    // placeholders.
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        const char c = pattern[i];
        // A placeholder is a percent sign and one digit from 1 to 9. Any other percent sign, such
        // as one at the end or before a 0 or a letter, is copied as an ordinary character. There
        // is no escape for a literal percent sign followed by such a digit.
        if (c == '%' && i + 1 < length && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            // "%1" gives index 0 and "%9" index 8. Just one digit is read, so "%12" means the
            // first argument followed by the character 2, and a pattern can use nine arguments at
            // most.
            const std::size_t index = static_cast<std::size_t>(pattern[i + 1] - '1');
            // A placeholder without an argument leaves nothing in the text: "missing %1" with an
            // empty list becomes "missing ". Arguments beyond those the pattern uses are ignored.
            if (index < args.size())
                out += args[index];
            // Steps over the digit, while the loop's own increment steps over the percent sign.
            // Without it the digit would be printed after the argument.
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// Searches its own table instead of using Lookup, because the rows here are MessageText and not
// pairs. For CellsDiffer with the argument "12" the result is "12 cells differ". The singular has
// an id of its own, so the caller has to choose between the two.
std::string Message(MessageId id, const std::vector<std::string>& args)
{
    for (const MessageText& message : kMessages) {
        if (message.id == id)
            return Fill(message.text, args);
    }
    // Reached only when an id has no row in kMessages; the arguments are then lost.
    return "unknown message";
}

// The count together with its unit, ready to be an argument of another pattern. Only 1 takes the
// singular: 0 gives "0 bytes", 1 gives "1 byte" and 512 gives "512 bytes". The digits are not
// grouped.
std::string ByteCountText(std::uint64_t count)
{
    return count == 1 ? Message(MessageId::ByteCountOne) : Message(MessageId::ByteCount, {std::to_string(count)});
}

// The details go in unchanged, so whoever records a fault must list them in the order that the
// numbers in kTextFaults expect.
std::string TextFaultMessage(const text::TextFaultAt& fault)
{
    return Fill(Lookup(kTextFaults, fault.fault), fault.details);
}

// The offset is passed for every fault, and patterns without %1 simply leave it out. This means a
// caller needs no special case for faults such as MissingEndMarker, where the offset is not shown.
// The "0x" belongs to the pattern, as HexText gives digits alone.
std::string PatchFaultMessage(patch::PatchFault fault, std::uint64_t patchOffset)
{
    return Fill(Lookup(kPatchFaults, fault), {HexText(patchOffset)});
}

// Upper-case hexadecimal digits without a prefix, filled up with zeros on the left to at least
// `width` characters. The width is a minimum and cuts nothing off: with width 4, 255 becomes
// "00FF" and 74565 becomes "12345".
std::string HexText(std::uint64_t number, int width)
{
    // A 64-bit number takes at most 16 hexadecimal digits, so there is room for it and the closing
    // null. A width above 23 would not fit, and snprintf would cut the text to 23 characters.
    char digits[24];
    // The star takes the width from the argument list, as an int. The cast is needed because %llX
    // expects an unsigned long long, while std::uint64_t is another type on some platforms.
    std::snprintf(digits, sizeof digits, "%0*llX", width, static_cast<unsigned long long>(number));
    return digits;
}

} // namespace kelvarin::cli
