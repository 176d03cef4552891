/*
 * Runs the doctor's checks on a folder that exists only as a request and a set of buffers.
 * DoctorJson builds a PageFolder from the request, hands it to RunDoctorChecks, resets the
 * settings and writes the results as JSON. The folder's entries point into the shared PageBuffers
 * without owning them, so the buffers must stay unchanged until the checks are done.
 */
#include "page_folder.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "doctor_checks.h"
#include "frame/config_reader.h"

std::vector<std::vector<uint8_t>>& PageBuffers() {
  static std::vector<std::vector<uint8_t>> buffers;
  return buffers;
}

namespace {

class PageFolder final : public DoctorFolder {
 public:
  explicit PageFolder(const Json& request) {
    if (const Json* files = request.Get("files"); files != nullptr)
      for (const Json& f : files->items) {
        const std::string* name = f.Text("name");
        if (name == nullptr) continue;
        names_.push_back(*name);
        // A file without a usable buffer still gets an entry: Kind reports it as a file, Size
        // gives nothing and ReadAt gives an error.
        entries_.push_back({*name, BufferOf(f.Get("buffer"))});
      }
    std::sort(names_.begin(), names_.end());
    data_folder_ = request.Bool("data_folder").value_or(false);
    // Members of "data" count only when the folder is said to exist. They become paths such as
    // "harlequinox/config.cfg" and stay out of the list FileNames returns.
    if (const Json* data = request.Get("data"); data != nullptr && data_folder_)
      for (size_t i = 0; i < data->names.size(); ++i)
        entries_.push_back({"harlequinox/" + data->names[i], BufferOf(&data->values[i])});
    writable_ = request.Bool("writable");
  }

  std::optional<std::string> AbsolutePath() override { return std::nullopt; }
  std::vector<std::string> FileNames() override { return names_; }
  FolderEntry Kind(std::string_view path) override {
    // The data folder has no entry of its own, so the flag answers for it.
    if (path == "harlequinox") return {data_folder_ ? EntryKind::kFolder : EntryKind::kMissing, {}};
    return {Find(path) != nullptr ? EntryKind::kFile : EntryKind::kMissing, {}};
  }
  std::optional<uint64_t> Size(std::string_view path) override {
    const Entry* e = Find(path);
    if (e == nullptr || e->bytes == nullptr) return std::nullopt;
    return e->bytes->size();
  }
  FileRead ReadAt(std::string_view path, uint64_t offset, size_t count) override {
    const Entry* e = Find(path);
    if (e == nullptr || e->bytes == nullptr) return {{}, "the page did not read it"};
    const std::vector<uint8_t>& b = *e->bytes;
    // Reading at or past the end is an empty read without an error. The test also keeps the
    // subtraction below from wrapping.
    if (offset >= b.size()) return {};
    // With 10 bytes, offset 8 and count 4, this gives 2.
    const size_t n = static_cast<size_t>(std::min<uint64_t>(count, b.size() - offset));
    return {std::string(reinterpret_cast<const char*>(b.data()) + offset, n), {}};
  }
  std::optional<bool> Writable(std::string_view) override { return writable_; }

 private:
  struct Entry {
    std::string path;
    const std::vector<uint8_t>* bytes;  // null when not read
  };
  static const std::vector<uint8_t>* BufferOf(const Json* v) {
    if (v == nullptr || v->kind != Json::Kind::kNumber) return nullptr;
    const std::vector<std::vector<uint8_t>>& buffers = PageBuffers();
    // The range is checked before the cast, which is undefined for a double that does not fit.
    // Written as a negation, the test refuses NaN too.
    if (!(v->number >= 0 && v->number < static_cast<double>(buffers.size()))) return nullptr;
    return &buffers[static_cast<size_t>(v->number)];
  }
  const Entry* Find(std::string_view path) const {
    for (const Entry& e : entries_)
      if (e.path == path) return &e;
    return nullptr;
  }

  std::vector<std::string> names_;
  std::vector<Entry> entries_;
  bool data_folder_ = false;
  std::optional<bool> writable_;
};

}  // namespace

std::string DoctorJson(const Json& request) {
  PageFolder folder(request);
  const std::vector<DoctorCheck> checks = RunDoctorChecks(folder);
  ResetSettings();
  return "{\"checks\":" +
         JsonArray(checks,
                   [](const DoctorCheck& c) {
                     // The status goes between plain quotes without JsonText, so its text must
                     // need no escaping.
                     return "{\"check\":" + JsonText(c.name) + ",\"status\":\"" +
                            CheckStatusText(c.status) + "\",\"message\":" + JsonText(c.message) +
                            "}";
                   }) +
         ",\"verdict\":" + JsonText(DoctorVerdict(checks)) + "}";
}
