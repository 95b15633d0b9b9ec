#pragma once
// StringLocate: the small modal "Find" dialog in which a list window asks
// for the text to look up. It only collects the text; the caller searches
// with TString() after Result() is true. The text is returned as typed.
#include <QLabel>
#include <QPushButton>
#include <string>

#include "peldll/windows/pel_dialog.h"
#include "platform/runtime/value.h"
#include "quillet/quillet_edit.h"

namespace peldll {

class StringLocate : public PelDataDialog {
  Q_OBJECT

 public:
  // texts: caption, prompt, picture of the edit (when not blank), initial
  // text (when not blank); missing elements count as blank.
  StringLocate(QObject* owner, const runtime::Array& texts, xbase::DataServer* server = nullptr);

  QLabel* GetLabel = nullptr;
  quil::quillet* GetField = nullptr;
  QPushButton* findButton = nullptr;
  QPushButton* cancelButton = nullptr;

  // "Find" (and Enter): the result is true and the text taken, then closes.
  void ContinueButton();
  // "Cancel" (and the close box): the result stays false.
  void CancelButton();

  bool Result() const { return result_; }
  const std::string& TString() const { return text_; }
  void TString(std::string text) { text_ = std::move(text); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool result_ = false;
  std::string text_;
};

}  // namespace peldll
