/*
 * Drives the plug-in's handlers inside the substitute host from fuzz bytes. The first input starts
 * host and plug-in once and snapshots the host data. Each input then goes through two phases,
 * first laying out state and then calling handlers with drawn arguments, while a SIGSEGV handler
 * records which host pages were written. Pages written in the second phase are compared with their
 * copies, and then all pages written since the input began get the snapshot back, so inputs stay
 * independent. The state is global and unlocked, and the phases, the check and the restore depend
 * on running in that order.
 */
#include "handler_fuzz.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <new>
#include <string>

#include "frame/config_reader.h"
#include "frame/patching.h"
#include "frame/random.h"
#include "frame/settings.h"
#include "host/host_items.h"
#include "substitute_host/autosave_credits_fakes.h"
#include "substitute_host/call_log.h"
#include "substitute_host/character_fakes.h"
#include "substitute_host/fix_fakes.h"
#include "substitute_host/host_image.h"
#include "substitute_host/player_host.h"
#include "substitute_host/plugin_launcher.h"
#include "substitute_host/script_file_fakes.h"
#include "substitute_host/script_host.h"
#include "substitute_host/voice_fakes.h"
#include "weapons/weapon_host.h"

// Calls `target` with `ecx` and `count` 32-bit arguments and stores in `removed` how many bytes of
// arguments the callee took off the stack, which Call compares with the call form.
extern "C" uint32_t hqx_invoke(uintptr_t target, uint32_t ecx, const uint32_t* args, uint32_t count,
                               uint32_t* removed);

// Allocations of the plug-in fail from a count on while a run asks for it;
// the substitute host's fakes allocate as they like.
namespace {
// Otherwise the number of allocations that still succeed before one fails: 0 fails the very next
// one.
long FailingAllocation = -1;  // -1: none fails
}  // namespace

// The order of the conditions matters: an allocation inside a fake stops at InFake and so is not
// counted. Starting from 2, two allocations succeed and leave 0, then the third throws and leaves
// -1, so a run has at most one failure and the code that handles it can allocate again.
void* operator new(size_t size) {
  if (FailingAllocation >= 0 && !substitute::InFake() && FailingAllocation-- == 0) {
    FailingAllocation = -1;
    throw std::bad_alloc();
  }
  // malloc(0) may return null, which would look like a failure here, so a size of 0 asks for one
  // byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) { return ::operator new(size); }
// Goes through the throwing form so that these allocations are counted and can fail too; the
// caller sees null instead of an exception.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  return ::operator new(size, std::nothrow);
}
// The replaced forms of new take their memory from malloc, so the matching forms of delete must
// give it back with free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace handler_fuzz {

