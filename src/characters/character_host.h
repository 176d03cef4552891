// Host routines, variables and fields that only the character randomizers
// use, at their 1.0 addresses.
#pragma once

#include <cstdint>

namespace host {

// Routines. Assumed: every stack argument is one 32-bit slot (models, flags,
// types, the second of 0x4ED720, the slot and third of 0x40AA60), and names
// are pointers to zero-terminated text.
constexpr uint32_t kConstructCivilian = 0x4EAE00;  // member on the memory (type, model), the object
constexpr uint32_t kConstructCop = 0x4ED720;      // member on the memory (type, second), the object
constexpr uint32_t kLoadSpecialModel = 0x40AA60;  // plain (slot, name, third)
constexpr uint32_t kDressPlayer = 0x4EF030;       // member on the player's CPed (name)
constexpr uint32_t kFadeStep = 0x4A7060;          // plain ()
// Assumed a plain call: one argument is named for it and no object.
constexpr uint32_t kLoadPlayerModel = 0x4AE8C0;  // plain (name)

// Assumed: 0x4EF030, 0x463F00 and 0x4A7060 may leave a result in EAX that
// their callers read, so the handlers pass it on.

// Variables.
constexpr uint32_t kKeepCivilianModels = 0xA10A72;  // int16, 1: civilians keep the host's model
constexpr uint32_t kFadeLevel = 0xA10B16;           // uint8, 255 when fully faded

// A model information record holds the model's name at +4. Assumed: the
// plug-in owns only the 21 bytes there (and reads +0x28); the record's size
// is not known, so nothing past +4+21 is written, and only slots inside the
// host's model table (kModelCount) are looked up.
constexpr uint32_t kModelInfoName = 0x04;
constexpr uint32_t kPlayerModelSlot = 0;

}  // namespace host
