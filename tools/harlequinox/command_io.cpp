/*
 * Gives the subcommands one way to take a FILE argument, examine paths and folders, read a file
 * within a size bound and report failures. Path and folder queries come in two builds: the Windows
 * one turns system error numbers into text through ErrorText, the other uses std::filesystem and
 * POSIX calls. A read asks StatusOfPath for the size, opens through OpenFile, and ends in
 * ReadWholeFile as either bytes or a printed message. Functions that are given the command's name
 * print their own errors; the path queries hand the reason back.
 */
#include "command_io.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>

#include "commands.h"
#include "platform/wide_text.h"
#ifdef _WIN32
#include "platform/tool_files.h"
#else
#include <fcntl.h>
#include <unistd.h>
#endif
#include "quoting.h"

std::FILE* OpenFile(const char* path, const char* mode) {
#ifdef _WIN32
  const std::wstring name = platform::SystemName(path);
  if (name.empty()) {
    // Set by hand because no C library call has run yet; ReadBoundedFile turns errno into the
    // reason it reports.
    errno = ENAMETOOLONG;
    return nullptr;
  }
  return _wfopen(name.c_str(), wide_text::ToUtf16<wchar_t>(mode).c_str());
#else
  return std::fopen(path, mode);
#endif
}

std::filesystem::path PathFromUtf8(const char* path) {
  // A path made from char text takes it as UTF-8 on Linux only; one made
  // from char8_t text does so everywhere.
  const std::string_view bytes(path);
  // The bytes are copied unchanged into char8_t; only their type changes, which selects the UTF-8
  // constructor.
  return std::filesystem::path(std::u8string(bytes.begin(), bytes.end()));
}

std::filesystem::path OpenablePath(const char* path) {
#ifdef _WIN32
  return std::filesystem::path(platform::SystemName(path));
#else
  return PathFromUtf8(path);
#endif
}

#ifdef _WIN32

namespace {

// The system's words for a Windows error, in the C library's words where
// there are some, as the Linux tool gives them.
std::string ErrorText(uint32_t error) {
  switch (error) {
    case 2:  // ERROR_FILE_NOT_FOUND
    case 3:  // ERROR_PATH_NOT_FOUND
      return std::strerror(ENOENT);
    case 5:  // ERROR_ACCESS_DENIED
      return std::strerror(EACCES);
    case 206:  // ERROR_FILENAME_EXCED_RANGE
      return std::strerror(ENAMETOOLONG);
    case 267:  // ERROR_DIRECTORY
      return std::strerror(ENOTDIR);
    // The remaining errors keep the system's own wording.
    default:
      return std::system_category().message(static_cast<int>(error));
  }
}

}  // namespace

PathStatus StatusOfPath(const char* path, bool follow_links) {
  const platform::EntryStatus status = platform::StatusOf(path, follow_links);
  switch (status.type) {
    case platform::EntryType::kMissing:
      return {PathType::kMissing, 0, {}};
    case platform::EntryType::kFile:
      return {PathType::kFile, status.size, {}};
    case platform::EntryType::kFolder:
      return {PathType::kFolder, 0, {}};
    case platform::EntryType::kLink:
      return {PathType::kLink, 0, {}};
    case platform::EntryType::kOther:
      return {PathType::kOther, 0, {}};
    case platform::EntryType::kUnknown:
      break;
  }
  // Reached only from kUnknown, the one status that carries an error to explain.
  return {PathType::kUnknown, 0, ErrorText(status.error)};
}

bool FilesOfFolder(const char* folder, std::vector<std::string>& names, std::string& why) {
  names.clear();
  // A nonzero result is the system's error number, so the condition both stores and tests it.
  if (const uint32_t error = platform::ListFiles(folder, names)) {
    why = ErrorText(error);
    return false;
  }
  std::sort(names.begin(), names.end());
  return true;
}

bool FoldersOfFolder(const char* folder, std::vector<std::string>& names, std::string& why) {
  names.clear();
  if (const uint32_t error = platform::ListFolders(folder, names)) {
    why = ErrorText(error);
    return false;
  }
  std::sort(names.begin(), names.end());
  return true;
}

