#pragma once
// The text of a PDF the program printed, as pdftotext -layout reads it
// (columns kept); empty when the tool fails. The text is left beside the
// PDF, as pdf + ".txt", for a look after a failing run.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace shelltest {

inline std::string PdfText(const std::string& pdf) {
  const std::string txt = pdf + ".txt";
  if (std::system(("pdftotext -layout '" + pdf + "' '" + txt + "' 2>/dev/null").c_str()) != 0) return "";
  std::ifstream in(txt);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace shelltest
