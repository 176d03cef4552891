/*
 * Calls the handler behind a patched CALL site as the host would, and checks how many argument
 * bytes it takes off the stack. The CallSite functions get the address from PatchedTarget, then go
 * through the Invoke functions to hqx_invoke, which gives back EAX and the removed byte count. The
 * Invoke functions check nothing themselves and leave that count to their caller.
 */
#include "substitute_host/site_call.h"

#include <gtest/gtest.h>

#include <vector>

#include "frame/patching.h"
#include "substitute_host/host_image.h"

extern "C" uint32_t hqx_invoke(uintptr_t target, uint32_t ecx, const uint32_t* args, uint32_t count,
                               uint32_t* removed);

namespace substitute {

namespace {
std::vector<uint32_t> Bits(std::initializer_list<Arg> args) {
  std::vector<uint32_t> bits;
  for (const Arg& a : args) bits.push_back(a.bits);
  return bits;
}
}  // namespace

uintptr_t PatchedTarget(uint32_t site) {
  const uintptr_t at = HostAddress(site);
  const uint8_t opcode = *reinterpret_cast<const uint8_t*>(at);
  EXPECT_EQ(opcode, 0xE8) << "site 0x" << std::hex << site << " holds no CALL";
  // The displacement after 0xE8 counts from the next instruction: a CALL at 0x1000 with
  // displacement 0x20 goes to 0x1025.
  const uintptr_t target = RelativeTarget(at);
  EXPECT_FALSE(InHostImage(target))
      << "site 0x" << std::hex << site << " still calls the host at 0x" << target;
  return target;
}

uint32_t InvokePlain(uintptr_t target, std::initializer_list<Arg> args, uint32_t* removed) {
  std::vector<uint32_t> bits = Bits(args);
  return hqx_invoke(target, 0xDEADBEEF, bits.data(), static_cast<uint32_t>(bits.size()), removed);
}

uint32_t InvokeMember(uintptr_t target, const void* object, std::initializer_list<Arg> args,
                      uint32_t* removed) {
  std::vector<uint32_t> bits = Bits(args);
  return hqx_invoke(target, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(object)), bits.data(),
                    static_cast<uint32_t>(bits.size()), removed);
}

uint32_t CallSitePlain(uint32_t site, std::initializer_list<Arg> args) {
  const uintptr_t target = PatchedTarget(site);
  // PatchedTarget has reported the failure but still returns the address, so this test keeps real
  // host code from running.
  if (InHostImage(target)) return 0;
  uint32_t removed = 0;
  const uint32_t eax = InvokePlain(target, args, &removed);
  EXPECT_EQ(removed, 0u) << "the handler at site 0x" << std::hex << site
                         << " removed arguments of a plain call";
  return eax;
}

uint32_t CallSiteMember(uint32_t site, const void* object, std::initializer_list<Arg> args) {
  const uintptr_t target = PatchedTarget(site);
  if (InHostImage(target)) return 0;
  uint32_t removed = 0;
  const uint32_t eax = InvokeMember(target, object, args, &removed);
  // A member handler clears its own stack arguments, 4 bytes each: with two arguments, removed
  // must be 8.
  EXPECT_EQ(removed, 4 * args.size()) << "the handler at site 0x" << std::hex << site
                                      << " removed the wrong number of argument bytes";
  return eax;
}

}  // namespace substitute
