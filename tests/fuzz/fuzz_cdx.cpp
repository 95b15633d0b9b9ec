// Any bytes as a CDX file: the open either fails with a message or gives
// tags whose walks (both ways), seeks, key numbers and structural check end
// with a status, never a crash or an endless loop; and a change that fails
// leaves the file as it was.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/xbase/cdx_cursor.h"
#include "platform/xbase/cdx_file.h"

namespace {

constexpr size_t kStepCap = 100000;

struct Scratch {
  Scratch() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "glass-fuzz-cdx-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
    dir = tmpl;
    file = dir + "/fuzz.cdx";
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string dir, file;
};

void WriteFile(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) std::abort();
  ::close(fd);
}

std::string ReadFile(const std::string& path) {
  std::string out;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) std::abort();
  char buf[65536];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) out.append(buf, size_t(n));
  ::close(fd);
  return out;
}

// A status that failed must say why.
void Expect(const xbase::Status& s) {
  if (!s.ok() && s.message().empty()) std::abort();
}

void Exercise(xbase::CdxFile& f, size_t tag) {
  xbase::CdxCursor c(&f, tag);
  std::string firstKey;
  xbase::Status s = c.First();
  if (s.ok() && c.Valid()) firstKey = c.key();
  for (size_t n = 0; s.ok() && c.Valid(); ++n) {
    if (n == kStepCap) std::abort();  // a walk that does not end
    s = c.Next();
  }
  Expect(s);
  s = c.Last();
  for (size_t n = 0; s.ok() && c.Valid(); ++n) {
    if (n == kStepCap) std::abort();
    s = c.Prev();
  }
  Expect(s);
  for (std::string_view key : {std::string_view(firstKey), std::string_view(), std::string_view("\xFF\xFF")}) {
    Expect(c.Seek(key));
    Expect(c.SeekLast(key));
  }
  uint64_t count = 0, at = 0;
  Expect(c.KeyCount(&count));
  Expect(c.GoToKeyNo(count / 2 + 1));
  if (c.Valid()) Expect(c.KeyNo(&at));
  c.SetRange(firstKey.substr(0, 1), firstKey);
  Expect(c.First());
  Expect(c.KeyCount(&count));
  Expect(f.Check(tag));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Scratch scratch;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  WriteFile(scratch.file, input);
  xbase::CdxOptions options;
  options.lockWaitMs = 0;
  {
    options.readOnly = true;
    std::unique_ptr<xbase::CdxFile> f;
    xbase::Status s = xbase::CdxFile::Open(scratch.file, options, &f);
    Expect(s);
    if (!s.ok()) return 0;
    for (size_t t = 0; t < f->tagCount(); ++t) {
      Exercise(*f, t);
      f->SetKeyKind(t, xbase::CdxKeyKind::kNumeric);  // decoded with the other pad byte
      Exercise(*f, t);
    }
  }
  options.readOnly = false;
  std::unique_ptr<xbase::CdxFile> f;
  if (!xbase::CdxFile::Open(scratch.file, options, &f).ok()) return 0;
  for (size_t t = 0; t < f->tagCount(); ++t) {
    const std::string before = ReadFile(scratch.file);
    const std::string key(f->tag(t).keyLength, 'K');
    xbase::Status s = f->Insert(t, key, 7);
    Expect(s);
    if (!s.ok()) {
      if (ReadFile(scratch.file) != before) std::abort();  // a failed change wrote
      continue;
    }
    Expect(f->Remove(t, key, 7));
    Exercise(*f, t);
  }
  return 0;
}
