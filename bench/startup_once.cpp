// One start-up of the plug-in in the substitute host with the default file
// and bench/CutsceneModels.txt (the 74 character names in groups) in place, for callgrind
// (--toggle-collect=RunLoadSequence* counts the start-up alone) and for the heap summary of
// memcheck. With
// "--prepare-only" it stops before the start-up: the baseline of heap use.
// It prints the number of page protection changes the start-up made and the
// number of instruction cache flushes.
#include <cstdio>
#include <cstring>

#include "bench/character_setup.h"
#include "bench/default_file.h"
#include "plugin/startup.h"
#include "substitute_host/kernel32_shim.h"
#include "substitute_host/plugin_launcher.h"

int main(int argc, char** argv) {
  substitute::PrepareHost({.config = bench::DefaultFileText()});
  bench::PlaceBenchCutsceneFile();
  if (argc > 1 && std::strcmp(argv[1], "--prepare-only") == 0) return 0;
  const int changes_before = shim::ProtectionChanges();
  const size_t flushes_before = shim::FlushedInstructions().size();
  RunLoadSequence();
  std::printf("%d %zu\n", shim::ProtectionChanges() - changes_before,
              shim::FlushedInstructions().size() - flushes_before);
  return 0;
}
