/*
 * Holds the commands in one constant array where an entry's position equals its CommandId value,
 * so a lookup is a plain index without a search. The compile-time check keeps that true: a row
 * left out, repeated or moved stops the build instead of giving a command another one's text and
 * function. The span and the references handed out point into the array itself and stay valid for
 * the whole run.
 */
#include "cli/command_table.h"

#include "cli/commands/commands.h"

#include <array>
#include <cstddef>

namespace kelvarin::cli {
namespace {

// In CommandId order, which is also the order of the tool's help.
constexpr auto kCommands = std::to_array<CommandEntry>({
    {CommandId::Check, "check", "check ROM...", "tell whether files are ROM images of the game, and in which form",
     RunCheck},
    {CommandId::Export, "export", "export ROM [--level N]... [-o FILE]", "write levels as plain text", RunExport},
    {CommandId::Import, "import", "import ROM TEXT", "write levels from text into the ROM image, in place",
     RunImport},
    {CommandId::Diff, "diff", "diff ROM_A ROM_B", "list the cells whose object numbers differ, and other bytes",
     RunDiff},
    {CommandId::Render, "render", "render ROM --level N -o FILE.png [--pictures DIR] [--scale K]",
     "draw a level as a PNG picture", RunRender},
    {CommandId::Patch, "patch", "patch ORIGINAL EDITED -o OUT.ips|OUT.bps [--exact] [--format F]",
     "make an IPS or BPS level patch", RunPatch},
    {CommandId::Apply, "apply", "apply ORIGINAL PATCH -o OUT [--exact]", "apply an IPS or BPS patch to a new file",
     RunApply},
    {CommandId::Header, "header", "header add|strip ROM -o OUT",
     "add the copier header to a headerless image, or strip it", RunHeader},
    {CommandId::TiledExport, "tiled export", "tiled export ROM [--level N]... -o DIR [--pictures DIR]",
     "write levels as maps for the Tiled map editor", RunTiledExport},
    {CommandId::TiledImport, "tiled import", "tiled import ROM DIR_OR_FILES...",
     "write the levels of Tiled maps into the ROM image, in place", RunTiledImport},
    {CommandId::Tiled, "tiled", "tiled export|import ...", nullptr, RunTiled},
});

// Every command once, in CommandId order.
constexpr bool InIdOrder()
{
    // Tiled has to stay the last enumerator, since its value plus one is taken as the number of
    // commands: 10 + 1 = 11 rows. A new command goes before it, in the enum and in the table
    // alike.
    if (kCommands.size() != static_cast<std::size_t>(CommandId::Tiled) + 1)
        return false;
    for (std::size_t i = 0; i < kCommands.size(); ++i) {
        if (kCommands[i].id != static_cast<CommandId>(i))
            return false;
    }
    return true;
}
static_assert(InIdOrder());

} // namespace

std::span<const CommandEntry> CommandTable() { return kCommands; }

// There is no range check here, so `id` must be one of the enumerators.
const CommandEntry& CommandEntryOf(CommandId id) { return kCommands[static_cast<std::size_t>(id)]; }

} // namespace kelvarin::cli