namespace {

// Aborting, rather than returning an error, is what makes libFuzzer treat the input as a crash and
// keep it.
[[noreturn]] void Fail(const char* what, const char* handler, uint32_t value) {
  std::fprintf(stderr, "handler fuzz: %s (handler %s, 0x%X)\n", what, handler, value);
  std::abort();
}

// A failed expectation of the substitute host ends the run as a finding.
class AbortOnFailure : public testing::EmptyTestEventListener {
  void OnTestPartResult(const testing::TestPartResult& result) override {
    if (!result.failed()) return;
    std::fprintf(stderr, "%s:%d: %s\n", result.file_name() ? result.file_name() : "?",
                 result.line_number(), result.message());
    std::abort();
  }
};

// --- Written host data ----------------------------------------------------
//
// The host's data pages are read-only while a phase runs; the first write
// to a page keeps a copy of it as it was and opens it. After the handlers'
// phase each opened page is compared with its copy, and every page written
// since the input began gets the bytes of the start again.

constexpr uintptr_t kPage = 0x1000;
// The tracked range starts where the host's code ends. mprotect works on whole pages, so the begin
// must lie on a page boundary.
constexpr uintptr_t kDataBegin = substitute::kCodeEnd;
constexpr uintptr_t kDataEnd = substitute::kImageEnd;
constexpr size_t kDataPages = (kDataEnd - kDataBegin) / kPage;

uint8_t* Start;    // the host data as every input finds it
uint8_t* Before;   // each page as the current phase found it
uint8_t* Written;  // per page: bit 0 written this input, bit 1 open in this phase
bool Tracking = false;
struct sigaction Previous;

// Reads pass, because closed pages are still readable; a first write faults and lands here. The
// page is copied before it is opened, so the copy holds the bytes from before the write, and
// returning makes the processor repeat the write, which now succeeds. A fault outside the range,
// or on a page already open, is a real one and goes to the handler that was installed before.
void OnFault(int signal, siginfo_t* info, void* context) {
  const auto address = reinterpret_cast<uintptr_t>(info->si_addr);
  if (Tracking && address >= kDataBegin && address < kDataEnd) {
    const size_t page = (address - kDataBegin) / kPage;
    if ((Written[page] & 2) == 0) {
      auto* bytes = reinterpret_cast<uint8_t*>(kDataBegin + page * kPage);
      std::memcpy(Before + page * kPage, bytes, kPage);
      Written[page] |= 3;
      mprotect(bytes, kPage, PROT_READ | PROT_WRITE);
      return;
    }
  }
  if (Previous.sa_flags & SA_SIGINFO) {
    Previous.sa_sigaction(signal, info, context);
  } else if (Previous.sa_handler != SIG_DFL && Previous.sa_handler != SIG_IGN) {
    Previous.sa_handler(signal);
  } else {
    ::signal(signal, SIG_DFL);  // the same fault again ends the process
  }
}

// Clears only the open bit and keeps the bit for "written this input". A page that lay-out wrote
// therefore faults again in the handlers' phase, and its copy is taken anew with the laid-out
// bytes in it.
void BeginPhase() {
  for (size_t i = 0; i < kDataPages; ++i) Written[i] &= 1;
  mprotect(reinterpret_cast<void*>(kDataBegin), kDataEnd - kDataBegin, PROT_READ);
  Tracking = true;
}

// Opens every page, which RestoreStart needs: a page written only during lay-out is read-only
// again throughout the handlers' phase.
void EndPhase() {
  Tracking = false;
  mprotect(reinterpret_cast<void*>(kDataBegin), kDataEnd - kDataBegin, PROT_READ | PROT_WRITE);
}

// Ranges are half-open, so the address equal to `end` is outside.
bool Writable(std::span<const Range> ranges, uintptr_t address) {
  for (const Range& r : ranges)
    if (address >= r.begin && address < r.end) return true;
  return false;
}

// Looks only at pages opened in the last phase and compares byte by byte, so a permitted byte and
// a forbidden one may share a page. Only changed values count: writing a byte's old value again
// passes. It must run before RestoreStart, which overwrites the evidence.
void CheckWrites(const Target& target, const char* handlers) {
  for (size_t page = 0; page < kDataPages; ++page) {
    if ((Written[page] & 2) == 0) continue;
    const auto* now = reinterpret_cast<const uint8_t*>(kDataBegin + page * kPage);
    const uint8_t* was = Before + page * kPage;
    for (size_t i = 0; i < kPage; ++i)
      if (now[i] != was[i] && !Writable(target.writable, kDataBegin + page * kPage + i))
        Fail("host data outside the writable ranges changed", handlers,
             static_cast<uint32_t>(kDataBegin + page * kPage + i));
  }
}

// Bit 0 covers both phases, so what lay-out wrote is undone as well. Only written pages are
// copied, which keeps the cost of an input in proportion to what it touched.
void RestoreStart() {
  for (size_t page = 0; page < kDataPages; ++page) {
    if ((Written[page] & 1) == 0) continue;
    std::memcpy(reinterpret_cast<void*>(kDataBegin + page * kPage), Start + page * kPage, kPage);
    Written[page] = 0;
  }
}

// --- Buffers at inaccessible pages ----------------------------------------

constexpr int kSlots = 96;
uint8_t* Arena;  // kSlots times a read-write page and an inaccessible one
int SlotsUsed = 0;

// Gives each page once per input and null after the 96th; callers pass that null on as the
// argument.
uint8_t* SlotPage() {
  if (SlotsUsed == kSlots) return nullptr;
  return Arena + 2 * kPage * static_cast<size_t>(SlotsUsed++);
}

// `n` must not exceed a page, or the start would fall before the slot. With 128 bytes the copy
// starts at offset 0xF80 and its last byte is the last of the page, so touching one byte more
// faults. The protection comes after the copy, which needs the page writable.
uint8_t* BytesAtPageEnd(const void* bytes, size_t n, bool read_only) {
  uint8_t* page = SlotPage();
  if (page == nullptr) return nullptr;
  uint8_t* at = page + kPage - n;
  std::memcpy(at, bytes, n);
  if (read_only) mprotect(page, kPage, PROT_READ);
  return at;
}

// Pages made read-only must be opened before they are cleared. Pointers handed out for the
// previous input are stale from here on.
void ResetSlots() {
  for (int i = 0; i < SlotsUsed; ++i) {
    uint8_t* page = Arena + 2 * kPage * static_cast<size_t>(i);
    mprotect(page, kPage, PROT_READ | PROT_WRITE);
    std::memset(page, 0, kPage);
  }
  SlotsUsed = 0;
}

// --- Pools ----------------------------------------------------------------

void* Entities[kEntityCount];
uint32_t EntityTable;
void* Scripts[kScriptCount];

// Clearing an entity also wipes its first word, the virtual table pointer, so that is put back for
// the virtual calls made on it.
void ResetPools() {
  for (void* e : Entities) {
    std::memset(e, 0, substitute::kEntitySize);
    host::Field<uint32_t>(e, 0) = EntityTable;
  }
  for (void* s : Scripts) std::memset(s, 0, substitute::kScriptThreadSize);
}

constexpr const char* kCommonWords[] = {"",      "a",      "null",   "player", "bike1",
                                        "hait2", "cuban4", "cuban2", "serg2",  "usj"};

// Must exceed the longest name in the groups StartOnce writes: that one has 35 characters, so a
// lookup may read 36 bytes, and 40 covers them.
constexpr size_t kModelNameBytes = 40;

bool Started = false;

// The order is fixed: the pools and `prepare` come before the snapshot, so that their changes
// belong to the state every input starts from, and the fault handler comes last, before any page
// is closed.
void StartOnce(const Target& target) {
  if (Started) return;
  Started = true;
  testing::UnitTest::GetInstance()->listeners().Append(new AbortOnFailure);
  std::string config;
  // Every boolean setting is on at start-up so that the sites of all features are patched;
  // DrawSwitches then turns the settings on and off per input without a restart.
  for (const SettingKey& key : SettingKeys)
    if (key.type == SettingType::kBoolean) config += std::string(key.name) + " = true\n";
  config += "Slot = 8\n";
  const substitute::LaunchOptions options{.config = config};
  substitute::PrepareHost(options);
  // Groups of special characters, one name longer than a model name.
  std::ofstream(substitute::DataFolder() / "CutsceneModels.txt", std::ios::binary)
      << "sam\nbgb\nburger\n\nsgoona\nigken\na_name_longer_than_twenty_one_bytes\n";
  // The groups file is written before this call so that it is in place when the plug-in starts.
  substitute::StartPlugin(options);
  for (int i = 0; i < kEntityCount; ++i) Entities[i] = substitute::NewEntity(0);
  EntityTable = host::Field<uint32_t>(Entities[0], 0);
  for (int i = 0; i < kScriptCount; ++i) Scripts[i] = substitute::NewScriptThread("pool", 0);
  if (target.prepare) target.prepare();

  void* arena =
      mmap(nullptr, 2 * kPage * kSlots, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (arena == MAP_FAILED) std::abort();
  Arena = static_cast<uint8_t*>(arena);
  // Slot i has its usable page at 2i and its inaccessible page at 2i + 1.
  for (int i = 0; i < kSlots; ++i) mprotect(Arena + (2 * i + 1) * kPage, kPage, PROT_NONE);

  Start = new uint8_t[kDataEnd - kDataBegin];
  Before = new uint8_t[kDataEnd - kDataBegin];
  Written = new uint8_t[kDataPages]();
  std::memcpy(Start, reinterpret_cast<const void*>(kDataBegin), kDataEnd - kDataBegin);

  struct sigaction action = {};
  action.sa_sigaction = OnFault;
  // SA_ONSTACK uses the alternate signal stack where one is set, so a stack overflow can still be
  // reported. SA_NODEFER leaves SIGSEGV unblocked while the handler runs, so a further fault in
  // there is delivered too.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  sigaction(SIGSEGV, &action, &Previous);
}

// The switches of the configuration, one bit each, then the settings the
// reader derives from others; the slot, and the forced vehicle the reader
// accepts.
void DrawSwitches(Reader& in) {
  uint8_t bits = 0;
  int left = 0;
  // Hands out the bits of a byte lowest first and draws the next byte only when all eight are
  // used.
  const auto next = [&] {
    if (left == 0) {
      bits = in.Get<uint8_t>();
      left = 8;
    }
    const bool bit = bits & 1;
    bits >>= 1;
    --left;
    return bit;
  };
  for (const SettingKey& key : SettingKeys)
    if (key.type == SettingType::kBoolean) *key.boolean = next();
  TrafficConfig.ForcedVehicleSet = next();
  PickupConfig.PickupsCustomSeedSet = next();
  MissionConfig.MissionCustomSeedSet = next();
  const uint8_t slot = in.Get<uint8_t>();
  // One byte serves both: 200 gives slot 1 (200 % 8 is 0) and vehicle 155 (130 + 25).
  AutosaveConfig.Slot = 1 + slot % 8;
  TrafficConfig.ForcedVehicleID = 130 + (slot / 8) % 107;
}

// Runs in the first phase, so its writes are restored but not checked. The order of the draws is
// the input format: adding or moving one changes what every saved input means.
void LayOutCommon(const Target& target, Reader& in) {
  DrawSwitches(in);
  SeedRandomEngine(in.Get<uint32_t>());
  for (int i = 0; i < kEntityCount; ++i) {
    void* e = Entities[i];
    host::EntityModel(e) = static_cast<int16_t>(AnyModel(in));
    host::Field<float>(e, host::kEntityX) = AnyFloat(in);
    host::Field<float>(e, host::kEntityY) = AnyFloat(in);
    host::Field<float>(e, host::kEntityZ) = AnyFloat(in);
  }
  for (int i = 0; i < kScriptCount; ++i) {
    char name[8];
    NameFromWords(in, name, sizeof name,
                  target.words.empty() ? std::span(kCommonWords) : target.words);
    std::memcpy(static_cast<char*>(Scripts[i]) + host::kScriptName, name, sizeof name);
    // A name of 8 characters runs on into the next field.
    substitute::ThreadPosition(Scripts[i]) = in.Get<uint8_t>();
    host::Field<uint8_t>(Scripts[i], 0x78) = in.Get<uint8_t>();
    host::Field<uint8_t>(Scripts[i], 0x85) = in.Get<uint8_t>();
  }
  // Bit 0 gives the player a character, bit 1 a vehicle. Bit 2 counts only with both and clears
  // the in-vehicle flag, so 7 is a player on foot who still has a vehicle.
  const uint8_t player = in.Get<uint8_t>();
  void* ped = (player & 1) ? Entities[0] : nullptr;
  void* vehicle = (player & 2) ? Entities[kPedCount] : nullptr;
  substitute::SetPlayer(ped, vehicle);
  if (ped != nullptr && vehicle != nullptr && (player & 4))
    host::Field<uint8_t>(ped, host::kPedInVehicle) = 0;
  // One value more than there are scripts: 0 means no script is running, 1 to 3 choose one of the
  // pool.
  const uint8_t running = in.Get<uint8_t>() % (kScriptCount + 1);
  host::Var<uint32_t>(host::kRunningScript) =
      running == 0 ? 0 : static_cast<uint32_t>(reinterpret_cast<uintptr_t>(Scripts[running - 1]));

  uint32_t* slots = &host::Var<uint32_t>(host::kScriptParameters);
  for (int i = 0; i < 16; ++i) {
    const uint8_t k = in.Get<uint8_t>() % 3;
    slots[i] = k == 0   ? static_cast<uint32_t>(AnyModel(in))
               : k == 1 ? std::bit_cast<uint32_t>(AnyFloat(in))
                        : static_cast<uint32_t>(AnyInt(in));
  }
  const int states = in.Get<uint8_t>() % 8;
  for (int i = 0; i < states; ++i) {
    const int32_t model = AnyModel(in);
    const uint8_t state = in.Get<uint8_t>();
    // A model outside the table would put the write at an unrelated address. The stored state is
    // often a plain 0 or 1 (3 gives 0, 4 gives 1), while a byte with remainder 2 is kept whole, so
    // 5 stays 5.
    if (host::IsInModelTable(model))
      host::Var<uint8_t>(host::kModelLoadStates +
                         static_cast<uint32_t>(model) * host::kModelLoadStateSize +
                         host::kModelLoadStateLoaded) = state % 3 == 2 ? state : state % 3;
  }
}

// Pointers travel as 32-bit values, as the host's arguments do. The kinds that copy bytes to a
// page end give 0 once the slots are used up.
uint32_t Argument(const Target& target, Kind kind, Reader& in) {
  const auto bits = [](const void* p) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
  };
  switch (kind) {
    case Kind::kNone:
      return 0;
    case Kind::kInt:
      return static_cast<uint32_t>(AnyInt(in));
    case Kind::kModel:
      return static_cast<uint32_t>(AnyModel(in));
    case Kind::kFloat:
      return std::bit_cast<uint32_t>(AnyFloat(in));
    case Kind::kName:
      return bits(AnyName(in, target.words));
    case Kind::kLineName:
      return bits(AnyName(in, target.words, true));
    case Kind::kText: {
      char16_t text[24];
      const size_t n = in.Get<uint8_t>() % 24;
      // The `| 1` keeps each unit from being zero, so the terminator is the only one. With n = 5
      // there are four units and the terminator, 10 bytes in all.
      for (size_t i = 0; i + 1 < n; ++i) text[i] = static_cast<char16_t>(in.Get<uint16_t>() | 1);
      if (n == 0) return bits(BytesAtPageEnd(u"", 2, true));
      text[n - 1] = u'\0';
      return bits(BytesAtPageEnd(text, 2 * n, true));
    }
    case Kind::kPed:
      return bits(Entities[in.Get<uint8_t>() % kPedCount]);
    case Kind::kVehicle:
      return bits(AnyVehicle(in));
    case Kind::kEntity: {
      const uint8_t i = in.Get<uint8_t>() % (kEntityCount + 1);
      return i == kEntityCount ? 0 : bits(Entities[i]);
    }
    case Kind::kMemory:
      return bits(Entities[kPedCount + in.Get<uint8_t>() % (kEntityCount - kPedCount)]);
    case Kind::kScript:
      return bits(Scripts[in.Get<uint8_t>() % kScriptCount]);
    case Kind::kStarted: {
      const uint8_t i = in.Get<uint8_t>();
      void* started = substitute::LastStartedThread();
      // Falls back to the pool when no thread has been started. A byte of 5 asks for the started
      // thread, or else gives Scripts[2].
      return bits((i & 1) && started != nullptr ? started : Scripts[(i >> 1) % kScriptCount]);
    }
    case Kind::kKnownInt: {
      if (target.ints.empty()) return static_cast<uint32_t>(AnyInt(in));
      return target.ints[in.Get<uint16_t>() % target.ints.size()];
    }
    case Kind::kBuffer: {
      uint8_t bytes[kBufferSize];
      in.Take(bytes, sizeof bytes);
      return bits(BytesAtPageEnd(bytes, sizeof bytes, false));
    }
    case Kind::kKey: {
      char key[8];
      NameFromWords(in, key, sizeof key, target.words);
      if (in.Get<uint8_t>() % 4 == 0) in.Take(key, sizeof key);  // no terminator
      return bits(BytesAtPageEnd(key, sizeof key, true));
    }
    case Kind::kTexts:
      return in.Get<uint8_t>() % 8 == 0 ? 0 : bits(substitute::TextObject());
    case Kind::kLength:
      return in.Get<uint8_t>() % (kBufferSize + 1);
    case Kind::kWord: {
      const int32_t v = AnyInt(in);
      return bits(BytesAtPageEnd(&v, sizeof v, false));
    }
  }
  return 0;
}

// Finds the handler as the host would, through the patched code. A replaced routine is called at
// its entry; at a call site the target is decoded from the CALL and must lie outside the host
// image, since a target inside it means the site was never patched.
uintptr_t HandlerTarget(const Handler& h) {
  if (h.entry) return h.site;
  const uintptr_t at = HostAddress(h.site);
  if (*reinterpret_cast<const uint8_t*>(at) != 0xE8) Fail("the site holds no CALL", h.name, h.site);
  const uintptr_t target = substitute::RelativeTarget(at);
  if (substitute::InHostImage(target)) Fail("the site is not redirected", h.name, h.site);
  return target;
}

// Every record a fake keeps, so that what one input leaves behind is the
// leak check's finding and not the substitute host's memory.
void ClearRecords() {
  substitute::HostCalls().clear();
  substitute::NameCalls().clear();
  substitute::VoiceLineLoads().clear();
  substitute::MissionTextLoads().clear();
  substitute::EntityPlacements().clear();
  substitute::ClearExecutedCommands();
  substitute::ClearCreditsLines();
  substitute::ClearSavesWritten();
  substitute::ClearFileRoutineTexts();
  substitute::ReuseStartedThreads();
}

// Arguments are drawn and the handler is found before allocations can fail, so a planned failure
// strikes during the call and not in the harness.
void Call(const Target& target, const Handler& h, Reader& in) {
  uint32_t args[kMostArguments] = {};
  const uint32_t object = h.form == Form::kMember ? Argument(target, h.object, in) : 0xDEADBEEF;
  for (size_t i = 0; i < h.count; ++i) args[i] = Argument(target, h.args[i], in);
  const uint8_t failing = in.Get<uint8_t>();
  const uintptr_t handler = HandlerTarget(h);
  // Calls made earlier in the same input stay in the record, so the search for the routine starts
  // here.
  const size_t calls_before = substitute::HostCalls().size();

  uint32_t removed = 0;
  // A byte below 24 chooses the allocation that fails, so 5 fails the sixth; 24 and above let all
  // succeed.
  FailingAllocation = failing < 24 ? failing : -1;
  hqx_invoke(handler, object, args, h.count, &removed);
  // A handler that allocates less than planned leaves the count armed, and it would then hit the
  // harness's own strings.
  FailingAllocation = -1;

  // A member call's callee removes its arguments, 12 bytes for three, while after a plain call the
  // caller does, so the callee must remove none.
  const uint32_t expected = h.form == Form::kMember ? 4u * h.count : 0u;
  if (removed != expected) Fail("the stack is not balanced", h.name, removed);
  if (h.routine != 0) {
    bool reached = false;
    const auto& calls = substitute::HostCalls();
    for (size_t i = calls_before; i < calls.size(); ++i)
      if (calls[i].routine == h.routine) reached = true;
    if (!reached) Fail("the host's routine was not called", h.name, h.routine);
  }
}

// Lays out the host state of one input, then makes the calls `call` makes
// (each through Call), checks what they wrote and restores the start.
template <typename Calls>
void RunWith(const Target& target, const uint8_t* data, size_t size, Calls calls) {
  StartOnce(target);
  Reader in{data, size};
  // Must come before lay-out, which may take slots of its own; they stay in use until the next
  // input.
  ResetSlots();
  ResetPools();
  ClearRecords();

  BeginPhase();
  LayOutCommon(target, in);
  for (const Handler& h : target.handlers)
    if (h.routine != 0) substitute::SetHostResult(h.routine, static_cast<uint32_t>(AnyInt(in)));
  if (target.lay_out) target.lay_out(in);
  EndPhase();

  std::string called;
  // A second phase, so that the copies hold the laid-out state and CheckWrites sees only what the
  // calls changed.
  BeginPhase();
  calls(in, called);
  EndPhase();
  CheckWrites(target, called.c_str());
  RestoreStart();
}

// Filled by constructors that run during static initialization. These two need no constructor
// themselves, so they are ready whatever order the source files are initialized in.
NamedTarget Registered[16];
size_t RegisteredCount = 0;

}  // namespace

