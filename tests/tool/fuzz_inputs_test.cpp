// Every kept fuzz input of the tool's readers, run as an ordinary test so a
// kept input guards the reader in every build, not only in a fuzzing run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <variant>

#include "pe_image.h"
#include "settings_code.h"
#include "settings_words.h"

namespace {

namespace fs = std::filesystem;

// Hands each stored input to a reader as raw bytes and checks what must hold whatever those bytes
// are. A rejected input is a normal result; an accepted one must stay within its own size or
// survive a trip through encoder and decoder. Files are read in binary mode so that no byte is
// translated, and both tests first require a non-empty list, since a loop over no inputs would
// pass without checking anything.
std::vector<std::string> Inputs(const char* folder) {
  std::vector<std::string> inputs;
  for (const fs::directory_entry& e : fs::directory_iterator(fs::path(HQX_SOURCE_DIR) / folder)) {
    std::ifstream in(e.path(), std::ios::binary);
    inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return inputs;
}

TEST(FuzzInputs, ExecutableReader) {
  const std::vector<std::string> inputs = Inputs("fuzz/executable_corpus");
  EXPECT_FALSE(inputs.empty());
  for (const std::string& bytes : inputs) {
    const std::span<const uint8_t> head(reinterpret_cast<const uint8_t*>(bytes.data()),
                                        bytes.size());
    const std::variant<PeImage, std::string> parsed = ParsePeHeaders(head);
    const PeImage* image = std::get_if<PeImage>(&parsed);
    if (image == nullptr) continue;
    if (const std::optional<uint64_t> at = FileOffsetOf(*image, 0x1000, 5, bytes.size())) {
      EXPECT_LE(*at + 5, bytes.size());
    }
    const std::variant<PeVersion, std::string> version = ReadPeVersion(*image, head);
    if (const PeVersion* v = std::get_if<PeVersion>(&version)) {
      // A loose limit: it catches a name whose length was taken from the input without regard to
      // how many bytes there are.
      EXPECT_LE(v->product_name.size(), bytes.size() * 2);
    }
  }
}

TEST(FuzzInputs, SettingsCodes) {
  const std::vector<std::string> inputs = Inputs("fuzz/settings_code_corpus");
  EXPECT_FALSE(inputs.empty());
  for (const std::string& code : inputs) {
    const std::variant<SettingsState, CodeError> decoded = DecodeSettings(code);
    if (const CodeError* error = std::get_if<CodeError>(&decoded)) {
      EXPECT_NE(error->message, "") << code;
    }
    if (const SettingsState* state = std::get_if<SettingsState>(&decoded)) {
      // States are compared, not code texts. If the fresh code does not decode, std::get throws
      // and the test fails.
      EXPECT_EQ(std::get<SettingsState>(DecodeSettings(EncodeSettings(*state))), *state) << code;
      EXPECT_NE(VerificationWords(*state), "");
      // A state that decodes may still have no file form; then only the checks above apply.
      const std::variant<std::string, CodeError> file = ConfigFileFor(*state);
      if (const std::string* text = std::get_if<std::string>(&file)) {
        EXPECT_EQ(ReadSettings(*text), *state);
      }
    }
  }
}

}  // namespace
