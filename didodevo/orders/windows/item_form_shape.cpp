/*
 * Checks and starts the generator, then turns the file it leaves into a checked name and two
 * sizes. RunShapeGenerator leads: it checks the program, makes the folder, calls the runner it was
 * given, parses with ReadShapeExchange and clears the folder. The helpers report failure as
 * nullopt or a text, and RunShapeGenerator shows the warnings.
 */
#include "didodevo/orders/windows/item_form_shape.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "helpers/pel2dll/message_sink.h"
#include "platform/gui/process_wait.h"
#include "platform/runtime/number_read.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::orders {

namespace {

// The next CR LF-ended line of text from *pos; nullopt when there is none.
std::optional<std::string> Line(const std::string& text, size_t* pos) {
  // *pos moves only on success, to just past the CR LF. Text that ends without one is not a line,
  // while two in a row give an empty line.
  const size_t end = text.find("\r\n", *pos);
  if (end == std::string::npos) return std::nullopt;
  std::string line = text.substr(*pos, end - *pos);
  *pos = end + 2;
  return line;
}

std::optional<int> Size(const std::string& line) {
  const std::string t = runtime::AllTrim(line);
  if (t.empty()) return std::nullopt;
  // Tenths of a millimetre: 99994 is the most that rounds to 9999 mm.
  const runtime::NumberRead tenths = runtime::ReadNumber(t, {7, 1});
  if (!tenths.ok) return std::nullopt;
  // std::round takes halves away from zero: 12345 becomes 1234.5 and then 1235, 5 becomes 1, and 4
  // becomes 0, which is refused below.
  const double mm = std::round(tenths.value / 10);
  // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
  if (!(mm >= 1 && mm <= 9999)) return std::nullopt;
  return static_cast<int>(mm);
}

}  // namespace

std::optional<ShapeExchange> ReadShapeExchange(const std::string& full, std::string* why) {
  const auto refuse = [why](const char* reason) -> std::optional<ShapeExchange> {
    if (why) *why = reason;
    return std::nullopt;
  };
  const std::string text = full.substr(0, 80);
  size_t pos = 0;
  const std::optional<std::string> name = Line(text, &pos);
  // Each line is sought only if the one before it was found, so testing length alone covers all
  // three.
  const std::optional<std::string> width = name ? Line(text, &pos) : std::nullopt;
  const std::optional<std::string> length = width ? Line(text, &pos) : std::nullopt;
  if (!length) return refuse("Three Lines Were Not Found");
  const std::string file = runtime::AllTrim(*name);
  if (file.empty() || file.size() > 50) return refuse("The Shape File Name Is Empty Or Too Long");
  // With a signed char, bytes from 0x80 up would be negative and pass for control characters.
  for (unsigned char c : file) {
    if (c == '/' || c == '\\' || c == ':' || c < 0x20 || c == 0x7F) return refuse("The Shape File Name Is Not A Name");
  }
  // "." and ".." name the folder itself, never a shape file.
  if (file.find("..") != std::string::npos || file.find_first_not_of('.') == std::string::npos)
    return refuse("The Shape File Name Is Not A Name");
  const std::optional<int> w = Size(*width);
  const std::optional<int> l = Size(*length);
  if (!w || !l) return refuse("A Size Is Not Between 1 And 9999 mm");
  return ShapeExchange{file, *w, *l};
}

std::string ShapeGeneratorRefusal(const std::string& program) {
  const std::string path = runtime::AllTrim(program);
  if (path.empty() || path[0] != '/') return "Shape File Generator Not Specified";
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(path.c_str(), X_OK) != 0)
    return "Shape File Generator Not Found";
  return {};
}

std::optional<ShapeExchange> RunShapeGenerator(const std::string& program, const ShapeRunner& run) {
  const std::string refusal = ShapeGeneratorRefusal(program);
  if (!refusal.empty()) {
    pel2dll::WarningMessage(refusal);
    return std::nullopt;
  }
  // A folder of this run only, readable by this user alone.
  std::string folderTemplate = (std::filesystem::temp_directory_path() / "glass-shape-XXXXXX").string();
  // mkdtemp overwrites the X's in the string, so the folder path can be taken from it only after
  // this call.
  if (::mkdtemp(folderTemplate.data()) == nullptr) {
    pel2dll::WarningMessage("Shape File Generator - A Private Temporary Folder Could Not Be Made");
    return std::nullopt;
  }
  const std::filesystem::path folder(folderTemplate);
  const std::filesystem::path exchange = folder / "shape.dat";
  std::optional<ShapeExchange> result;
  // An empty runner, a false answer or a file that cannot be opened leaves result as nullopt, with
  // no warning from here.
  if (run && run(runtime::AllTrim(program), exchange.string())) {
    std::ifstream in(exchange, std::ios::binary);
    if (in) {
      std::string text(80, '\0');
      in.read(text.data(), 80);
      text.resize(static_cast<size_t>(in.gcount()));
      std::string why;
      result = ReadShapeExchange(text, &why);
      if (!result) pel2dll::WarningMessage(kShapeFileRefusedText + why);
    }
  }
  std::error_code ignored;
  // This overload reports a failed removal in the error_code instead of throwing, so the result
  // still reaches the caller.
  std::filesystem::remove_all(folder, ignored);
  return result;
}

ShapeRunner WindowShapeRunner(void* ownerWidget) {
  // The pointer must have been a QWidget* when it became void*, as this cast adjusts no address.
  // The runner keeps it bare, so the widget has to outlive the runner's use.
  auto* owner = static_cast<QWidget*>(ownerWidget);
  return [owner](const std::string& program, const std::string& exchangeFile) {
    const QString path = QString::fromStdString(program);
    const gui::WaitResult r = gui::RunAndWait(path, {QString::fromStdString(exchangeFile)},
                                              QFileInfo(path).absolutePath(), owner, "Shape Generator");
    return r.started && r.finished;
  };
}

}  // namespace didodevo::orders
