#pragma once
// The station-tagging dialogs: "Tagging In" and "Tagging Out". The operator
// types or scans an item reference (a scanner types digits and Enter, and
// Tag is the default button); in piece mode the quantity counts too. The
// dialog stays open for any number of tags until Cancel; after each tag the
// reference is cleared, the quantity goes back to 1 and the focus returns to
// the reference.
#include <QDialog>
#include <functional>
#include <memory>

#include "didodevo/production/station_tagging.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace didodevo::production {

class PRODUCTIONITEMTAG : public QDialog {
  Q_OBJECT
 public:
  // windowName: "Tagging In", "Tagging Out"; afterTag runs after each tag
  // (the owner's grid refreshes).
  PRODUCTIONITEMTAG(QWidget* owner, double station, const QString& windowName, std::function<void()> afterTag = {});
  ~PRODUCTIONITEMTAG() override;

  QLineEdit* MDELREF() const { return delref_; }
  QLineEdit* MQTY() const { return qty_; }
  QPushButton* tagButton() const { return tag_; }
  StationTagging& tagging() { return *tagging_; }

 public slots:
  void TAGBUTTON();
  void CANCELBUTTON();

 protected:
  virtual TagResult Tag(double delref, int quantity) = 0;

 private:
  std::unique_ptr<StationTagging> tagging_;
  std::function<void()> afterTag_;
  QLabel* headline_ = nullptr;
  QLabel* name_ = nullptr;
  QLineEdit* delref_ = nullptr;
  QLineEdit* qty_ = nullptr;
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

 protected:
  TagResult Tag(double delref, int quantity) override { return tagging().TagOut(delref, quantity); }
};

}  // namespace didodevo::production
