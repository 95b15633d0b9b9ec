#pragma once
// PHOTO ("DataWindow Caption"): one picture file painted stretched over the
// whole window, its proportions not kept; drawn again from disk at every
// paint. An empty name, or a file that cannot be read, paints nothing.
#include <QWidget>
#include <string>

namespace peldll {

class PHOTO : public QWidget {
  Q_OBJECT

 public:
  PHOTO(QWidget* owner, const std::string& fileName);
  const std::string& fileName() const { return file_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::string file_;
};

}  // namespace peldll
