// harlequinox share FILE and harlequinox unshare CODE: settings codes, so
// that racers agree on every setting with one short line.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "command_io.h"
#include "commands.h"
#include "quoting.h"
#include "settings_code.h"
#include "settings_words.h"

namespace {

// Goes to both the argument parser and UsageError, so an option added to ShareCommand has to be
// described here too.
constexpr const char* kShareUsage =
    "usage: harlequinox share FILE [--words]\n"
    "\n"
    "Reads FILE (a config.cfg) with exactly the plug-in's rules and prints one\n"
    "settings code that carries every setting it gives: paste it into a race\n"
    "announcement. \"harlequinox unshare CODE\" turns it back into a file.\n"
    "\n"
    "  --words  print five verification words on a second line (the same as the\n"
    "           settings page shows): racers who read out the same words have the\n"
    "           same settings of play; the words leave out each player's own\n"
    "           (colours, credits, autosave and its slot), which the code carries\n"
    "           too, and a note on standard error names those keys\n"
    "  --help   print this help\n"
    "\n"
    "Exit status: 0 when the code was printed, 1 when FILE cannot be read,\n"
    "2 on wrong usage.\n";

// Printed unchanged for --help and passed along with each usage error of UnshareCommand.
constexpr const char* kUnshareUsage =
    "usage: harlequinox unshare CODE [--output FILE [--force]]\n"
    "\n"
    "Prints a complete config.cfg that gives exactly the settings of CODE (a\n"
    "code that \"harlequinox share\" printed). Case, blanks and \"-\" do not\n"
    "matter; O, I and L are read as 0, 1 and 1.\n"
    "\n"
    "  --output FILE  write the file there instead; an existing FILE (or a\n"
    "                 symbolic link) is left alone unless --force is given\n"
    "  --force        overwrite FILE (through a symbolic link: its target)\n"
    "  --help         print this help\n"
    "\n"
    "Exit status: 0 when the file was printed or written, 1 when the code is\n"
    "damaged, of an unknown format version or cannot be carried back, or FILE\n"
    "cannot be written, 2 on wrong usage.\n";

// What is at `path` itself: a symbolic link is not followed, so that one
// pointing anywhere (or nowhere) is never written through unasked.
PathType Entry(const char* path) { return StatusOfPath(path, false).type; }

bool WriteFile(const char* path, const std::string& text) {
  // Cleared so that an old error is not reported as the cause when a call fails without setting
  // errno.
  errno = 0;
  // Binary mode keeps the line ends that ConfigFileFor chose.
  std::FILE* out = OpenFile(path, "wb");
  if (out == nullptr) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  // fclose stands first so that the file is closed after a short write too. Its result counts
  // because buffered bytes may reach the disk only now, and a full disk can show up here.
  return std::fclose(out) == 0 && written;
}

}  // namespace

int ShareCommand(int argc, char** argv) {
  // "--words" is this command's own option; the others are the common ones.
  std::vector<char*> rest;
  bool words = false;
  for (int i = 0; i < argc; ++i) {
    // Once "--" has been kept, a later "--words" is a file name. So "share --words -- --words"
    // sets the flag once and passes on "share -- --words".
    const bool after_options = std::find_if(rest.begin(), rest.end(), [](const char* a) {
                                 return std::string_view(a) == "--";
                               }) != rest.end();
    if (i > 0 && !after_options && std::string_view(argv[i]) == "--words")
      words = true;
    else
      rest.push_back(argv[i]);
  }
  FileArguments args;
  // A value means that the parser has already settled the run, and it becomes the exit status;
  // otherwise args is filled in.
  if (const std::optional<int> done = ParseFileArguments("share", static_cast<int>(rest.size()),
                                                         rest.data(), kShareUsage, args))
    return *done;
  // The common parser accepts --json, but this command has no such output, so it is refused here.
  if (args.json) return UsageError("share", "unknown option --json", kShareUsage);
  const std::optional<std::string> bytes = ReadWholeFile("share", args.path, kConfigFile);
  if (!bytes) return kExitFailure;
  const SettingsState state = ReadSettings(*bytes);
  std::string out = EncodeSettings(state) + "\n";
  if (words) {
    out += VerificationWords(state) + "\n";
    // The note goes to standard error, so standard output holds just the code and the words and
    // can be piped.
    std::fprintf(stderr, "harlequinox share: note: %s\n", WordsCoverage().c_str());
  }
  return WriteReport("share", out) ? kExitOk : kExitFailure;
}

