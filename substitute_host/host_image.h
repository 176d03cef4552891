// The stand-in for the host executable: its address range mapped at the
// fixed 1.0 addresses, code pages read+execute, data pages read+write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/call_forms.h"
#include "host/host_routines.h"

namespace substitute {

constexpr uint32_t kImageBegin = host::kPreferredBase;
constexpr uint32_t kCodeEnd = 0x640000;  // code below, data from here on
constexpr uint32_t kImageEnd = 0xB00000;

// Maps the range once per process (zero-filled) and registers its pages
// with the kernel32 layer.
void MapHostImage();

// Writes the headers of a 32-bit x86 image of `size_of_image` bytes at
// kImageBegin, as the system's loader leaves them at the main module's base.
void LayOutImageHeaders(uint32_t size_of_image);
// Damages the headers at kImageBegin: e_lfanew points at a "PE" whose
// signature would run past the first page.
void DamageImageHeaders();
// From `address` (rounded up to a page) to kImageEnd the pages have no
// access: a read there faults the test.
void RemoveAccessFrom(uintptr_t address);

// Writes host bytes as the host's own loader would, whatever the page
// protection (the shim's record of the protection is kept).
void HostWrite(uintptr_t address, const void* bytes, size_t n);
// Lays out a CALL rel32 at `site` to `target`.
void PlaceCall(uintptr_t site, uintptr_t target);
// Between these, PlaceRoutine refuses (aborts on) a second fake at one
// routine address: the substitute host's own layout uses them.
void BeginFakeLayOut();
void EndFakeLayOut();
// Puts a host routine at `routine`: a JMP to a fake with the same call form.
void PlaceRoutine(uint32_t routine, uintptr_t fake);
template <typename F, int kForm = host::CallFormOf(static_cast<F*>(nullptr))>
inline void PlaceRoutine(uint32_t routine, F* fake) {
  PlaceRoutine(routine, reinterpret_cast<uintptr_t>(fake));
}

// True when some fake has been placed at `routine`.
bool HasFake(uint32_t routine);

// Memory outside the host's range that ends where a page without access
// begins, as host data may: a read or write past its end faults the test.
// Each call maps fresh pages, kept for the rest of the process.
uint8_t* BeforeGuardPage(size_t size);
// `bytes` copied to end where a page without access begins. With
// `writable` false, their own pages are read-only too, so that any write to
// them faults.
char* AtPageEnd(std::string_view bytes, bool writable = true);

// The destination of the rel32 CALL or JMP at `address`.
uintptr_t RelativeTarget(uintptr_t address);
// True when `address` lies in the host's range.
bool InHostImage(uintptr_t address);

}  // namespace substitute
