// What the subcommands share on their way in and out: the "FILE [--json]"
// command line, reading a whole file, writing the report, usage errors.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/file_limits.h"

// The usage error of subcommand `command`: two lines on standard error, the
// message, then the first line of its help `usage` (the synopsis) with the
// hint to --help. Returns the exit status for it.
int UsageError(const char* command, const std::string& what, const char* usage);

struct FileArguments {
  const char* path = nullptr;
  bool json = false;
  bool strict = false;          // --strict, taken only when
  bool strict_allowed = false;  // the command sets this first
};

// Parses "FILE [--json]" (options anywhere, "--" ends them, --help prints
// `usage` on standard output). Returns the exit status when the command is
// done already (help, or a usage error), none when it goes on with `out`.
std::optional<int> ParseFileArguments(const char* command, int argc, char** argv, const char* usage,
                                      FileArguments& out);

// Paths and arguments are UTF-8 everywhere: on Windows the entry turns the
// system's UTF-16 command line into UTF-8, and these turn paths back into
// the system's names, so that any path a command line gives opens.
//
// std::fopen for a UTF-8 path.
std::FILE* OpenFile(const char* path, const char* mode);
// The std::filesystem path of a UTF-8 path, to show or take apart.
std::filesystem::path PathFromUtf8(const char* path);
// The std::filesystem path that opens the file at a UTF-8 path: on Windows
// in the long form ("\\?\") where the path is too long for the ordinary
// one. Never shown to a player.
std::filesystem::path OpenablePath(const char* path);

// What is at a UTF-8 path. On Windows long paths take the long form, as in
// every function here.
enum class PathType { kMissing, kFile, kFolder, kLink, kOther, kUnknown };
struct PathStatus {
  PathType type = PathType::kUnknown;
  uint64_t size = 0;  // of a file
  std::string why;    // for kUnknown: the system's reason
};
// Unless `follow_links`, a symbolic link is kLink, whatever it points to.
PathStatus StatusOfPath(const char* path, bool follow_links);

// The names of the files (not folders, whether or not reached through a
// link) in `folder`, sorted; false, with the system's reason in `why`, when
// the folder cannot be read.
bool FilesOfFolder(const char* folder, std::vector<std::string>& names, std::string& why);

// The names of the folders in `folder`, sorted, as FilesOfFolder gives
// its files.
bool FoldersOfFolder(const char* folder, std::vector<std::string>& names, std::string& why);

// Whether a file can be created in `folder`, found out as a program that
// writes one there meets it: a file of a name no other program uses is
// created there and removed again.
struct WriteTest {
  bool writable = false;
  std::string why;  // when not: the reason, in a player's words
};
WriteTest TryWritingIn(const char* folder);
// The words for how TryWritingIn tells, for a player.
inline constexpr const char* kWriteTestText = "the check created and removed a file in it";

// A kind of file the tool reads, and the most bytes it reads of one: far
// more than any real file of the kind, so that a wrong path (a disk image,
// /dev/zero) ends with a message instead of all the memory.
struct FileKind {
  const char* name;  // as a player knows it
  size_t limit;
};
// The plug-in reads the first two within the same bounds and skips a
// larger file.
inline constexpr FileKind kConfigFile = {"config.cfg", kLargestConfigFile};
inline constexpr FileKind kCutsceneModelsFile = {"CutsceneModels.txt", kLargestCutsceneModelsFile};
inline constexpr FileKind kSaveFile = {"save game", size_t{16} << 20};

// Plug-ins and plug-in loaders, as doctor reads them.
inline constexpr FileKind kPluginFile = {".asi or .dll plug-in", size_t{64} << 20};

// "holds more than 16 MiB, far more than any config.cfg": the words for a
// file of `kind` that is too large.
std::string TooLargeText(const FileKind& kind);

// The bytes of the file at `path`, a file of `kind`; none, with a message
// naming `command` and the file on standard error, when it cannot be opened
// or read or holds more than the kind's limit (a file whose size is beyond
// it is not read at all).
std::optional<std::string> ReadWholeFile(const char* command, const char* path,
                                         const FileKind& kind);

// Writes `text` to standard output; false (and a message naming `command`
// on standard error) when it cannot.
bool WriteReport(const char* command, const std::string& text);

// Why `text` cannot be the text of the key `key` in a config.cfg (a double
// quote ends the text there, a line end ends the line); none when it can.
std::optional<std::string> SeedTextProblem(std::string_view text, std::string_view key);
