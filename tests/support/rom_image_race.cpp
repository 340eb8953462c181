/*
 * Installs a callback in the static step pointer of RomImageSteps; the static Run reaches its
 * object through current, which the constructor sets before the pointer and the destructor clears
 * after it.
 */
#include "support/rom_image_race.h"

#include <cassert>
#include <utility>

namespace kelvarin::testing {
namespace {

RomImageRace* current = nullptr;

} // namespace

RomImageRace::RomImageRace(Moment moment, Change change) : moment_(moment), change_(std::move(change))
{
    assert(!current && "one race at a time");
    current = this;
    RomImageSteps::step_ = &RomImageRace::Run;
}

RomImageRace::~RomImageRace()
{
    RomImageSteps::step_ = nullptr;
    current = nullptr;
}

void RomImageRace::Run(Moment moment, const std::filesystem::path& path)
{
    if (moment != current->moment_)
        return;
    ++current->runs_;
    current->change_(path);
}

} // namespace kelvarin::testing
