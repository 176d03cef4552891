// Moments of play that end one attempt at a mission: the watched mission
// script ends (failed, or its completion has run), a save game is loaded,
// a new game starts. The mission randomizer sees them and announces them;
// a feature that keeps state for one attempt listens. Game thread only.
#pragma once

#include <cstddef>

using AttemptEndListener = void (*)();

// At most this many listeners; one per feature that keeps such state.
inline constexpr size_t kAttemptEndListeners = 4;

// Adds `listener` (at start-up, by a feature's installer). Beyond
// kAttemptEndListeners, or a listener added before, changes nothing.
void ListenForAttemptEnd(AttemptEndListener listener);

// Calls every listener, in the order added.
void AnnounceAttemptEnd();