WriteTest TryWritingIn(const char* folder) {
  const uint32_t error = platform::TryCreatingFileIn(folder);
  if (error == 0) return {true, {}};
  // The attribute says more than the system's error where it is set.
  if (platform::ReadOnlyAttribute(folder))
    return {false, "it is marked read-only in its properties"};
  if (error == 5)  // ERROR_ACCESS_DENIED
    return {false, "Windows refuses to create a file there: you may not write in that folder"};
  return {false, ErrorText(error)};
}

#else

PathStatus StatusOfPath(const char* path, bool follow_links) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path at = PathFromUtf8(path);
  // Following a link whose target is gone gives not_found, while symlink_status reports the link
  // itself.
  const fs::file_status status =
      follow_links ? fs::status(at, error) : fs::symlink_status(at, error);
  switch (status.type()) {
    case fs::file_type::not_found:
      return {PathType::kMissing, 0, {}};
    case fs::file_type::regular: {
      // The file can vanish or become unreadable after the status call, so the size has an error
      // check of its own.
      const uintmax_t size = fs::file_size(at, error);
      if (error) return {PathType::kUnknown, 0, error.message()};
      return {PathType::kFile, static_cast<uint64_t>(size), {}};
    }
    case fs::file_type::directory:
      return {PathType::kFolder, 0, {}};
    case fs::file_type::symlink:
      return {PathType::kLink, 0, {}};
    case fs::file_type::none:
    case fs::file_type::unknown:
      // The fixed words cover a kind that stays unknown without any error being set.
      return {PathType::kUnknown, 0, error ? error.message() : "its kind is not known"};
    default:
      return {PathType::kOther, 0, {}};
  }
}

namespace {

// The names of the folders (else the files) of `folder`, sorted; false with
// the system's reason when it cannot be listed.
bool EntriesOfFolder(const char* folder, bool folders, std::vector<std::string>& names,
                     std::string& why) {
  namespace fs = std::filesystem;
  names.clear();
  std::error_code error;
  // Opening the folder and each step forward report through the same `error`. A failure midway
  // ends the loop and returns false, with `names` holding only what was read so far, unsorted.
  for (fs::directory_iterator it(PathFromUtf8(folder), error), end; !error && it != end;
       it.increment(error)) {
    // An entry that cannot be examined, such as a link to nothing, is left out instead of failing
    // the whole listing.
    std::error_code ignored;
    if (folders ? it->is_directory(ignored) : it->is_regular_file(ignored)) {
      const std::u8string name = it->path().filename().u8string();
      names.emplace_back(name.begin(), name.end());
    }
  }
  if (error) {
    why = error.message();
    return false;
  }
  std::sort(names.begin(), names.end());
  return true;
}

}  // namespace

bool FilesOfFolder(const char* folder, std::vector<std::string>& names, std::string& why) {
  return EntriesOfFolder(folder, false, names, why);
}

bool FoldersOfFolder(const char* folder, std::vector<std::string>& names, std::string& why) {
  return EntriesOfFolder(folder, true, names, why);
}

WriteTest TryWritingIn(const char* folder) {
  // The counter keeps names apart between calls in one process, and the process id keeps them
  // apart between processes.
  static unsigned tries = 0;
  const std::string name = std::string(folder) + "/.harlequinox-write-test-" +
                           std::to_string(getpid()) + "-" + std::to_string(++tries);
  // O_EXCL makes the call fail if the name already exists, so the unlink below can only remove a
  // file created here.
  const int file = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (file < 0) return {false, std::strerror(errno)};
  close(file);
  unlink(name.c_str());
  return {true, {}};
}

#endif

int UsageError(const char* command, const std::string& what, const char* usage) {
  // Takes the text up to the first line end, or all of it when there is none. The view is not
  // terminated there, which is why it is printed with an explicit length.
  const std::string_view synopsis = std::string_view(usage).substr(0, std::strcspn(usage, "\n"));
  std::fprintf(stderr, "harlequinox %s: %s\n%.*s; see \"harlequinox %s --help\"\n", command,
               what.c_str(), static_cast<int>(synopsis.size()), synopsis.data(), command);
  return kExitUsage;
}

