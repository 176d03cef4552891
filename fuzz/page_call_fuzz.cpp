// libFuzzer target: any text as a request of the settings page to the
// rules. Every request gets one JSON object back, all of it printable ASCII
// (every byte of a text outside it escaped), and nothing is read or written
// outside a buffer.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" const char* hqx_call(const char* request);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string request(reinterpret_cast<const char*>(data), size);
  const char* answer = hqx_call(request.c_str());
  const size_t n = std::strlen(answer);
  if (n < 2 || answer[0] != '{' || answer[n - 1] != '}') std::abort();
  for (size_t i = 0; i < n; ++i)
    if (answer[i] < 0x20 || answer[i] > 0x7E) std::abort();
  return 0;
}
