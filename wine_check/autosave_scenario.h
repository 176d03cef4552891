// The "autosave" scenario of the Wine check: the autosave and credits
// handlers called through their sites, with fake host routines behind them.
#pragma once

#include <windows.h>

// Runs the scenario's checks after the plug-in has loaded; returns how many
// failed.
int AutosaveScenario(HMODULE plugin);
