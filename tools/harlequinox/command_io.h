// What the subcommands share on their way in and out: the "FILE [--json]"
// command line, reading a whole file, writing the report, usage errors.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

// The usage error of subcommand `command`: the message, then its usage, on
// standard error. Returns the exit status for it.
int UsageError(const char* command, const std::string& what, const char* usage);

struct FileArguments {
  const char* path = nullptr;
  bool json = false;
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
// The std::filesystem path of a UTF-8 path.
std::filesystem::path PathFromUtf8(const char* path);

// The bytes of the file at `path`; none, with a message naming `command`
// and the file on standard error, when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const char* command, const char* path);

// Writes `text` to standard output; false (and a message naming `command`
// on standard error) when it cannot.
bool WriteReport(const char* command, const std::string& text);
