// The voice line and text lookup scenarios of the Wine check's stand-in.
#pragma once

#include <windows.h>

#include <string>

// "voice": voice lines with matching subtitles; "script-vehicles-text":
// script vehicles alone, which need only the shared print site.
bool IsVoiceScenario(const std::string& scenario);
// Runs after the plug-in has loaded: checks which voice and text sites it
// patched and, for "voice", calls both handlers through their sites with
// fake host routines behind them. Returns the number of failed checks.
int RunVoiceScenario(const std::string& scenario, HMODULE plugin);
