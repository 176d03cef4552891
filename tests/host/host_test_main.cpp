// The host tests' entry. Each test needs a process of its own: the plug-in's
// state and the substitute host's image are process-wide, as in the game,
// and a second start-up in one process finds the first one's patches. ctest
// runs one test per process by itself (ctest --test-dir build/host32 -R
// NAME); a direct run that selects more than one test runs each of them in a
// fresh process of this program, one after another, shows the output of
// those that fail and sums up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Set in the processes this program starts for one test each.
constexpr const char* kOneTestVariable = "HQX_HOST_TEST_ALONE";

struct Outcome {
  bool passed;
  std::string output;
};

// Runs this program with `args` (after its name), its output captured.
Outcome RunSelf(const std::vector<std::string>& args) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return {false, "cannot make a pipe\n"};
  const pid_t child = fork();
  if (child < 0) return {false, "cannot start a process\n"};
  if (child == 0) {
    close(pipe_ends[0]);
    dup2(pipe_ends[1], STDOUT_FILENO);
    dup2(pipe_ends[1], STDERR_FILENO);
    close(pipe_ends[1]);
    setenv(kOneTestVariable, "1", 1);
    std::vector<char*> argv;
    static char self[] = "host_tests";
    argv.push_back(self);
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv("/proc/self/exe", argv.data());
    _exit(127);
  }
  close(pipe_ends[1]);
  std::string output;
  char buffer[4096];
  for (ssize_t n; (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) output.append(buffer, n);
  close(pipe_ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFSIGNALED(status))
    output += "(the test's process ended on signal " + std::to_string(WTERMSIG(status)) + ")\n";
  return {WIFEXITED(status) && WEXITSTATUS(status) == 0, output};
}

// The full names of the tests the filter selects, from the program's own
// listing ("Suite." lines, then "  Name" lines; either may carry a comment).
std::vector<std::string> SelectedTests(const std::string& filter, bool with_disabled) {
  const Outcome listing = RunSelf({"--gtest_list_tests", "--gtest_filter=" + filter});
  std::vector<std::string> tests;
  std::string suite;
  size_t at = 0;
  while (at < listing.output.size()) {
    size_t end = listing.output.find('\n', at);
    if (end == std::string::npos) end = listing.output.size();
    std::string_view line(listing.output.data() + at, end - at);
    at = end + 1;
    const bool is_test = line.starts_with("  ");
    line.remove_prefix(line.find_first_not_of(' ') == std::string_view::npos
                           ? line.size()
                           : line.find_first_not_of(' '));
    line = line.substr(0, line.find(' '));
    if (line.empty()) continue;
    if (!is_test) {
      suite = line;
    } else if (with_disabled ||
               (suite.find("DISABLED_") == std::string::npos && !line.starts_with("DISABLED_"))) {
      tests.push_back(suite + std::string(line));
    }
  }
  return tests;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> passed_on;
  for (int i = 1; i < argc; ++i)
    if (!std::string_view(argv[i]).starts_with("--gtest_filter=")) passed_on.push_back(argv[i]);
  testing::InitGoogleMock(&argc, argv);
  if (std::getenv(kOneTestVariable) != nullptr || GTEST_FLAG_GET(list_tests))
    return RUN_ALL_TESTS();
  const std::vector<std::string> tests =
      SelectedTests(GTEST_FLAG_GET(filter), GTEST_FLAG_GET(also_run_disabled_tests));
  if (tests.size() <= 1) return RUN_ALL_TESTS();

  std::printf(
      "Running %zu tests, each in a process of its own (one test alone: "
      "ctest --test-dir build/host32 -R NAME, or --gtest_filter=NAME)\n",
      tests.size());
  std::vector<std::string> failed;
  for (const std::string& test : tests) {
    std::vector<std::string> args = passed_on;
    args.push_back("--gtest_filter=" + test);
    const Outcome outcome = RunSelf(args);
    if (!outcome.passed) {
      std::fputs(outcome.output.c_str(), stdout);
      std::printf("[  FAILED  ] %s\n", test.c_str());
      failed.push_back(test);
    }
    std::fflush(stdout);
  }
  std::printf("%zu of %zu tests passed\n", tests.size() - failed.size(), tests.size());
  for (const std::string& test : failed) std::printf("[  FAILED  ] %s\n", test.c_str());
  return failed.empty() ? 0 : 1;
}
