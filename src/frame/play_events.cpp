/*
 * Keeps a fixed array of distinct callbacks and calls them in the order added.
 */
#include "frame/play_events.h"

#include <array>

namespace {

constinit std::array<AttemptEndListener, kAttemptEndListeners> Listeners{};
constinit size_t ListenerCount = 0;

}  // namespace

void ListenForAttemptEnd(AttemptEndListener listener) {
  // Refusing null here lets AnnounceAttemptEnd call each filled slot unchecked.
  if (listener == nullptr || ListenerCount == Listeners.size()) return;
  for (size_t i = 0; i < ListenerCount; ++i)
    if (Listeners[i] == listener) return;
  Listeners[ListenerCount++] = listener;
}

void AnnounceAttemptEnd() {
  for (size_t i = 0; i < ListenerCount; ++i) Listeners[i]();
}
