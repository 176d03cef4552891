// The host's two call forms, spelled once.
//
// A plain call passes its arguments on the stack and the caller removes them
// (cdecl); a member call passes the object in ECX and the callee removes its
// stack arguments (thiscall). Handlers that the host reaches through a
// patched site are declared with the same form as the routine they replace,
// and host routines are called at their fixed 1.0 addresses through the
// helpers below, so handler code reads like ordinary C++.
#pragma once

#include <cstdint>

#define HOST_PLAIN __attribute__((cdecl))
#define HOST_MEMBER __attribute__((thiscall))

namespace host {

// Calls the host routine at `address` as a plain call.
template <typename R, typename... A>
inline R CallPlain(uint32_t address, A... args) {
  using Routine = R(HOST_PLAIN*)(A...);
  return reinterpret_cast<Routine>(static_cast<uintptr_t>(address))(args...);
}

// Calls the host routine at `address` as a member call on `object`.
template <typename R, typename T, typename... A>
inline R CallMember(uint32_t address, T* object, A... args) {
  using Routine = R(HOST_MEMBER*)(T*, A...);
  return reinterpret_cast<Routine>(static_cast<uintptr_t>(address))(object, args...);
}

// Calls virtual slot `slot` of a host object (the table pointer is at +0).
template <typename R, typename T, typename... A>
inline R CallVirtual(T* object, unsigned slot, A... args) {
  auto table = *reinterpret_cast<uint32_t* const*>(object);
  return CallMember<R>(table[slot], object, args...);
}

// A host variable at its fixed address (host data is never rebased).
template <typename T>
inline T& Var(uint32_t address) {
  return *reinterpret_cast<T*>(static_cast<uintptr_t>(address));
}

// A field of a host object at a byte offset.
template <typename T, typename O>
inline T& Field(O* object, uint32_t offset) {
  return *reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(object) + offset);
}

// The call form of a function's type, as a value. Some compilers (clang)
// mangle a plain and a member function type of one signature alike, so a
// template instantiated for both needs this value among its arguments to
// get two names.
template <typename F>
constexpr int CallFormOf(F*) {
  return 2;  // another form (register arguments)
}
template <typename R, typename... A>
constexpr int CallFormOf(R(HOST_PLAIN*)(A...)) {
  return 0;
}
template <typename R, typename... A>
constexpr int CallFormOf(R(HOST_MEMBER*)(A...)) {
  return 1;
}

}  // namespace host
