// The host test program's allocation limit: from this size on, its
// operator new throws std::bad_alloc (the replacement is defined in
// cutscene_memory_test.cpp). SIZE_MAX lets every allocation through.
#pragma once

#include <cstddef>

extern size_t FailingSize;
