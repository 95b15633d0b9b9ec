#pragma once
// Rich text laid out on pages of the report kit's document, so that a
// letter goes to the printer, the preview and PDF through the kit's own
// outputs with its fonts, sizes, bold, italic, underline, colours,
// alignment and tab stops. Lines never split; a paragraph goes on across
// pages; each word is placed where Qt's text layout puts it.
// REQUIRES: a QGuiApplication exists.
#include <string>
#include <vector>

#include "platform/report/document.h"
#include "platform/richtext/rich_text.h"

namespace richtext {

struct PageFrame {
  double width = 210, height = 297;  // millimetres, as printed
  double left = 20, top = 20, right = 20, bottom = 20;
  std::string defaultFont = "DejaVu Serif";  // for runs that name no font
};

// The pages of text (at least one), numbered 1..n with their count.
std::vector<report::Page> LayoutPages(const RichText& text, const PageFrame& frame);

}  // namespace richtext
