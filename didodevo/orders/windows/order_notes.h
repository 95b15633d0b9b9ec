#pragma once
// CLIENTNOTES of the order window ("Order Notes"): the order's NOTES memo
// in the rich-text editor. It saves with the window: the text goes into
// NOTES as RTF when the user changed it; an empty editor over empty notes
// writes nothing. Notes another workstation saved meanwhile are told and
// nothing is saved (saving again writes these).
#include <string>

#include "peldll/windows/pel_data_window.h"
#include "platform/richtext/notes_editor.h"

namespace didodevo::orders {

class CLIENTNOTES : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  // A page of the order, quote or contract window, on its record.
  explicit CLIENTNOTES(peldll::PageOf page);
  richtext::NotesEditor* MNOTES = nullptr;
  void GetData() override;
  // The notes as this page loaded them, for the window's save to compare.
  void AdoptLoaded(pel3dll::LoadedRow& row, xbase::DataServer& server) const override;
  bool SaveData(xbase::DataServer& server) override;

 private:
  bool changed_ = false;
  std::string loaded_;  // NOTES as the page loaded (or last saved) it
};

}  // namespace didodevo::orders
