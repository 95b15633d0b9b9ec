#pragma once
// A cold run for the report benchmarks: the pages of a folder's files
// dropped from the page cache (written out first, so that the kernel can
// drop them), as after a restart or when another program has used the
// memory; and the sum of a run's numbers, to see that two builds give the
// same totals.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "peldll/reports/report_run.h"
#include "platform/runtime/value.h"

namespace benchfolder {

inline void DropPages(const std::string& folder) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    (void)::fdatasync(fd);
    (void)::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
  }
}

// Every number of the rows added up, to the cent.
inline std::string TotalText(const peldll::ReportRows& rows) {
  double sum = 0;
  for (const peldll::ReportRow& row : rows.rows)
    for (const runtime::Value& v : row)
      if (v.isNumber()) sum += v.number();
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", sum);
  return text;
}

}  // namespace benchfolder
