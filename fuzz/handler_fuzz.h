// The handlers' fuzz targets: the substitute host started once with every
// feature installed, then per input the host state laid out from the input
// bytes and a few handlers called through their patched sites with the
// host's call forms. Besides the sanitizers, every call is checked: the
// handler removed exactly the arguments its call form gives it, the host
// routine of its site ran where it always must, and no host data outside
// the target's writable ranges changed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "frame/host_sites.h"
#include "input_reader.h"

namespace handler_fuzz {

enum class Form : uint8_t { kPlain, kMember };

// What one 32-bit argument (or ECX) carries, drawn from the input.
enum class Kind : uint8_t {
  kNone,
  kInt,       // any 32-bit value, the edges often
  kModel,     // a model index: the host's ranges, their edges, or any value
  kFloat,     // a float: ordinary, whole, NaN, infinite or huge
  kName,      // a model name in a read-only page: terminated, or 40 bytes or more
              // without a terminator (beyond every bound the handlers read to), or null
  kLineName,  // a terminated name, writable unless it is lower case already
  kText,      // a UTF-16 text, terminated, or null
  kPed,       // a character of the pool
  kVehicle,   // a vehicle of the pool, or null
  kEntity,    // any pool entity, or null
  kMemory,    // memory for an object to be built in (a pool entity)
  kScript,    // a script thread of the pool
  kBuffer,    // a small writable buffer that ends at an inaccessible page
  kLength,    // a length within such a buffer (0 to kBufferSize)
  kWord,      // a writable 32-bit value at an inaccessible page
  kKey,       // a text key: 8 bytes, NUL-terminated when it is shorter
  kTexts,     // the host's text object, or null
  kStarted,   // the thread the host's thread start handed out last, or a thread of the pool
  kKnownInt,  // one of the target's `ints` (as kInt when it has none)
};

// Short names the targets' handler tables are written with.
namespace table_names {
constexpr Form P = Form::kPlain;
constexpr Form M = Form::kMember;
constexpr Kind I = Kind::kInt;
constexpr Kind F = Kind::kFloat;
constexpr Kind Mo = Kind::kModel;
constexpr Kind N = Kind::kName;
constexpr Kind S = Kind::kScript;
constexpr Kind E = Kind::kEntity;
constexpr Kind B = Kind::kBuffer;
constexpr Kind T = Kind::kTexts;
}  // namespace table_names

constexpr size_t kMostArguments = 16;
constexpr size_t kBufferSize = 128;

struct Handler {
  const char* name;
  uint32_t site;  // the patched CALL site, or the entry of a replaced routine
  Form form;
  Kind object;  // ECX of a member call
  uint8_t count;
  Kind args[kMostArguments];
  // The host routine that every call must reach (0: none always does).
  uint32_t routine = 0;
  bool entry = false;  // `site` is a routine's entry that now jumps to the handler
};

// How many sites of `table` call `routine`.
constexpr size_t SitesCalling(std::span<const HostCallSite> table, uint32_t routine) {
  size_t n = 0;
  for (const HostCallSite& s : table) n += s.routine == routine ? 1 : 0;
  return n;
}

// `row` at every site of kTable that calls kRoutine, where the installer
// puts one handler (or handlers of one call form) at all of them: a site
// added to the subsystem's table is fuzzed with no row of its own.
template <const auto& kTable, uint32_t kRoutine>
constexpr std::array<Handler, SitesCalling(kTable, kRoutine)> AtEverySite(Handler row) {
  static_assert(SitesCalling(kTable, kRoutine) > 0, "no site of this table calls the routine");
  std::array<Handler, SitesCalling(kTable, kRoutine)> rows{};
  size_t n = 0;
  for (const HostCallSite& s : kTable) {
    if (s.routine != kRoutine) continue;
    rows[n] = row;
    rows[n++].site = s.site;
  }
  return rows;
}

// A target's table from parts: rows of single sites (std::to_array) and
// rows AtEverySite gives.
template <size_t... N>
constexpr std::array<Handler, (N + ...)> Rows(const std::array<Handler, N>&... parts) {
  std::array<Handler, (N + ...)> all{};
  size_t n = 0;
  for (const std::span<const Handler> part : {std::span<const Handler>(parts)...})
    for (const Handler& h : part) all[n++] = h;
  return all;
}

// Host addresses [begin, end) that the target's handlers, or the host
// routines they call, may write.
struct Range {
  uint32_t begin;
  uint32_t end;
};

struct Target {
  std::span<const Handler> handlers;
  std::span<const Range> writable;
  // Run once after the start-up, before the host data is kept as the state
  // every input starts from.
  void (*prepare)() = nullptr;
  // Lays out this subsystem's host state from the input.
  void (*lay_out)(Reader&) = nullptr;
  // Names the handlers recognise (scripts, models, lines), beside a few
  // common ones.
  std::span<const char* const> words = {};
  // The values a kKnownInt argument takes: where any value is not a host
  // value (a script position), those the handlers recognise.
  std::span<const uint32_t> ints = {};
};

int RunInput(const Target& target, const uint8_t* data, size_t size);
// The same host state laid out from the input, then the handler of row
// `row` of the target's table called once.
void CallRow(const Target& target, size_t row, const uint8_t* data, size_t size);

// Every target's table registers itself under its name, NAME of its file
// fuzz/handlers/NAME_fuzz.cpp: the build makes one fuzz program (and one
// replay test) per file, and the site tables' test reads every table.
struct NamedTarget {
  const char* name;
  const Target* target;
};
struct Registration {
  Registration(const char* name, const Target& target);
};
std::span<const NamedTarget> Targets();
// The target registered as `name`; the process ends when there is none.
const Target& TargetNamed(std::string_view name);

// Values for lay-out functions.
int32_t AnyInt(Reader& in);
int32_t AnyModel(Reader& in);
float AnyFloat(Reader& in);
// A name from the input or one of `words`, in a page of its own that ends
// where an inaccessible page begins (its terminator last, or, for a name of
// at least 40 bytes without one, its last character); null for some
// inputs. A writable name always has its terminator.
const char* AnyName(Reader& in, std::span<const char* const> words, bool writable = false);
// `n` bytes (at most a page) copied so that they end where an inaccessible
// page begins; null when the input has used every such page.
void* AtPageEnd(const void* bytes, size_t n, bool read_only);
// The pool's entities: kEntityCount, zero-filled for each input (their
// virtual table kept), the first kPedCount of them characters.
constexpr int kEntityCount = 6;
constexpr int kPedCount = 3;
void* Entity(int i);
void* AnyVehicle(Reader& in);  // null or a pool vehicle
// The pool's script threads, named for each input from the input.
constexpr int kScriptCount = 3;
void* Script(int i);
// Words that name scripts and models the handlers recognise.
void NameFromWords(Reader& in, char* out, size_t size, std::span<const char* const> words);

}  // namespace handler_fuzz
