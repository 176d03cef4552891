/*
 * Builds the process image of the substitute host and a temporary game folder from one set of
 * launch options, then runs the plug-in's load sequence in it. Memory is mapped first, then filled
 * with call sites, fakes and headers, and only then cut off at its end. This happens once per
 * process, so the options of the first call decide and those of later calls have no effect.
 */
#include "substitute_host/plugin_launcher.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "plugin/startup.h"
#include "substitute_host/fakes.h"
#include "substitute_host/host_image.h"
#include "substitute_host/kernel32_shim.h"
#include "substitute_host/original_sites.h"

namespace substitute {

namespace {

bool Prepared = false;

std::filesystem::path MakeGameFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "hqx-game-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so it needs this writable copy of the pattern.
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

// The temporary game folder goes when the test process ends.
struct GameFolderHolder {
  std::filesystem::path path = MakeGameFolder();
  ~GameFolderHolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

}  // namespace

const std::filesystem::path& GameFolder() {
  static GameFolderHolder holder;
  return holder.path;
}

std::filesystem::path DataFolder() { return GameFolder() / "harlequinox"; }

void PrepareHost(const LaunchOptions& options) {
  if (Prepared) return;
  Prepared = true;
  MapHostImage();
  for (const OriginalCall& c : kOriginalCalls) PlaceCall(c.site, c.routine);
  HostWrite(kReplayInstruction, kReplayInstructionBytes, sizeof kReplayInstructionBytes);
  LayOutFakes();
  LayOutImageHeaders(options.image_size);
  if (options.damaged_headers) DamageImageHeaders();
  // Comes after the writes above, since a write into the closed range would fault.
  RemoveAccessFrom(kImageBegin + (options.damaged_headers ? 0x1000 : options.image_size));

  shim::SetModuleBase(options.module_base);
  shim::SetCalendarSeconds(options.clock);
  shim::SetModulePath((GameFolder() / "game.exe").string());
  if (options.data_folder) {
    std::filesystem::create_directories(DataFolder());
    // Without a data folder the config text is ignored, as there is nowhere to write it.
    if (options.config) {
      std::ofstream out(DataFolder() / "config.cfg", std::ios::binary);
      out << *options.config;
    }
  }
}

void StartPlugin(const LaunchOptions& options) {
  PrepareHost(options);
  RunLoadSequence();
}

std::string ConfigLines(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) {
    text += line;
    text += '\n';
  }
  return text;
}

}  // namespace substitute
