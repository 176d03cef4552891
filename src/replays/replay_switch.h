#pragma once

// Removes the host's replay instruction, when "DisableReplays" is true.
void InstallReplaySwitch();
