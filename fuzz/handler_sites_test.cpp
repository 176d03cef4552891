// Every listed CALL site against the handlers' fuzz tables and the
// substitute host's fakes: a site added to a subsystem's table fails here,
// by its address, until a handler fuzz table has its row and the substitute
// host a fake of the host routine it calls, and its handler has been called
// once through the site.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/handler_fuzz.h"
#include "plugin/site_tables.h"
#include "substitute_host/host_image.h"
#include "substitute_host/plugin_launcher.h"

namespace {

using handler_fuzz::Handler;
using handler_fuzz::NamedTarget;
using handler_fuzz::Target;

std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", value);
  return text;
}

struct Row {
  const NamedTarget* target;
  size_t index;
};

std::vector<Row> RowsOf(uint32_t site) {
  std::vector<Row> rows;
  for (const NamedTarget& t : handler_fuzz::Targets())
    for (size_t i = 0; i < t.target->handlers.size(); ++i) {
      const Handler& h = t.target->handlers[i];
      if (!h.entry && h.site == site) rows.push_back({&t, i});
    }
  return rows;
}

}  // namespace

static void PrintTo(const HostCallSite& s, std::ostream* os) {
  *os << "CALL " << Hex(s.routine) << " at " << Hex(s.site);
}

namespace {

class ListedCallSite : public ::testing::TestWithParam<HostCallSite> {};

// One row: a site fuzzed by two targets would be half-fuzzed by each, with
// the other target's host state.
TEST_P(ListedCallSite, HasOneHandlerFuzzRow) {
  const std::vector<Row> rows = RowsOf(GetParam().site);
  ASSERT_FALSE(rows.empty()) << "the CALL site " << Hex(GetParam().site)
                             << " has no row in any table of fuzz/handlers/";
  EXPECT_EQ(rows.size(), 1u) << "the CALL site " << Hex(GetParam().site)
                             << " has rows in two tables of fuzz/handlers/";
}

// The handler reached through its site, as the host calls it, with the
// host state of a few fixed inputs: none of them crashes it, unbalances the
// stack or misses the host routine its row says it always calls. The
// routine the site called before the patch has a fake to be called.
TEST_P(ListedCallSite, IsCalledThroughItsSiteWithItsRoutinesFake) {
  const HostCallSite site = GetParam();
  const std::vector<Row> rows = RowsOf(site.site);
  ASSERT_FALSE(rows.empty()) << "the CALL site " << Hex(site.site)
                             << " has no row in any table of fuzz/handlers/";
  const Row row = rows.front();
  static const std::vector<uint8_t> kInputs[] = {
      std::vector<uint8_t>(512, 0x00),
      std::vector<uint8_t>(512, 0xFF),
      std::vector<uint8_t>(512, 0x01),
  };
  for (const std::vector<uint8_t>& input : kInputs) {
    std::fprintf(stderr, "calling %s at %s (target %s)\n",
                 row.target->target->handlers[row.index].name, Hex(site.site).c_str(),
                 row.target->name);
    handler_fuzz::CallRow(*row.target->target, row.index, input.data(), input.size());
  }
  EXPECT_TRUE(substitute::HasFake(site.routine))
      << "the substitute host has no fake of " << Hex(site.routine) << ", which the CALL at "
      << Hex(site.site) << " reaches";
}

// Asked on its own, before any handler runs: without its fake, a handler's
// call to the routine runs whatever bytes lie there and the test above
// crashes.
TEST_P(ListedCallSite, HasAFakeOfItsRoutine) {
  substitute::PrepareHost();
  EXPECT_TRUE(substitute::HasFake(GetParam().routine))
      << "the substitute host has no fake of " << Hex(GetParam().routine) << ", which the CALL at "
      << Hex(GetParam().site)
      << " reaches (substitute_host/<feature>_fakes.cpp, laid out by LayOutFakes)";
}

INSTANTIATE_TEST_SUITE_P(Every, ListedCallSite, ::testing::ValuesIn(kListedCallSites),
                         [](const ::testing::TestParamInfo<HostCallSite>& info) {
                           return "at_" + Hex(info.param.site);
                         });

}  // namespace
