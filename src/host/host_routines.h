// The host routines, variables and script opcodes that several features
// share, and the base their 1.0 addresses are at. Plain data: the site
// tables include it, and the companion tool reads those tables.
#pragma once

#include <cstdint>

namespace host {

// The 1.0 executable's preferred load address; every address below is one
// at that base.
constexpr uint32_t kPreferredBase = 0x400000;

// Routines.
constexpr uint32_t kRequestModel = 0x40E310;         // plain (model, flags)
constexpr uint32_t kLoadRequestedModels = 0x40B5F0;  // plain (0)
constexpr uint32_t kCollectParameters = 0x451010;    // member on a script thread, two arguments
constexpr uint32_t kPlayerCharacter = 0x4BC120;      // plain (), CPed* or null
constexpr uint32_t kPlayerVehicle = 0x4BC1E0;        // plain (), CVehicle* or null
constexpr uint32_t kIsPlayer = 0x4F4930;             // member on a CPed, byte
constexpr uint32_t kPlaceEntity = 0x4DB3F0;          // plain (a vehicle or an object), 32-bit
// Records a script command's condition result: member on a script thread,
// one argument; its EAX is passed on (assumed).
constexpr uint32_t kRecordCondition = 0x463F00;

// 0x451010's result, in EAX, means nothing the plug-in reads; handlers at
// its sites pass it on unchanged (assumed).
constexpr uint32_t kPlayerEntity = 0x4BC1B0;  // plain (), the vehicle while driving, else the ped
// File routines. Plain (name, mode) -> handle, 0 when the file does not open
// (assumed); plain (handle) closes it, its result unused (assumed).
constexpr uint32_t kOpenFile = 0x48DF90;
constexpr uint32_t kCloseFile = 0x48DEA0;

// Reads one block of a save game back: plain (bytes, count). A load drops
// every script thread and is assumed to bring back the save's own world,
// its buildings and objects as they were saved, with none of the plug-in's
// changes to them since.
constexpr uint32_t kReadSaveBlock = 0x530340;
// Writes one block of a save game: plain (buffer, uint32_t* count).
constexpr uint32_t kWriteSaveBlock = 0x5303D0;

// The script machine.
constexpr uint32_t kScriptSpace = 0x821280;     // all script code and variables
constexpr uint32_t kExecuteCommand = 0x44FBE0;  // member on a script thread, no argument
// Opcodes of the commands that end a script thread and return from a call.
constexpr uint16_t kEndScript = 0x004E;
constexpr uint16_t kReturn = 0x0051;

// Variables.
constexpr uint32_t kModelLoadStates = 0x94DDD0;   // 20-byte record per model index
constexpr uint32_t kModelInfoTable = 0x92D4C8;    // pointer per model index
constexpr uint32_t kRunningScript = 0x975338;     // pointer to the running script thread
constexpr uint32_t kScriptParameters = 0x7D7438;  // 32-bit slots of the current command

}  // namespace host