// One in eight selector values gives a small signed number, one an edge, and the other six a full
// 32-bit value.
int32_t AnyInt(Reader& in) {
  static constexpr int32_t kEdges[] = {0,      -1,      1,      2,          0x7FFFFFFF, INT32_MIN,
                                       0xFFFF, 0x10000, 100000, 0x10000000, -100000,    0x4E};
  const uint8_t s = in.Get<uint8_t>();
  switch (s % 8) {
    case 0:
      return in.Get<int8_t>();
    case 1:
      return kEdges[in.Get<uint8_t>() % std::size(kEdges)];
    default:
      return in.Get<int32_t>();
  }
}

// Half the selector values give a model from 0 to 299, a quarter an edge and a quarter any 32-bit
// value, so that most draws get past a handler's range checks.
int32_t AnyModel(Reader& in) {
  static constexpr int32_t kEdges[] = {-1,     -2,         0,         1,          7,     85,
                                       86,     106,        107,       108,        109,   129,
                                       130,    142,        165,       166,        236,   237,
                                       5499,   5500,       0x7FFF,    0x8000,     65535, 65536,
                                       100000, 0x10000000, INT32_MIN, 0x7FFFFFFF, 2563,  1683,
                                       335};  // 335: the briefcase pickup
  const uint8_t s = in.Get<uint8_t>();
  switch (s % 8) {
    case 0:
    case 1:
    case 2:
    case 3:
      return in.Get<uint16_t>() % 300;
    case 4:
    case 5:
      return kEdges[in.Get<uint8_t>() % std::size(kEdges)];
    default:
      return in.Get<int32_t>();
  }
}