// Arguments are handled strictly left to right, so the first one that settles the matter wins:
// "--help --bad" prints the help, "--bad --help" is a usage error. `out` may be partly filled when
// a status is returned.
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
      // Where the command has not allowed it, --strict falls through to the unknown option error
      // below.
      out.strict = true;
    } else if (!options_done && arg == "--") {
      // After this every argument is a FILE, so "-- --json" names a file called "--json".
      options_done = true;
    } else if (!options_done && arg.size() > 1 && arg[0] == '-') {
      // A lone "-" is too short to count as an option and is taken as FILE.
      return UsageError(command, "unknown option " + std::string(arg), usage);
    } else if (out.path != nullptr) {
      return UsageError(command, "more than one FILE: " + QuotedName(arg), usage);
    } else {
      // Keeps the pointer without copying, so the path is valid only as long as argv is.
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
  const PathStatus status = StatusOfPath(path, true);
  const bool sized = status.type == PathType::kFile;
  if (sized && status.size > kind.limit) return ReadFailure{true, {}};
  // Cleared so that a leftover value from an earlier call is not reported as the cause; zero after
  // a failure selects the fixed words.
  errno = 0;
  std::FILE* file = OpenFile(path, "rb");
  if (file == nullptr)
    return ReadFailure{false, errno != 0 ? std::strerror(errno) : "it cannot be opened"};
  std::string bytes;
  if (sized) bytes.reserve(static_cast<size_t>(status.size));
  errno = 0;
  char chunk[65536];
  size_t got;
  bool too_large = false;
  while (!too_large && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    // `bytes` never grows past the limit, so the subtraction cannot wrap. With a limit of 16777216
    // and 16777000 bytes held, 216 more fit and a chunk of 217 is too large. This also catches a
    // file that grew after its size was taken.
    too_large = got > kind.limit - bytes.size();
    if (!too_large) bytes.append(chunk, got);
  }
  // The stream's error flag and errno are saved before fclose, which ends the stream and may
  // change errno.
  const bool failed = std::ferror(file) != 0;
  const int error = errno;
  std::fclose(file);
  if (too_large) return ReadFailure{true, {}};
  if (failed) return ReadFailure{false, error != 0 ? std::strerror(error) : "a read failed"};
  return bytes;
}

}  // namespace

std::string TooLargeText(const FileKind& kind) {
  // Shifting by 20 turns bytes into whole MiB, so 16777216 shows as 16; a limit between two whole
  // MiB would be rounded down.
  return "holds more than " + std::to_string(kind.limit >> 20) + " MiB, far more than any " +
         kind.name;
}

std::optional<std::string> ReadWholeFile(const char* command, const char* path,
                                         const FileKind& kind) {
  std::variant<std::string, ReadFailure> read = ReadBoundedFile(path, kind);
  // Moves the text out of the variant, so a large file is not held twice.
  if (std::string* bytes = std::get_if<std::string>(&read)) return std::move(*bytes);
  const ReadFailure& failure = std::get<ReadFailure>(read);
  if (failure.too_large)
    std::fprintf(stderr, "harlequinox %s: %s %s: give the path of a %s\n", command,
                 QuotedName(path).c_str(), TooLargeText(kind).c_str(), kind.name);
  else
    std::fprintf(stderr, "harlequinox %s: cannot read %s: %s\n", command, QuotedName(path).c_str(),
                 failure.reason.c_str());
  return std::nullopt;
}

bool WriteReport(const char* command, const std::string& text) {
  // The flush is part of the test because stdout is buffered: a full disk may show only when the
  // bytes leave the buffer. Empty text passes the first comparison as 0 == 0 and still flushes.
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0)
    return true;
  std::fprintf(stderr, "harlequinox %s: cannot write to standard output\n", command);
  return false;
}

// The quote is looked for first, so a text with both a quote and a line end gets the message about
// the quote. Empty text has neither and passes.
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
