#include "mission_order_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "missions/mission_order.h"
#include "missions/mission_state.h"
#include "quoting.h"

std::string MissionOrderReport(uint32_t seed, bool json) {
  const MissionTable order = MissionOrderForSeed(seed);
  std::string out;
  if (json) {
    out = "{\n  \"seed\": " + std::to_string(seed) + ",\n  \"order\": {\n";
    for (size_t i = 0; i < order.size(); ++i) {
      out += "    \"" + std::to_string(kFirstOrderedMission + static_cast<int32_t>(i)) +
             "\": " + std::to_string(order[i]) + (i + 1 < order.size() ? ",\n" : "\n");
    }
    out += "  }\n}\n";
    return out;
  }
  out = "seed " + std::to_string(seed) + "\n";
  for (size_t i = 0; i < order.size(); ++i) {
    const int32_t m = kFirstOrderedMission + static_cast<int32_t>(i);
    if (!IsRandomizableMission(m)) continue;
    out += std::to_string(m) + " -> " + std::to_string(order[i]) + "\n";
  }
  return out;
}

bool WriteReport(const char* command, const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0)
    return true;
  std::fprintf(stderr, "harlequinox %s: cannot write to standard output\n", command);
  return false;
}

std::optional<std::string> ReadWholeFile(const char* command, const char* path) {
  errno = 0;
  std::FILE* file = std::fopen(path, "rb");
  std::string bytes;
  bool failed = file == nullptr;
  if (file != nullptr) {
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
    failed = std::ferror(file) != 0;
    const int error = errno != 0 ? errno : EIO;
    std::fclose(file);
    errno = error;
  }
  if (!failed) return bytes;
  std::fprintf(stderr, "harlequinox %s: cannot read %s: %s\n", command, QuotedText(path).c_str(),
               errno != 0 ? std::strerror(errno) : "unknown error");
  return std::nullopt;
}
