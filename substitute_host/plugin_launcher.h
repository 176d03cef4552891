// Setting up the substitute host and starting the plug-in in it, once per
// test process.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace substitute {

struct LaunchOptions {
  // Create the data folder "harlequinox/" in the game folder.
  bool data_folder = true;
  // The text of "config.cfg"; none: the file does not exist.
  std::optional<std::string> config;
  // What GetModuleHandleA(nullptr) returns.
  uintptr_t module_base = 0x400000;
  // The calendar time at load, which seeds the random source.
  int64_t clock = 1700000000;
  // SizeOfImage in the headers at 0x400000; from the end of a smaller image
  // on, the host range has no access (another program of the game folder).
  uint32_t image_size = 0xB00000 - 0x400000;
  // Headers that are not those of a 32-bit image, and no access after their
  // first page.
  bool damaged_headers = false;
};

// A temporary game folder with an executable path inside it.
const std::filesystem::path& GameFolder();
std::filesystem::path DataFolder();

// Maps the host range, lays out the original sites and the fake routines,
// prepares the game folder. Idempotent; StartPlugin calls it too.
void PrepareHost(const LaunchOptions& options = {});
// Runs the plug-in's load sequence as the loader would.
void StartPlugin(const LaunchOptions& options = {});
// A config text from lines, joined with LF.
std::string ConfigLines(std::initializer_list<const char*> lines);

}  // namespace substitute
