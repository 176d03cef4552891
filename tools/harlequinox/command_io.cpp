#include "command_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>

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
  const std::string_view synopsis = std::string_view(usage).substr(0, std::strcspn(usage, "\n"));
  std::fprintf(stderr, "harlequinox %s: %s\n%.*s; see \"harlequinox %s --help\"\n", command,
               what.c_str(), static_cast<int>(synopsis.size()), synopsis.data(), command);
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
    } else if (!options_done && out.strict_allowed && arg == "--strict") {
      out.strict = true;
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

namespace {

// Why the bytes of a file were not read.
struct ReadFailure {
  bool too_large;      // it holds more than its kind's limit; nothing was kept
  std::string reason;  // otherwise: the system's words ("Permission denied")
};

std::variant<std::string, ReadFailure> ReadBoundedFile(const char* path, const FileKind& kind) {
  // A file's size, where it has one, settles a file far too large before a
  // byte is read, and saves growing the copy step by step (which would hold
  // up to twice its bytes for a moment). Devices and pipes have none: the
  // bound is kept while reading.
  std::error_code ignored;
  const std::filesystem::path at = PathFromUtf8(path);
  const uintmax_t size = std::filesystem::is_regular_file(at, ignored)
                             ? std::filesystem::file_size(at, ignored)
                             : static_cast<uintmax_t>(-1);
  if (!ignored && size != static_cast<uintmax_t>(-1) && size > kind.limit)
    return ReadFailure{true, {}};
  errno = 0;
  std::FILE* file = OpenFile(path, "rb");
  if (file == nullptr)
    return ReadFailure{false, errno != 0 ? std::strerror(errno) : "it cannot be opened"};
  std::string bytes;
  if (!ignored && size != static_cast<uintmax_t>(-1)) bytes.reserve(static_cast<size_t>(size));
  errno = 0;
  char chunk[65536];
  size_t got;
  bool too_large = false;
  while (!too_large && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    too_large = got > kind.limit - bytes.size();
    if (!too_large) bytes.append(chunk, got);
  }
  const bool failed = std::ferror(file) != 0;
  const int error = errno;
  std::fclose(file);
  if (too_large) return ReadFailure{true, {}};
  if (failed) return ReadFailure{false, error != 0 ? std::strerror(error) : "a read failed"};
  return bytes;
}

}  // namespace

std::string TooLargeText(const FileKind& kind) {
  return "holds more than " + std::to_string(kind.limit >> 20) + " MiB, far more than any " +
         kind.name;
}

std::optional<std::string> ReadWholeFile(const char* command, const char* path,
                                         const FileKind& kind) {
  std::variant<std::string, ReadFailure> read = ReadBoundedFile(path, kind);
  if (std::string* bytes = std::get_if<std::string>(&read)) return std::move(*bytes);
  const ReadFailure& failure = std::get<ReadFailure>(read);
  if (failure.too_large)
    std::fprintf(stderr, "harlequinox %s: %s %s: give the path of a %s\n", command,
                 QuotedText(path).c_str(), TooLargeText(kind).c_str(), kind.name);
  else
    std::fprintf(stderr, "harlequinox %s: cannot read %s: %s\n", command, QuotedText(path).c_str(),
                 failure.reason.c_str());
  return std::nullopt;
}

bool WriteReport(const char* command, const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0)
    return true;
  std::fprintf(stderr, "harlequinox %s: cannot write to standard output\n", command);
  return false;
}

std::optional<std::string> SeedTextProblem(std::string_view text, std::string_view key) {
  const std::string name = "\"" + std::string(key) + "\"";
  if (text.find('"') != std::string_view::npos)
    return "--seed-text cannot hold a double quote (\"): in config.cfg a double quote ends the "
           "text of " +
           name + ", so no player's file can give this seed; choose a text without one";
  if (text.find_first_of("\r\n") != std::string_view::npos)
    return "--seed-text cannot hold a line end: in config.cfg the text of " + name +
           " ends with its line, so no player's file can give this seed; choose a text on one line";
  return std::nullopt;
}
