// The "colours" scenario of the stand-in host.
#pragma once

#include <windows.h>

// With the display and explosion colour switches on: checks the patched
// sites, calls the display's colour routine and explosion lights as the host
// does, with a fake light routine behind them. Prints PASS or FAIL lines;
// returns the number of failures.
int RunColourScenario(HMODULE plugin);
