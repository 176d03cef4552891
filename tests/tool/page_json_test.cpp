// The settings page's JSON: texts are bytes both ways, and the answers are
// ASCII, so that the page's script cannot change a byte of a text.
#include <gtest/gtest.h>

#include <string>

#include "../../page/json.h"

TEST(PageJson, EveryByteTravelsThereAndBackAsItself) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string written = JsonText(all);
  for (const char c : written) EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << int(c);
  const JsonRead read = ReadJson("{\"t\":" + written + "}");
  ASSERT_TRUE(read.document) << read.error;
  ASSERT_NE(read.document->Text("t"), nullptr);
  EXPECT_EQ(*read.document->Text("t"), all);
  EXPECT_EQ(JsonText("caf\xC3\xA9 \"x\""), "\"caf\\u00C3\\u00A9 \\\"x\\\"\"");
}

TEST(PageJson, ACharacterAboveAByteIsRefusedWithAReason) {
  const struct {
    const char* request;
    const char* error;
  } cases[] = {
      {"{\"t\":\"\\u00ff\"}", ""},
      {"{\"t\":\"\\u0100\"}", "a text of the request holds a character, not bytes"},
      {"{\"t\":\"\\u30B2\"}", "a text of the request holds a character, not bytes"},
      {"{\"t\":\"\\u00f\"}", "the request is not JSON"},
      {"{\"t\":", "the request is not JSON"},
  };
  for (const auto& c : cases) {
    const JsonRead read = ReadJson(c.request);
    EXPECT_EQ(read.error, c.error) << c.request;
    EXPECT_EQ(read.document.has_value(), *c.error == '\0') << c.request;
  }
}
