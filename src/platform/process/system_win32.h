// The Windows API for the platform's Windows files: the lean set of
// <windows.h>, without its DELETE access-right macro, which would otherwise
// replace the DELETE of the key names in every file that includes both.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#undef DELETE
