#pragma once
// The ready-made light-grey icon buttons: a hover button whose face turns
// light grey while hovered or pressed, and its variants with their hover
// caption colours. The system's resources carry no images for them, so
// they show their captions.
#include "peldll/windows/hover_button.h"

namespace peldll {

class HBLighGray : public HoverButton {
  Q_OBJECT
 public:
  explicit HBLighGray(QWidget* owner, const QString& caption = {});
};

// Variants by their hover caption colour (none: the creator sets one).
class hPBTool : public HBLighGray {
  Q_OBJECT
 public:
  using HBLighGray::HBLighGray;
};
class hPBOk : public HBLighGray {
  Q_OBJECT
 public:
  explicit hPBOk(QWidget* owner, const QString& caption = {});
};
class hPBCancel : public HBLighGray {
  Q_OBJECT
 public:
  explicit hPBCancel(QWidget* owner, const QString& caption = {});
};
class hPBAdd : public HBLighGray {
  Q_OBJECT
 public:
  explicit hPBAdd(QWidget* owner, const QString& caption = {});
};
class hPBDelete : public HBLighGray {
  Q_OBJECT
 public:
  explicit hPBDelete(QWidget* owner, const QString& caption = {});
};
class hPBPrint : public HBLighGray {
  Q_OBJECT
 public:
  explicit hPBPrint(QWidget* owner, const QString& caption = {});
};
class hPBFind : public HBLighGray {
  Q_OBJECT
 public:
  using HBLighGray::HBLighGray;
};
class hPBFont : public HBLighGray {
  Q_OBJECT
 public:
  using HBLighGray::HBLighGray;
};
class hbSleFolder : public HBLighGray {
  Q_OBJECT
 public:
  using HBLighGray::HBLighGray;
};

}  // namespace peldll
