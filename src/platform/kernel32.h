// The five operating-system services the plug-in needs. The product build
// takes them from kernel32; the substitute host provides its own versions.
// Nothing else in the plug-in talks to the operating system about memory
// protection or modules, and only the patching primitives change protection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kernel32 {

constexpr uint32_t kPageExecuteReadWrite = 0x40;

// VirtualProtect: true when the protection of [address, address + size) was
// changed; `previous` then holds the protection of its first page.
bool VirtualProtect(void* address, size_t size, uint32_t protection, uint32_t* previous);

// FlushInstructionCache for the current process: the processor runs the
// bytes just written to [address, address + size), not older ones it held.
void FlushInstructionCache(const void* address, size_t size);

// VirtualQuery: true when the page that holds `address` is committed;
// `protection` then holds its protection and `region_end` the end of the run
// of pages from it that share its protection and state.
bool QueryProtection(const void* address, uint32_t* protection, uintptr_t* region_end);

// GetModuleHandleA(nullptr): base address of the executable that started the
// process.
uintptr_t MainModuleBase();

// GetModuleFileNameW(nullptr, ...): the path of the executable that started
// the process, whole (up to the system's limit of 32,767 characters), in
// UTF-8. False, and `path` unchanged, when the system cannot give it.
bool MainModuleFileName(std::string& path);

}  // namespace kernel32
