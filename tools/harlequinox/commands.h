// The subcommands of the companion tool "harlequinox".
#pragma once

// A subcommand gets the arguments after the tool's name: argv[0] is the
// subcommand's own name. It returns the exit status.
using CommandFunction = int (*)(int argc, char** argv);

struct Command {
  const char* name;
  const char* summary;  // one line for the tool's --help
  CommandFunction run;
};

// Exit statuses shared by every subcommand.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;  // the work could not be done (a file cannot be read)
constexpr int kExitUsage = 2;    // unknown command or option, missing argument

// Each in its own file, <name>_command.cpp; listed in main.cpp's table.
int ConfigCommand(int argc, char** argv);
int CutsceneModelsCommand(int argc, char** argv);
int DefaultConfigCommand(int argc, char** argv);
int MissionsCommand(int argc, char** argv);
int PickupsCommand(int argc, char** argv);
int SaveCommand(int argc, char** argv);
int ShareCommand(int argc, char** argv);
int UnshareCommand(int argc, char** argv);
int DoctorCommand(int argc, char** argv);

// The tool, with the command line in UTF-8 (entry.cpp gives it).
int ToolMain(int argc, char** argv);

// Makes stdout pass bytes through unchanged (on Windows it would otherwise
// turn LF into CR LF).
void SetStdoutBinary();