// Three in eight selector values give a whole number, one an edge and four any bit pattern. The
// edges are bit patterns because NaNs have no plain literal.
float AnyFloat(Reader& in) {
  static constexpr uint32_t kEdges[] = {0x7FC00000, 0xFFC00000, 0x7F800001, 0x7F800000, 0xFF800000,
                                        0x7F7FFFFF, 0xFF7FFFFF, 0x4F000000, 0xCF000001, 0x4F000001,
                                        0x501502F9, 0x00000001, 0x80000000, 0x00800000, 0xC4CA0000,
                                        0x43A00000, 0xC5000000, 0x45000000};
  const uint8_t s = in.Get<uint8_t>();
  switch (s % 8) {
    case 0:
    case 1:
    case 2:
      return static_cast<float>(in.Get<int16_t>());
    case 3:
      return std::bit_cast<float>(kEdges[in.Get<uint8_t>() % std::size(kEdges)]);
    default:
      return std::bit_cast<float>(in.Get<uint32_t>());
  }
}

// `words` must not be empty, as its size is a divisor. The result fills `size` bytes and may lack
// a terminator: strncpy adds none to a word that fills them, and with size 8 a selector of 16
// takes eight raw bytes.
void NameFromWords(Reader& in, char* out, size_t size, std::span<const char* const> words) {
  std::memset(out, 0, size);
  const uint8_t s = in.Get<uint8_t>();
  if (s & 1) {
    const char* w = words[(s >> 1) % words.size()];
    std::strncpy(out, w, size);
  } else {
    const size_t n = (s >> 1) % (size + 1);
    in.Take(out, n);
  }
}

