#include "wine_check/loader_entry.h"

#include <windows.h>
#include <winternl.h>

namespace {

// The process's PEB, at offset 0x30 of the thread's block in FS (read
// directly: GCC takes NtCurrentTeb's read of FS for one out of bounds).
const PEB* ProcessBlock() {
  const PEB* peb;
  asm("movl %%fs:0x30, %0" : "=r"(peb));
  return peb;
}

}  // namespace

bool SetMainModuleFullName(std::wstring& path) {
  const PEB* peb = ProcessBlock();
  LIST_ENTRY* const head = &peb->Ldr->InMemoryOrderModuleList;
  void* const base = GetModuleHandleW(nullptr);
  for (LIST_ENTRY* link = head->Flink; link != head; link = link->Flink) {
    auto* entry = CONTAINING_RECORD(link, LDR_DATA_TABLE_ENTRY, InMemoryOrderLinks);
    if (entry->DllBase != base) continue;
    const USHORT bytes = static_cast<USHORT>(path.size() * sizeof(wchar_t));
    entry->FullDllName.Buffer = path.data();
    entry->FullDllName.Length = bytes;
    entry->FullDllName.MaximumLength = static_cast<USHORT>(bytes + sizeof(wchar_t));
    return true;
  }
  return false;
}
