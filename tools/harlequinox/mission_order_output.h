// What the "missions" and "save" commands share: the order of a seed as
// they print it, and reading a whole file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// "seed N" and one "M -> R" line for each randomizable mission in ascending
// order; or, with `json`, {"seed": N, "order": {"3": R, ..., "74": R}} with
// every entry of the order.
std::string MissionOrderReport(uint32_t seed, bool json);

// Writes `text` to standard output; false (and a message naming `command`
// on standard error) when it cannot.
bool WriteReport(const char* command, const std::string& text);

// The bytes of the file at `path`; none, with a message naming `command`
// and the file on standard error, when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const char* command, const char* path);
