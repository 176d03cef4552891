// The default configuration file as the plug-in writes it on Windows.
#pragma once

#include <string>

#include "frame/config.h"

namespace bench {

inline std::string DefaultFileText() {
  std::string text;
  for (char c : DefaultConfigText) {
    if (c == '\n') text += '\r';
    text += c;
  }
  return text;
}

}  // namespace bench
