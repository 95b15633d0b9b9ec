#pragma once
// quilletFormattedString: the picture of a typed edit. It keeps the picture
// as assigned and, for a currency picture (one holding "$"), the picture
// localised once with the user's currency symbol in its place; it gives the
// blank text of an empty edit (edit positions blank, the separators of the
// locale in a number) and deletes a selection from a number so that the
// integer part stays right-aligned and the decimal separator stays put.
#include <string>
#include <string_view>

#include "quillet/number_locale.h"

namespace quil {

class quilletFormattedString {
 public:
  quilletFormattedString() = default;
  // type: "N" number, "C" text, "D" date, "L" logic.
  quilletFormattedString(std::string picture, char type, NumberLocale locale);

  // The picture as the edit shows values with: the localised one for a
  // currency picture, else the picture as assigned. Localising happens once,
  // from the picture as assigned, however often it is read.
  const std::string& Picture() const { return localised_; }
  const std::string& AssignedPicture() const { return assigned_; }
  char Type() const { return type_; }
  void SetType(char t) { type_ = t; }
  // The template part of the picture (after an "@..." function part).
  std::string Template() const;
  // The text of an empty edit.
  std::string EmptyValue() const;
  // Removes characters [start, end) of text (a single character at start
  // when start == end): in a number, the decimal separator stays, and in the
  // integer part the characters to the left close up towards it.
  std::string DeleteSelection(const std::string& text, int start, int end) const;

 private:
  std::string assigned_;
  std::string localised_;
  char type_ = 'C';
  NumberLocale locale_;
};

// True for the template characters that mark an edit position: A N X 9 ! Y L #.
bool IsEditTemplateChar(char c);

}  // namespace quil
