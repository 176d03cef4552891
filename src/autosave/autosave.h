#pragma once

// Set when a script other than "usj" has run the arming command; cleared by
// the autosave it leads to. Not reset by loads or new games.
extern bool AutosavePending;

// Sends the host's arming command and the command group that holds the end
// of a script to the plug-in, when "Autosave" is true.
void InstallAutosave();
