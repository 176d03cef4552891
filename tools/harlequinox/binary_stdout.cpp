/*
 * Flushes stdout, then stops Windows translating it; elsewhere it does nothing.
 */
#include <cstdio>

#include "commands.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

void SetStdoutBinary() {
#ifdef _WIN32
  std::fflush(stdout);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
}
