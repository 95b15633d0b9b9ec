#pragma once
// RFTDUMMY: the hidden window that turns a note stored as rich text into
// its visible plain text; the quote printing asks it whether an item's
// notes hold anything to print. One text control, MNOTES; never shown.
#include <QWidget>

#include <string>

#include "platform/richtext/notes_editor.h"

namespace didodevo {

class RFTDUMMY : public QWidget {
  Q_OBJECT

 public:
  // owner: the window it lives with (its parent); the window stays hidden.
  explicit RFTDUMMY(QWidget* owner = nullptr);

  richtext::NotesEditor* MNOTES = nullptr;

  // Puts a note, rich text or plain text, into MNOTES.
  void PUTNOTES(const std::string& text);
  // The note's visible characters: rich text without its markup (empty for
  // a note of formatting only), plain text unchanged.
  std::string GETNOTES() const;

 private:
  std::string put_;
};

}  // namespace didodevo
