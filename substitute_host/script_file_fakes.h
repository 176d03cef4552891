// The host's script file routines in the substitute host, over a real
// "data\main.scm" in the game folder, and what the host's launch command
// reads of it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "host/host_items.h"
#include "missions/mission_host.h"

namespace substitute {

// Writes "data\main.scm" into the game folder and the mission offset table.
void WriteScriptFile(const std::vector<uint8_t>& bytes);
void SetMissionFileOffset(int32_t mission, uint32_t offset);
// Takes "data\main.scm" away: the host's open then fails.
void RemoveScriptFile();
// What the host's launch command does before it starts the mission's
// thread: reads kMissionAreaSize bytes (fewer at the file's end) of the
// mission's code, at its table offset, into the mission area. Through no
// fake, so nothing is recorded.
void LoadMissionArea(int32_t mission);
// The mission area as it stands now.
std::vector<uint8_t> MissionAreaBytes();

// The host's script file routines, plain calls over the real file in the
// game folder; each records its call:
//   0x48E090 (text): selects the base folder of relative names; "\" is the
//     game folder. Before any call no base is selected and opens fail.
//   0x48DF90 (name, mode) -> handle, 0 when the file does not open; the
//     name's backslashes are the folder separators. An absolute name (the
//     host's save slot files) opens as it is, whatever the base folder.
//   0x48DEE0 (handle, offset, origin 0/1/2) -> 0 on success.
//   0x48DF50 (handle, buffer, n) -> bytes read.
//   0x48DEA0 (handle) -> 0.
// A handle that the open did not return fails the test.
using host::kCloseFile;
using host::kOpenFile;
using host::kReadFile;
using host::kSeekFile;
using host::kSetBaseFolder;
// Files opened through 0x48DF90 and not closed yet.
int OpenScriptFiles();
// The file behind a handle that 0x48DF90 returned and that is still open;
// any other handle fails the test and gives null.
std::FILE* OpenedFile(void* handle, const char* routine);
// The texts the file routines were given, in order ("base:\",
// "open:data\main.scm:rb").
const std::vector<std::string>& FileRoutineTexts();

// Forgets the texts FileRoutineTexts() has kept.
void ClearFileRoutineTexts();

}  // namespace substitute
