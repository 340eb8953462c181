#pragma once

// The Windows API, as every part of the program includes it: without the
// rarely used parts, and without the min and max macros that would break
// std::min and std::max. Nothing on other systems.

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif
