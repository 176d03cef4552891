// The game folder a browser opened, as the doctor's checks see it: the
// names of its files and the bytes of those the page read, handed over in
// buffers (hqx_buffer) that the request names by number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "json.h"

// The buffers of the call being answered, in the order hqx_buffer gave
// them; each call releases them all.
std::vector<std::vector<uint8_t>>& PageBuffers();

// The doctor's answer for the folder `request` describes:
// {"files": [{"name": N, "buffer": B}, {"name": N}, ...], "data_folder": bool,
// "data": {"config.cfg": B, ...}, "writable": bool}, where B numbers a
// buffer and a file without one was not read.
std::string DoctorJson(const Json& request);
