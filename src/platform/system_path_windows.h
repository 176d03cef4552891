// The system's name for a path, shared by the Windows implementations of
// the platform's services (the plug-in's and the companion tool's).
#pragma once

namespace platform {

// The system's UTF-16 name for the UTF-8 `path`, in the long form where the
// path is too long for the ordinary one, and with backslashes for slashes
// where it is in the long form; null when even the long form cannot hold
// it. The name lives in a buffer the next call overwrites.
const wchar_t* SystemPath(const char* path);

}  // namespace platform