// Works in stages: arguments, decoding, building the file text, then output. The output file is
// not touched until the earlier stages have succeeded, so a damaged code leaves an existing file
// as it was even with --force.
int UnshareCommand(int argc, char** argv) {
  const char* code = nullptr;
  const char* output = nullptr;
  bool force = false;
  bool options_done = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Acts at once, so arguments after it are not looked at, while a wrong one before it has
    // already ended the run.
    if (!options_done && (arg == "--help" || arg == "-h")) {
      std::fputs(kUnshareUsage, stdout);
      return kExitOk;
    }
    if (!options_done && arg == "--output") {
      if (i + 1 == argc) return UsageError("unshare", "--output needs a FILE", kUnshareUsage);
      // The next argument is taken as FILE whatever it looks like; a repeated --output replaces
      // the earlier one.
      output = argv[++i];
    } else if (!options_done && arg == "--force") {
      force = true;
    } else if (!options_done && arg == "--") {
      // From here on each argument counts as CODE, even one that starts with "-".
      options_done = true;
    } else if (!options_done && arg.size() > 1 && arg[0] == '-') {
      return UsageError("unshare", "unknown option " + std::string(arg), kUnshareUsage);
    } else if (code != nullptr) {
      // A code with blanks has to arrive as one argument; unquoted in a shell, "HQX2 ABCD" becomes
      // two and ends here.
      return UsageError("unshare", "more than one CODE: " + QuotedText(arg), kUnshareUsage);
    } else {
      code = argv[i];
    }
  }
  if (code == nullptr) return UsageError("unshare", "missing CODE", kUnshareUsage);
  // Checked after the loop because the two options may come in either order.
  if (force && output == nullptr)
    return UsageError("unshare", "--force goes with --output FILE", kUnshareUsage);

  const std::variant<SettingsState, CodeError> decoded = DecodeSettings(code);
  if (const CodeError* error = std::get_if<CodeError>(&decoded)) {
    std::fprintf(stderr, "harlequinox unshare: %s\n", error->message.c_str());
    return kExitFailure;
  }
  // Can fail although the code decoded well, when its texts cannot be written so that they read
  // back the same.
  const std::variant<std::string, CodeError> file = ConfigFileFor(std::get<SettingsState>(decoded));
  if (const CodeError* error = std::get_if<CodeError>(&file)) {
    std::fprintf(stderr, "harlequinox unshare: %s\n", error->message.c_str());
    return kExitFailure;
  }
  const std::string& text = std::get<std::string>(file);
  if (output == nullptr) {
    // In text mode Windows would write each "\n" as "\r\n" and so alter the line ends of the file.
    SetStdoutBinary();
    return WriteReport("unshare", text) ? kExitOk : kExitFailure;
  }
  const PathType entry = Entry(output);
  // Tested before the general case below, so that a link gets its own message, even one whose
  // target does not exist.
  if (!force && entry == PathType::kLink) {
    std::fprintf(stderr,
                 "harlequinox unshare: %s is a symbolic link; add --force to write through it to "
                 "the file it points to\n",
                 QuotedText(output).c_str());
    return kExitFailure;
  }
  // An entry of unknown type goes on to the opening, whose error then tells the cause.
  if (!force && entry != PathType::kMissing && entry != PathType::kUnknown) {
    std::fprintf(stderr, "harlequinox unshare: %s exists; add --force to overwrite it\n",
                 QuotedText(output).c_str());
    return kExitFailure;
  }
  if (!WriteFile(output, text)) {
    std::fprintf(stderr, "harlequinox unshare: cannot write %s: %s\n", QuotedText(output).c_str(),
                 errno != 0 ? std::strerror(errno) : "unknown error");
    return kExitFailure;
  }
  return kExitOk;
}
