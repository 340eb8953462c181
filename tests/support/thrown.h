#pragma once

// The failure a piece of work is expected to throw, caught for the checks that
// follow. For doctest tests only.

#include <doctest/doctest.h>

#include <exception>
#include <optional>
#include <string>

namespace kelvarin::testing {

// Runs the work and gives the Failure it throws; fails the test case, giving
// nothing, when it throws nothing or a failure of another type.
template <class Failure, class Work>
std::optional<Failure> Thrown(Work&& work)
{
    try {
        work();
    } catch (const Failure& failure) {
        return failure;
    } catch (const std::exception& other) {
        FAIL_CHECK((std::string("another failure: ") + other.what()));
        return std::nullopt;
    }
    FAIL_CHECK("no failure");
    return std::nullopt;
}

} // namespace kelvarin::testing
