#pragma once

// Sends the host's credits line at 0x544842 to the plug-in, when
// "ModifyCredits" is true.
void InstallCredits();
