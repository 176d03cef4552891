// The stand-in's own entry in the process's loader list, rewritten so that
// the system reports the stand-in's path in another form, as it does for a
// program started through that form.
#pragma once

#include <string>

// Gives the main module the full name `path` in its loader entry (the
// process's PEB -> Ldr -> InMemoryOrderModuleList, the entry of the main
// module's base): GetModuleFileNameW reports `path` from then on. `path`
// must stay in place until the process ends. False when no entry has the
// main module's base.
bool SetMainModuleFullName(std::wstring& path);