// The selector's low bits decide: a multiple of 16 gives null, bit 0 a word instead of raw bytes,
// bit 1 the target's words, bit 2 a capital first letter and bit 3 no terminator. A word must fit
// into the 48 bytes here.
const char* AnyName(Reader& in, std::span<const char* const> words, bool writable) {
  const uint8_t s = in.Get<uint8_t>();
  if (s % 16 == 0) return nullptr;
  char bytes[48] = {};
  size_t n;
  if (s & 1) {
    const std::span<const char* const> list =
        (s & 2) && !words.empty() ? words : std::span(kCommonWords);
    const char* w = list[in.Get<uint8_t>() % list.size()];
    n = std::strlen(w);
    std::memcpy(bytes, w, n);
    // Clearing 0x20 turns 'a' (0x61) into 'A' (0x41); the zero byte of an empty word stays zero.
    if ((s & 4) && n < sizeof bytes) bytes[0] = static_cast<char>(bytes[0] & ~0x20);  // capitals
  } else {
    n = in.Get<uint8_t>() % sizeof bytes;
    in.Take(bytes, n);
  }
  // A name without a terminator still has the bytes the plug-in may read
  // before it ends: the 21 of a model name, and one more than the longest
  // name of the groups laid out at start-up for the group lookup.
  const bool terminated = (s & 8) == 0 || writable;
  if (!terminated && n < kModelNameBytes) {
    std::memset(bytes + n, 'x', kModelNameBytes - n);
    n = kModelNameBytes;
  }
  // A word that fills the array loses its last character to make room for the terminator.
  if (terminated && n == sizeof bytes) --n;
  if (terminated) bytes[n++] = '\0';
  bool lower = true;
  for (size_t i = 0; i < n; ++i)
    if (bytes[i] >= 'A' && bytes[i] <= 'Z') lower = false;
  // A writable name without capitals still gets a read-only page, so a handler that writes to a
  // name already in lower case faults: "player" is protected, "Player" is not.
  return reinterpret_cast<const char*>(BytesAtPageEnd(bytes, n, !writable || lower));
}

