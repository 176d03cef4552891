// The tool started by a double click: with no arguments, in a console
// window of its own, it checks the game folder and keeps the window open.
#pragma once

// True when the tool's console belongs to it alone, as when Windows opened
// a new console window for it; false from a command prompt and on Linux.
bool StartedInOwnConsole();

// Runs "doctor" on the game folder of the tool's own file, then waits for
// Enter (or the end of the input) before the window closes. Returns the
// exit status of the check.
int DoubleClickDoctor();
