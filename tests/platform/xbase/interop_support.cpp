#include "tests/platform/xbase/interop_support.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "platform/runtime/date.h"
#include "tests/support/test_paths.h"

namespace xbase::interop {

namespace {

// Reads both pipes to their end without letting either fill up.
void Drain(int outFd, int errFd, RunResult* r) {
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* sinks[2] = {&r->out, &r->err};
  int open = 2;
  char buf[65536];
  while (open > 0) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

std::string NumberText(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// Characters of a UTF-8 text (every character of the samples is one byte in Windows-1252).
size_t Chars(std::string_view utf8) {
  size_t n = 0;
  for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

std::string PadTo(std::string text, int width) {
  const size_t have = Chars(text);
  if (have < static_cast<size_t>(width)) text.append(static_cast<size_t>(width) - have, ' ');
  return text;
}

}  // namespace

RunResult Run(const std::vector<std::string>& argv) {
  RunResult r;
  int out[2], err[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return r;
  if (::pipe2(err, O_CLOEXEC) != 0) {
    ::close(out[0]);
    ::close(out[1]);
    return r;
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  if (pid < 0) {
    ::close(out[0]);
    ::close(err[0]);
    return r;
  }
  Drain(out[0], err[0], &r);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string PythonDbfMissing() {
  if (::access("/usr/bin/python3", X_OK) != 0) return "/usr/bin/python3 is not installed";
  const RunResult r = Run({"/usr/bin/python3", "-c", "import dbf"});
  return r.exitCode == 0 ? std::string() : "python3-dbf is not installed: " + r.err;
}

std::string PerlXbaseMissing() {
  if (::access("/usr/bin/perl", X_OK) != 0) return "/usr/bin/perl is not installed";
  const RunResult r = Run({"/usr/bin/perl", "-MXBase::Index", "-e", "1"});
  return r.exitCode == 0 ? std::string() : "libdbd-xbase-perl is not installed: " + r.err;
}

std::string Script(std::string_view name) {
  return std::string(GLASS_SOURCE_DIR) + "/tests/platform/xbase/" + std::string(name);
}

std::string Escape(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (const char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 32 && b < 127 && c != '\\') {
      out += c;
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", b);
      out += hex;
    }
  }
  return out;
}

std::string Dump(Table& t) {
  std::string text = "fields";
  for (const FieldSpec& f : t.fields()) {
    text += '\t' + f.name + ':' + f.type;
    if (f.type == 'C' || f.type == 'N') text += ':' + std::to_string(f.length) + ':' + std::to_string(f.decimals);
  }
  text += '\n';
  const bool hidden = DeletedHidden();
  SetDeletedHidden(false);
  const uint32_t count = t.recCount();
  for (uint32_t r = 1; r <= count; ++r) {
    if (!t.goTo(r)) {
      text += std::to_string(r) + "\tunreadable: " + t.status().message() + '\n';
      continue;
    }
    text += std::to_string(r) + '\t' + (t.deleted() ? '*' : '-');
    for (int pos = 1; pos <= t.fieldCount(); ++pos) {
      const FieldSpec& f = t.field(pos);
      const runtime::Value v = t.fieldGet(pos);
      text += '\t';
      switch (f.type) {
        case 'N':
          if (t.fieldBytes(pos).find_first_not_of(' ') != std::string::npos) text += NumberText(v.number(), f.decimals);
          break;
        case 'D':
          if (!v.date().isBlank()) text += runtime::DTOS(v.date());
          break;
        case 'L':
          text += v.logic() ? 'T' : 'F';
          break;
        default:
          text += Escape(v.text());
          break;
      }
    }
    text += '\n';
  }
  SetDeletedHidden(hidden);
  return text;
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::vector<SampleRow> SampleRows(int count, unsigned seed) {
  static const char* const kNames[] = {"ANDERSEN",    "brandt",     "Brandt", "BRANDT", "ÉCOLE VITRE", "ØSTERGAARD",
                                       "glas müller", "   leading", "Zeta",   "ÅBERG",  "o'neill",     "A"};
  static const char* const kCities[] = {"Zürich", "Malmö", "Genève", "Köln", "Århus", "", "São Paulo", "Łódź?"};
  static const char* const kWords[] = {"glass", "float", "pane", "temperé", "öl", "façade", "€ 12,50", "\"quoted\""};
  std::mt19937 rng(seed);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  std::vector<SampleRow> rows;
  for (int i = 0; i < count; ++i) {
    SampleRow r;
    switch (i % 9) {
      case 0:
        r.name = "";
        break;
      case 1:
        r.name = "FULL WIDTH NAME " + std::to_string(1000 + pick(9000));
        break;  // all 20 characters
      default:
        r.name = std::string(kNames[pick(12)]) + (pick(3) ? " " + std::to_string(pick(50)) : "");
        break;
    }
    r.city = kCities[pick(8)];
    if (r.city == "Łódź?") r.city = "Lodz";  // Ł is not in Windows-1252
    r.code = pick(1100000) - 100000 + 1;     // -99999 .. 999999
    r.bal = static_cast<double>(static_cast<long long>(rng() % 109999999999ULL) - 9999999999LL) / 100.0;
    if (i % 10 != 3) r.dat = runtime::Date::FromYmd(1980 + pick(50), 1 + pick(12), 1 + pick(28));
    r.flag = pick(2) == 1;
    switch (i % 7) {
      case 0:
        break;
      case 1:
        r.notes = "row " + std::to_string(i + 1);
        break;
      case 2:
        r.notes = std::string(56, 'a' + static_cast<char>(i % 26));
        break;  // fills one 64-byte block
      case 3:
        r.notes = std::string(57, 'b');
        break;  // one byte into the next
      case 6:
        r.notes = "é";
        break;
      default: {
        const int lines = 1 + pick(40);
        for (int l = 0; l < lines; ++l) {
          if (l) r.notes += "\r\n";
          const int words = pick(12);
          for (int w = 0; w < words; ++w) r.notes += std::string(w ? " " : "") + kWords[pick(8)];
        }
        if (i % 7 == 5) r.notes += "\r\n";
      }
    }
    r.deleted = i % 17 == 5;
    rows.push_back(std::move(r));
  }
  return rows;
}

TableSpec SampleSpec(bool memo, bool tags) {
  TableSpec s;
  s.fields = {{"NAME", 'C', 20, 0}, {"CITY", 'C', 15, 0}, {"CODE", 'N', 6, 0},
              {"BAL", 'N', 12, 2},  {"DAT", 'D', 8, 0},   {"FLAG", 'L', 1, 0}};
  if (memo) s.fields.push_back({"NOTES", 'M', 10, 0});
  if (tags) {
    IndexSpec cdx;
    cdx.tags = {{"NAME", "UPPER(NAME)", "", false, false},
                {"CODEDAT", "STR(CODE,6)+DTOS(DAT)", "", false, false},
                {"BALDESC", "BAL", "", true, false},
                {"FLAGDAT", "DAT", "FLAG", false, false}};
    s.indexes.push_back(cdx);
  }
  return s;
}

std::string PutRow(Table& t, const SampleRow& row) {
  const std::pair<const char*, runtime::Value> values[] = {{"NAME", row.name},  {"CITY", row.city}, {"CODE", row.code},
                                                           {"BAL", row.bal},    {"DAT", row.dat},   {"FLAG", row.flag},
                                                           {"NOTES", row.notes}};
  for (const auto& [name, value] : values) {
    if (t.fieldPos(name) == 0) continue;
    if (!t.fieldPut(name, value)) return std::string("put ") + name + ": " + t.status().message();
  }
  return {};
}

std::string AppendRows(Table& t, const std::vector<SampleRow>& rows) {
  for (const SampleRow& row : rows) {
    if (!t.append()) return "append: " + t.status().message();
    std::string failed = PutRow(t, row);
    if (!failed.empty()) return failed;
    if (row.deleted && !t.deleteRecord()) return "delete: " + t.status().message();
    const Status s = t.commit();
    if (!s.ok()) return "commit: " + s.message();
  }
  if (!t.unlock()) return "unlock: " + t.status().message();
  return {};
}

std::string ExpectedDump(const TableSpec& spec, const std::vector<SampleRow>& rows) {
  std::string text = "fields";
  for (const FieldSpec& f : spec.fields) {
    text += '\t' + f.name + ':' + f.type;
    if (f.type == 'C' || f.type == 'N') text += ':' + std::to_string(f.length) + ':' + std::to_string(f.decimals);
  }
  text += '\n';
  for (size_t i = 0; i < rows.size(); ++i) {
    const SampleRow& r = rows[i];
    text += std::to_string(i + 1) + '\t' + (r.deleted ? '*' : '-');
    for (const FieldSpec& f : spec.fields) {
      text += '\t';
      if (f.name == "NAME") text += Escape(PadTo(r.name, f.length));
      if (f.name == "CITY") text += Escape(PadTo(r.city, f.length));
      if (f.name == "CODE") text += NumberText(r.code, 0);
      if (f.name == "BAL") text += NumberText(r.bal, 2);
      if (f.name == "DAT" && !r.dat.isBlank()) text += runtime::DTOS(r.dat);
      if (f.name == "FLAG") text += r.flag ? 'T' : 'F';
      if (f.name == "NOTES") text += Escape(r.notes);
    }
    text += '\n';
  }
  return text;
}

}  // namespace xbase::interop
