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
