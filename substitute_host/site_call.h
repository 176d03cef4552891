// Reaching a handler the way the host does: through its patched site.
#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>

namespace substitute {

// One 32-bit stack argument: an integer, a pointer or a float's bits.
struct Arg {
  uint32_t bits;
  Arg(int32_t v) : bits(static_cast<uint32_t>(v)) {}
  Arg(uint32_t v) : bits(v) {}
  Arg(float v) : bits(std::bit_cast<uint32_t>(v)) {}
  template <typename T>
  Arg(T* p) : bits(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p))) {}
};

// The handler the CALL at host site `site` now goes to. Fails the test
// when the site holds no CALL or still calls into the host's range.
uintptr_t PatchedTarget(uint32_t site);

// Calls the handler at `site` as a plain call (the caller removes the
// arguments) and checks that the handler removed none. Returns EAX.
uint32_t CallSitePlain(uint32_t site, std::initializer_list<Arg> args = {});
// Calls the handler at `site` as a member call on `object` (ECX) and checks
// that the handler removed exactly its stack arguments. Returns EAX.
uint32_t CallSiteMember(uint32_t site, const void* object, std::initializer_list<Arg> args = {});

// The same two call forms on any address (a host routine, a fake).
uint32_t InvokePlain(uintptr_t target, std::initializer_list<Arg> args, uint32_t* removed);
uint32_t InvokeMember(uintptr_t target, const void* object, std::initializer_list<Arg> args,
                      uint32_t* removed);

}  // namespace substitute