void* AtPageEnd(const void* bytes, size_t n, bool read_only) {
  return BytesAtPageEnd(bytes, n, read_only);
}

void* Entity(int i) { return Entities[i]; }
void* Script(int i) { return Scripts[i]; }

// 0 gives null, and 1 to 3 give the entities after the characters.
void* AnyVehicle(Reader& in) {
  const uint8_t i = in.Get<uint8_t>() % (kEntityCount - kPedCount + 1);
  return i == 0 ? nullptr : Entities[kPedCount + i - 1];
}

// Up to four calls share one laid-out state, so a later handler sees what an earlier one left. An
// input used up by lay-out makes no call, and a failed write check names all handlers called,
// since it runs once after them.
int RunInput(const Target& target, const uint8_t* data, size_t size) {
  RunWith(target, data, size, [&](Reader& in, std::string& called) {
    for (int call = 0; call < 4 && in.size > 0; ++call) {
      const Handler& h = target.handlers[in.Get<uint16_t>() % target.handlers.size()];
      called += called.empty() ? h.name : std::string(" ") + h.name;
      Call(target, h, in);
    }
  });
  return 0;
}

// `row` is not checked and must be below the number of handlers.
void CallRow(const Target& target, size_t row, const uint8_t* data, size_t size) {
  RunWith(target, data, size, [&](Reader& in, std::string& called) {
    called = target.handlers[row].name;
    Call(target, target.handlers[row], in);
  });
}

// Keeps the two pointers without copying, so name and target must live as long as the program. A
// seventeenth registration aborts.
Registration::Registration(const char* name, const Target& target) {
  if (RegisteredCount == std::size(Registered)) std::abort();
  Registered[RegisteredCount++] = {name, &target};
}

// The view covers what is registered at the time of the call, so take it only after static
// initialization.
std::span<const NamedTarget> Targets() { return {Registered, RegisteredCount}; }

const Target& TargetNamed(std::string_view name) {
  for (const NamedTarget& t : Targets())
    if (name == t.name) return *t.target;
  std::fprintf(stderr, "handler fuzz: no target named %.*s\n", static_cast<int>(name.size()),
               name.data());
  std::abort();
}

}  // namespace handler_fuzz
