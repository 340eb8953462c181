#pragma once

#include "core/formats/patch/patch_outcome.h"
#include "core/formats/level_text/level_text_fault.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelvarin::cli {

// Every text the tool says to its user about a fault, a refusal or a file's
// state lives in the one table in messages.cpp. %1, %2… are filled in order.
enum class MessageId {
    // How files are named and counted.
    StandardInput,
    StandardOutput,
    Warning,
    ByteCount,
    ByteCountOne,
    // The state of a file given as a ROM image (check prints these).
    RomRecognisedHeadered,
    RomRecognisedHeaderless,
    HeaderlessHint,
    RomTooLarge,
    RomNotFound,
    RomNotAFile,
    RomWrongSize,
    RomWrongTitle,
    // Why a file is refused.
    NotARomImage,
    NotFound,
    NotAFile,
    CannotRead,
    CannotWrite,
    NotWritten,
    ChangedWhileRead,
    NoLongerRom,
    TextTooLarge,
    PatchTooLarge,
    NotAPatch,
    DiffersOutsideLevelBlock,
    OutputIsAnInput,
    PictureDirNotFound,
    PictureMissing,
    PictureUnreadable,
    PngNotEncoded,
    MoreTextFaults,
    OutOfMemory,
    ReadFailed,
    WriteFailed,
    ReasonNotFound,
    ReasonNoPermission,
    ReasonDirectory,
    ReasonBusy,
    ReasonNoSpace,
    ReasonReadOnly,
    ReasonNoFolder,
    OutputIsADirectory,
    AlreadyHeadered,
    AlreadyHeaderless,
    FormsDiffer,
    PatchSourceMismatch,
    PatchSourceMismatchHeadered,
    SameLevels,
    ResultNotRom,
    PicturesMissing,
    BytesDifferOutside,
    CellsDiffer,
    CellsDifferOne,
    UnexpectedFailure,
    PictureProgramMissing,
    MapsProgramMissing,
    HelperProgramFailed,
    HandOverUnsupported,
    // Tiled maps and tilesets.
    TilesetPicturesMissing,
    NotADirectoryForMaps,
    NoMapsInDirectory,
    MapTooLarge,
    NotAMap,
    MapSyntax,
    MapOrientation,
    MapInfinite,
    MapSize,
    MapTileSize,
    MapNoLevel,
    MapInvalidLevel,
    MapLevelTwice,
    MapNoTileLayer,
    MapTileLayers,
    MapLayerCells,
    MapLayerEncoding,
    MapLayerCompression,
    MapLayerDamaged,
    MapNotAGid,
    MapGidsNotWhole,
    MapNotBase64,
    MapInflaterFailed,
    MapCompressedDataDamaged,
    MapNoTileset,
    MapOtherTileset,
    MapGidOutsideSet,
    MapGidOutsideTilesets,
    MapFlippedTile,
    MapEmptyCell,
    MapNumberOutOfRange,
    MapLayerTooLarge,
    // Usage errors.
    SeeHelp,
    NoCommand,
    UnknownCommand,
    MissingArgument,
    UnexpectedArgument,
    MissingOption,
    InvalidLevel,
    OneLevelOnly,
    InvalidScale,
    PngFileName,
    PatchFileName,
    NoStandardOutput,
    UnknownOption,
    MissingValue,
    UnexpectedValue,
    PatchFormatNeeded,
    InvalidFormat,
    StandardInputTwice,
    UnknownHeaderAction,
    NoStandardRom,
    UnknownTiledAction,
};

// Fills %1 to %9 of the pattern with the arguments, in order.
std::string Fill(const char* pattern, const std::vector<std::string>& args);

// The texts are UTF-8, and so are the arguments.
std::string Message(MessageId id, const std::vector<std::string>& args = {});

// "N bytes" (or "1 byte").
std::string ByteCountText(std::uint64_t count);

// A fault in a level text, without its place.
std::string TextFaultMessage(const text::TextFaultAt& fault);

// Why a patch cannot be applied; names the place in the patch where it helps.
std::string PatchFaultMessage(patch::PatchFault fault, std::uint64_t patchOffset);

// A number in upper-case hexadecimal digits, without prefix, at least
// `width` digits.
std::string HexText(std::uint64_t number, int width = 0);

} // namespace kelvarin::cli
