#pragma once

// The private X displays of the tests and benchmarks: Xvfb started with
// "-displayfd" to pick a free display number and "-screen 0 WxHxD", then
// these options.

namespace kelvarin::testing {

// No listening on the network, and no reset when the last client leaves:
// Xvfb resets itself then by default, and refuses a client that connects
// during the reset, as the next program started on the display may.
inline constexpr const char* kPrivateXvfbOptions[] = {"-nolisten", "tcp", "-noreset"};

} // namespace kelvarin::testing
