#pragma once
// The exchange with the shape generator, an outside drawing program: it is
// started by the absolute path the branch settings give (GLASS.SHAPEEXE,
// set by an administrator), with an argument list and no shell, in its own
// folder, and waited for with Cancel. It leaves a three-line exchange file
// "shape.dat" (the shape file name, ten times the width, ten times the
// length, each line ended by CR LF, within 80 bytes) in a private temporary
// folder made for the run, whose path is its one argument; the folder goes
// when the run ends, so no earlier run's file is ever read.
#include <functional>
#include <optional>
#include <string>

namespace didodevo::orders {

// What a shape exchange file said, once checked.
struct ShapeExchange {
  std::string shapeFile;
  int width = 0;
  int length = 0;
};

// Reads the first 80 bytes of an exchange file's text: the name must be
// 1 to 50 characters with no path separator, no ".." and no control
// character; each size (the number / 10, rounded) from 1 to 9999 mm.
// nullopt, with why, otherwise.
std::optional<ShapeExchange> ReadShapeExchange(const std::string& text, std::string* why = nullptr);

// The program's check before a run: empty when it may run, else the
// warning to show ("Shape File Generator Not Specified" for an empty path,
// "Shape File Generator Not Found" for no executable file there; a path that
// is not absolute is refused as not specified).
std::string ShapeGeneratorRefusal(const std::string& program);

// Runs the generator and reads its file: the runner starts program with its
// argument (the exchange file's path) and answers whether it ran to its
// end (false after Cancel or a failed start). nullopt when nothing usable
// came back; the user has been told of a bad file.
using ShapeRunner = std::function<bool(const std::string& program, const std::string& exchangeFile)>;
std::optional<ShapeExchange> RunShapeGenerator(const std::string& program, const ShapeRunner& run);

// The runner of the windows: gui::RunAndWait in the program's folder.
ShapeRunner WindowShapeRunner(void* ownerWidget);

// Told of an exchange file whose contents were refused.
inline constexpr const char* kShapeFileRefusedText = "The Shape Generator's File Was Not Usable - ";

}  // namespace didodevo::orders
