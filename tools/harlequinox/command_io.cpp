#include "command_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "commands.h"
#include "platform/wide_text.h"
#include "quoting.h"

std::FILE* OpenFile(const char* path, const char* mode) {
#ifdef _WIN32
  return _wfopen(wide_text::ToUtf16<wchar_t>(path).c_str(),
                 wide_text::ToUtf16<wchar_t>(mode).c_str());
#else
  return std::fopen(path, mode);
#endif
}

std::filesystem::path PathFromUtf8(const char* path) {
  // A path made from char text takes it as UTF-8 on Linux only; one made
  // from char8_t text does so everywhere.
  const std::string_view bytes(path);
  return std::filesystem::path(std::u8string(bytes.begin(), bytes.end()));
}

int UsageError(const char* command, const std::string& what, const char* usage) {
  std::fprintf(stderr, "harlequinox %s: %s\n\n%s", command, what.c_str(), usage);
  return kExitUsage;
}

std::optional<int> ParseFileArguments(const char* command, int argc, char** argv, const char* usage,
                                      FileArguments& out) {
  bool options_done = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!options_done && (arg == "--help" || arg == "-h")) {
      std::fputs(usage, stdout);
      return kExitOk;
    }
    if (!options_done && arg == "--json") {
      out.json = true;
    } else if (!options_done && arg == "--") {
      options_done = true;
    } else if (!options_done && arg.size() > 1 && arg[0] == '-') {
      return UsageError(command, "unknown option " + std::string(arg), usage);
    } else if (out.path != nullptr) {
      return UsageError(command, "more than one FILE: " + QuotedText(arg), usage);
    } else {
      out.path = argv[i];
    }
  }
  if (out.path == nullptr) return UsageError(command, "missing FILE", usage);
  return std::nullopt;
}

std::optional<std::string> ReadWholeFile(const char* command, const char* path) {
  errno = 0;
  std::FILE* file = OpenFile(path, "rb");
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

bool WriteReport(const char* command, const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0)
    return true;
  std::fprintf(stderr, "harlequinox %s: cannot write to standard output\n", command);
  return false;
}
