// harlequinox default-config: the default file, exactly as the plug-in's
// text (LF line ends, no final line end; the plug-in itself writes CR LF).
#include <cstdio>
#include <cstring>

#include "commands.h"
#include "frame/config_reader.h"

namespace {

constexpr const char* kUsage =
    "usage: harlequinox default-config\n"
    "\n"
    "Prints the default config.cfg: the text the plug-in writes into its data\n"
    "folder \"harlequinox/\" when the file is missing. Lines end with LF and the\n"
    "last line has no line end (the plug-in writes CR LF).\n";

}  // namespace

int DefaultConfigCommand(int argc, char** argv) {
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
  SetStdoutBinary();
  const size_t written = std::fwrite(DefaultConfigText.data(), 1, DefaultConfigText.size(), stdout);
  if (written != DefaultConfigText.size() || std::fflush(stdout) != 0) {
    std::fputs("harlequinox default-config: cannot write to standard output\n", stderr);
    return kExitFailure;
  }
  return kExitOk;
}
