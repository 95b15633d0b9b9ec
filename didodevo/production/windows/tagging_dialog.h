#pragma once
// The station-tagging dialogs: "Tagging In" and "Tagging Out". The operator
// types or scans an item reference (a scanner types digits and Enter, and
// Tag is the default button); in piece mode the quantity counts too. The
// dialog stays open for any number of tags until Cancel; after each tag the
// reference is cleared, the quantity goes back to 1 and the focus returns to
// the reference. With "View Attached Drawings" ticked, Tag shows the item's
// attached drawing instead of booking it.
#include <QDialog>
#include <string>
#include <functional>
#include <memory>

#include "didodevo/production/station_tagging.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace didodevo::production {

// Opening a stored attached file: only an existing document that lies in
// the attached-files folder (compared as canonical paths), never a program
// or script, handed to the desktop without a shell.
enum class AttachedOpen { kOpened, kMissing, kRefused, kFailed };
// refusal: the text to tell for kMissing ("<file> : File Does Not Exist")
// and kRefused.
AttachedOpen OpenAttachedFile(const std::string& stored, std::string* refusal = nullptr);

class PRODUCTIONITEMTAG : public QDialog {
  Q_OBJECT
 public:
  // windowName: "Tagging In", "Tagging Out"; afterTag runs after each tag
  // (the owner's grid refreshes).
  PRODUCTIONITEMTAG(QWidget* owner, double station, const QString& windowName, std::function<void()> afterTag = {});
  ~PRODUCTIONITEMTAG() override;

  QLineEdit* MDELREF() const { return delref_; }
  QLineEdit* MQTY() const { return qty_; }
  QLineEdit* MLOCREF() const { return locref_; }
  QCheckBox* VIEWBOX() const { return viewBox_; }
  QLabel* MLABEL() const { return label_; }
  // What the last tag booked (TagBookedText); empty before the first.
  QLabel* MBOOKED() const { return booked_; }
  QPushButton* tagButton() const { return tag_; }
  StationTagging& tagging() { return *tagging_; }

 public slots:
  // Books the reference (or, with View Attached Drawings ticked, views the
  // item's drawing), then clears the reference, sets the quantity to 1 and
  // focuses the reference. The sample and view dialogs tag otherwise.
  virtual void TAGBUTTON();
  // Shows the first drawing attached to the item in MDELREF: an unknown
  // item is told, an item without one shows nothing.
  virtual void VIEWBUTTON();
  void CANCELBUTTON();

 protected:
  virtual TagResult Tag(double delref, int quantity) = 0;
  // A dialog bound to no station: the headlines as given, no tagging.
  PRODUCTIONITEMTAG(QWidget* owner, const QString& headline, const QString& windowName);
  // The owner's refresh after each tag.
  void AfterTag() const {
    if (afterTag_) afterTag_();
  }
  // The quantity note and the location line (label and edit).
  void HideLocation();
  void HideQuantityNote();
  // The quantity line whole: label, edit and note.
  void HideQuantity();
  // The words of the booked line: "Tagged In", "Tagged Out".
  void SetBookedVerb(const std::string& verb) { bookedVerb_ = verb; }

 private:
  void ViewBoxClicked();
  void Build(const QString& headline, const QString& windowName);

  std::unique_ptr<StationTagging> tagging_;
  std::function<void()> afterTag_;
  QLabel* headline_ = nullptr;
  QLabel* name_ = nullptr;
  QLineEdit* delref_ = nullptr;
  QLineEdit* qty_ = nullptr;
  QLineEdit* locref_ = nullptr;
  QLabel* locLabel_ = nullptr;
  QLabel* note_ = nullptr;
  QLabel* qtyLabel_ = nullptr;
  QLabel* label_ = nullptr;
  QLabel* booked_ = nullptr;
  std::string bookedVerb_ = "Tagged";
  QCheckBox* viewBox_ = nullptr;
  QPushButton* tag_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

class PRODUCTIONITEMTAGIN : public PRODUCTIONITEMTAG {
  Q_OBJECT
 public:
  PRODUCTIONITEMTAGIN(QWidget* owner, double station, std::function<void()> afterTag = {});

 protected:
  TagResult Tag(double delref, int quantity) override { return tagging().TagIn(delref, quantity); }
};

class PRODUCTIONITEMTAGOUT : public PRODUCTIONITEMTAG {
  Q_OBJECT
 public:
  PRODUCTIONITEMTAGOUT(QWidget* owner, double station, std::function<void()> afterTag = {});

  // "Print Delivery Docket(s)": the delivery docket of the order of the item
  // in the reference, else of the item last tagged out here; nothing when
  // neither is on file.
  Q_INVOKABLE void PRINTDELIVERYDOCKETS();
  // The order's delivery docket (the despatch ticket twice, no invoice)
  // through the docket press (didodevo::kPrintDespatchDockets), unless the
  // order's delivery area suppresses it. True when it printed.
  bool PrintDeliveryDockets(double order);
  // The order of the item last tagged out here; 0 when none.
  double lastOrder() const { return lastOrder_; }

 protected:
  // A piece booked out at a toughening station with a tag-out label layout
  // prints its label; each assembly whose available count the tag changed
  // prints an assembly label at a station set to print them.
  TagResult Tag(double delref, int quantity) override;

 private:
  double lastOrder_ = 0;
};

}  // namespace didodevo::production
