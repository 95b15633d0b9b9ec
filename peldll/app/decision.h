#pragma once
// The decision dialog and its functions, and the success box. All are
// modal and owned by the main window, whatever window the caller is in.
// The decision functions answer true only for the first button; every other
// way of ending the dialog (Cancel, its frame's close) answers false.
#include <string>
#include <vector>

#include "peldll/app/app_dialog.h"

class QLabel;
class QPushButton;

namespace peldll {

// The caption of the question a changed window asks as Escape closes it.
inline constexpr char kChangesNotSaved[] = "Changes Not Saved";

// Title, message and two buttons ("Continue", "Cancel" until changed).
class Decision : public AppDialog {
  Q_OBJECT

 public:
  explicit Decision(QWidget* owner);

  QLabel* explanation() const { return explanation_; }
  QPushButton* continueButton() const { return continue_; }
  QPushButton* cancelButton() const { return cancel_; }

  void SetCaption(const std::string& title);
  void SetMessage(const std::string& text);
  // Two captions: a non-empty one replaces its button's caption. Any other
  // count changes nothing.
  void SetButtonCaption(const std::vector<std::string>& captions);
  // Two tips: each replaces its button's tip, empty or not. Any other count
  // changes nothing.
  void SetButtonToolTip(const std::vector<std::string>& tips);
  // Enter chooses the first button as the dialog opens, and the button the
  // focus is moved to after that. Off by default: a delete is never one key.
  void SetEnterChoosesFirst();
  // Enter presses the button the focus is on, which starts on the second:
  // what the first does (a delete) is never one key.
  void SetEnterPressesFocused();

 public slots:
  void ContinueButton() { done(1); }
  void CancelButton() { done(0); }

 private:
  QLabel* explanation_;
  QPushButton* continue_;
  QPushButton* cancel_;
};

// The owner argument is not used: the main window owns the dialog.
bool IfDecisionFull(QWidget* owner, const std::string& title, const std::string& message,
                    const std::vector<std::string>& captions, const std::vector<std::string>& tips);
bool IfDecisionButton(const std::string& title, const std::string& message, const std::vector<std::string>& captions,
                      const std::vector<std::string>& tips);
bool IfDecision(const std::string& title, const std::string& message);
// As IfDecisionButton, with Enter choosing the first button.
bool IfDecisionEnterFirst(const std::string& title, const std::string& message,
                          const std::vector<std::string>& captions);
// Title "Delete Record(s)", buttons "Delete" and "Cancel". It opens on
// Cancel; Enter or Space presses the button the focus is on.
inline constexpr char kDeleteRecordsTitle[] = "Delete Record(s)";
bool IfDeleteRecords(const std::string& message);
// The delete question with captions of its own, as IfDeleteRecords asks it.
bool IfDeleteRecordsAs(const std::string& message, const std::vector<std::string>& captions);
// The information box "Operation Successful....." with the message.
int SuccesfulMessage(const std::string& message);

// The tip of the standard Cancel button.
inline constexpr char kCancelTip[] = "Close the window.  Data not saved will be lost.";

}  // namespace peldll
