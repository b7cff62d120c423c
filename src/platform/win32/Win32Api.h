#pragma once
// <windows.h> for the shell's files. It makes RegisterWindowMessage a macro
// for its A/W functions, which would rename the seam's method of that name
// wherever both are seen: a Win32Platform that no longer overrides it, and a
// call of the API inside it that calls itself. Include this instead of
// <windows.h>.

#include <windows.h>

#undef RegisterWindowMessage
