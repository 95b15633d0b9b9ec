#pragma once
// CLIENTNOTES of the order window ("Order Notes"): the order's NOTES memo
// in the rich-text editor. It saves with the window: the text goes into
// NOTES as RTF when the user changed it; an empty editor over empty notes
// writes nothing.
#include "peldll/windows/pel_data_window.h"
#include "platform/richtext/notes_editor.h"

namespace orders {

class CLIENTNOTES : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  CLIENTNOTES(QObject* owner, xbase::DataServer* server);
  richtext::NotesEditor* MNOTES = nullptr;
  void GetData() override;
  bool SaveData(xbase::DataServer& server) override;

 private:
  bool changed_ = false;
};

}  // namespace orders
