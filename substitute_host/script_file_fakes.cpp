/*
 * Runs the host's script file routines on real C files, and gives tests helpers that write the
 * script file and load mission code from it. The base folder, the set of open handles and the list
 * of texts are shared by the routines as function-local statics. A relative name opens only after
 * a base folder was selected. Opening puts the handle into the set, seek, read and close look it
 * up there, and close takes it out.
 */
#include "substitute_host/script_file_fakes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "host/call_forms.h"
#include "host/host_items.h"
#include "substitute_host/call_log.h"
#include "substitute_host/fakes.h"
#include "substitute_host/host_image.h"
#include "substitute_host/plugin_launcher.h"
#include "substitute_host/script_host.h"

namespace substitute {

namespace {

// The call log holds 32-bit words, so a pointer is recorded by its low 32 bits.
uint32_t Bits(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

uint8_t* ScriptAt(uint32_t position) {
  return reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(kScriptSpace + position));
}

// Empty means that no base was selected yet, which differs from a base that is the game folder
// itself.
std::optional<std::filesystem::path>& BaseFolder() {
  static std::optional<std::filesystem::path> base;
  return base;
}

std::set<std::FILE*>& OpenFiles() {
  static std::set<std::FILE*> files;
  return files;
}

std::vector<std::string>& FileTexts() {
  static std::vector<std::string> texts;
  return texts;
}

std::filesystem::path ScriptFilePath() { return GameFolder() / "data" / "main.scm"; }

std::string WithSlashes(std::string text) {
  for (char& c : text)
    if (c == '\\') c = '/';
  return text;
}

std::FILE* KnownFile(void* handle, const char* routine) { return OpenedFile(handle, routine); }

uint32_t HOST_PLAIN SetBaseFolder(const char* text) {
  RecordHostCall(kSetBaseFolder, nullptr, {Bits(text)});
  const FakeScope fake;
  FileTexts().push_back(std::string("base:") + text);
  // Leading slashes must go, because joining a path with an absolute one would drop the game
  // folder. A lone "\" becomes "/", then an empty text, and so selects the game folder; "\data"
  // selects its "data" folder.
  std::string relative = WithSlashes(text);
  while (!relative.empty() && relative.front() == '/') relative.erase(0, 1);
  BaseFolder() = relative.empty() ? GameFolder() : GameFolder() / relative;
  return 0;
}

void* HOST_PLAIN OpenFile(const char* name, const char* mode) {
  RecordHostCall(kOpenFile, nullptr, {Bits(name), Bits(mode)});
  const FakeScope fake;
  FileTexts().push_back(std::string("open:") + name + ":" + mode);
  const std::filesystem::path path = WithSlashes(name);
  // A relative name without a base fails before the disk is touched, but the call and its text are
  // already recorded.
  if (!path.is_absolute() && !BaseFolder()) return nullptr;
  std::FILE* file = std::fopen((path.is_absolute() ? path : *BaseFolder() / path).c_str(), mode);
  if (file != nullptr) OpenFiles().insert(file);
  return file;
}

int32_t HOST_PLAIN SeekFile(void* handle, int32_t offset, int32_t origin) {
  RecordHostCall(kSeekFile, nullptr,
                 {Bits(handle), static_cast<uint32_t>(offset), static_cast<uint32_t>(origin)});
  std::FILE* file = KnownFile(handle, "seek");
  if (file == nullptr) return -1;
  // An origin other than 1 or 2 counts from the start of the file.
  const int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
  return std::fseek(file, offset, whence);
}

int32_t HOST_PLAIN ReadFile(void* handle, void* buffer, int32_t n) {
  RecordHostCall(kReadFile, nullptr, {Bits(handle), Bits(buffer), static_cast<uint32_t>(n)});
  std::FILE* file = KnownFile(handle, "read");
  if (file == nullptr || n <= 0) return 0;
  // Read, then stored by this program: the handler fuzz harness sees the
  // host data a store writes by its fault, which a system call's write into
  // a read-only page does not raise (it fails instead).
  const FakeScope fake;
  std::vector<uint8_t> bytes(static_cast<size_t>(n));
  const size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
  // Near the end of the file fewer than n bytes arrive; the rest of the caller's buffer keeps its
  // contents.
  std::memcpy(buffer, bytes.data(), read);
  return static_cast<int32_t>(read);
}

int32_t HOST_PLAIN CloseFile(void* handle) {
  RecordHostCall(kCloseFile, nullptr, {Bits(handle)});
  std::FILE* file = KnownFile(handle, "close");
  if (file == nullptr) return -1;
  // Once out of the set, a second close of the same handle fails the test in OpenedFile and does
  // not reach fclose.
  OpenFiles().erase(file);
  std::fclose(file);
  return 0;
}

}  // namespace

void WriteScriptFile(const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(ScriptFilePath().parent_path());
  std::ofstream out(ScriptFilePath(), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

void SetMissionFileOffset(int32_t mission, uint32_t offset) {
  // The table has one 32-bit entry per mission, so mission 3 has its offset at byte 12.
  host::Var<uint32_t>(kMissionOffsetTable + 4 * static_cast<uint32_t>(mission)) = offset;
}

void RemoveScriptFile() {
  // With an error code the removal does not throw, so a file that is already gone is no problem.
  std::error_code ignored;
  std::filesystem::remove(ScriptFilePath(), ignored);
}

void LoadMissionArea(int32_t mission) {
  const uint32_t offset =
      host::Var<uint32_t>(kMissionOffsetTable + 4 * static_cast<uint32_t>(mission));
  std::ifstream in(ScriptFilePath(), std::ios::binary);
  // The assertion leaves only this function, so after a failure the caller goes on with the
  // mission area unchanged.
  ASSERT_TRUE(in) << "no script file";
  in.seekg(offset);
  // When the file ends early, the rest of the mission area keeps its earlier bytes.
  in.read(reinterpret_cast<char*>(ScriptAt(kMissionAreaOffset)), kMissionAreaSize);
}

std::vector<uint8_t> MissionAreaBytes() {
  const uint8_t* area = ScriptAt(kMissionAreaOffset);
  return {area, area + kMissionAreaSize};
}

int OpenScriptFiles() { return static_cast<int>(OpenFiles().size()); }

std::FILE* OpenedFile(void* handle, const char* routine) {
  auto* file = static_cast<std::FILE*>(handle);
  // The handle is compared only by its value here, so even a wild one can be checked without
  // reading through it.
  if (OpenFiles().count(file) == 0) {
    ADD_FAILURE() << routine << " was given handle " << handle << ", which is not open";
    return nullptr;
  }
  return file;
}

const std::vector<std::string>& FileRoutineTexts() { return FileTexts(); }

void ClearFileRoutineTexts() {
  const FakeScope fake;
  FileTexts().clear();
}

void LayOutScriptFileFakes() {
  PlaceRoutine(kSetBaseFolder, SetBaseFolder);
  PlaceRoutine(kOpenFile, OpenFile);
  PlaceRoutine(kSeekFile, SeekFile);
  PlaceRoutine(kReadFile, ReadFile);
  PlaceRoutine(kCloseFile, CloseFile);
}

}  // namespace substitute
