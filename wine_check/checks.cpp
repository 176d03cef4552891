/*
 * Prints a PASS or FAIL line for each check and keeps one failure count, which scenarios read
 * before and after to report their own failures.
 */
#include "wine_check/checks.h"

#include <cstdio>

namespace {

int Failures = 0;

}  // namespace

void Check(bool ok, const std::string& name, const std::string& detail) {
  std::printf("%s %s%s%s\n", ok ? "PASS" : "FAIL", name.c_str(), detail.empty() ? "" : ": ",
              detail.c_str());
  if (!ok) ++Failures;
}

int FailureCount() { return Failures; }

std::string Hex(uintptr_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
  return text;
}
