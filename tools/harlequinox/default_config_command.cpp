// harlequinox default-config: the default file, byte for byte as the
// plug-in writes it (CR LF line ends, no final line end).
#include <cstdio>
#include <cstring>

#include "commands.h"
#include "frame/config_reader.h"

namespace {

constexpr const char* kUsage =
    "usage: harlequinox default-config\n"
    "\n"
    "Prints the default config.cfg: the file the plug-in writes into its data\n"
    "folder \"harlequinox/\" when it is missing, byte for byte. Lines end with\n"
    "CR LF, as in every config.cfg Harlequinox writes, and the last line has no\n"
    "line end.\n";

}  // namespace

int DefaultConfigCommand(int argc, char** argv) {
  // Help wins wherever it stands among the arguments, so "default-config x --help" prints the help
  // and succeeds; the check for stray arguments has to come after this loop.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return kExitOk;
    }
  }
  if (argc > 1) {
    std::fprintf(stderr, "harlequinox default-config: unexpected argument \"%s\"\n\n%s", argv[1],
                 kUsage);
    return kExitUsage;
  }
  // In text mode Windows would write each LF as CR LF, so the CR LF already in the text would come
  // out as CR CR LF.
  SetStdoutBinary();
  const size_t written = std::fwrite(DefaultConfigFile.data(), 1, DefaultConfigFile.size(), stdout);
  // A full disk or a closed pipe may show only when the buffer is flushed, so the flush counts
  // too.
  if (written != DefaultConfigFile.size() || std::fflush(stdout) != 0) {
    std::fputs("harlequinox default-config: cannot write to standard output\n", stderr);
    return kExitFailure;
  }
  return kExitOk;
}
