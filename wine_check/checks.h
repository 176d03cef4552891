// The Wine check's programs print one line per check, "PASS name" or
// "FAIL name: detail", and exit with 0 only when none failed.
#pragma once

#include <cstdint>
#include <string>

// Prints the check's line and counts it when it failed.
void Check(bool ok, const std::string& name, const std::string& detail = {});

// The failed checks so far.
int FailureCount();

// `value` as "0x1A2B".
std::string Hex(uintptr_t value);
