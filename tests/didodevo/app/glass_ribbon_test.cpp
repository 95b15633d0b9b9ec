// The glass system's toolbar strip and icons, drawn by our code.
#include "didodevo/app/glass_ribbon.h"

#include <gtest/gtest.h>

#include <set>

#include "peldll/app/pel_toolbar.h"
#include "peldll/app/shell_bitmaps.h"
#include "tests/didodevo/app/app_parts_fixture.h"

namespace {

using namespace didodevo;
using app_parts_testing::App;

// Cuts the glass system's toolbar strip into its 32-pixel cells and checks them: drawn or blank,
// equal to the framework's cells, different from each other, and shown unchanged by a real toolbar
// button. Cells are counted from 1, so picture 106 starts at x = 105 * 32 = 3360. The tests share
// no state beyond App(), which each calls before it makes an image, icon or widget. The last test
// looks up icons by name and does not use the strip.
QImage Cell(const QImage& strip, int n) { return strip.copy((n - 1) * 32, 0, 32, 32); }

// Looks at alpha alone: a cell with colour values but no opacity is blank, and one pixel with any
// alpha makes it drawn.
bool Blank(const QImage& cell) {
  for (int y = 0; y < cell.height(); ++y)
    for (int x = 0; x < cell.width(); ++x)
      if (cell.pixelColor(x, y).alpha() != 0) return false;
  return true;
}

// The image numbers the module menus give their lines.
const int kMenuImages[] = {2,   3,   6,   10,  11,  25,  26,  27,  28,  29,  31,  37,  38,  39,  40,  44,  45,
                           46,  47,  48,  50,  51,  52,  53,  54,  55,  56,  57,  58,  59,  60,  61,  62,  64,
                           65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,  80,  81,
                           82,  83,  84,  85,  87,  88,  89,  90,  91,  92,  93,  94,  95,  96,  98,  100, 102,
                           103, 104, 105, 106, 107, 108, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121};

TEST(GlassRibbon, OneHundredAndTwentyTwoCellsOfWhichTheToolbarUsesTheFirst121) {
  App();
  const QImage strip = GLASSRIBBON();
  EXPECT_EQ(strip.size(), QSize(3904, 32));
  EXPECT_TRUE(strip.hasAlphaChannel());
  for (int n = 1; n <= kGlassRibbonImages; ++n) EXPECT_FALSE(Blank(Cell(strip, n))) << "picture " << n;
  EXPECT_TRUE(Blank(Cell(strip, 122)));
  app_parts_testing::KeepShot(strip, "glass_ribbon");
}

TEST(GlassRibbon, TheFrameworkPicturesKeepTheirNumbers) {
  App();
  const QImage strip = GLASSRIBBON();
  const QImage framework = peldll::PelRibbon();
  for (int n : {1, 2, 3, 4, 5, 6, 8, 12, 13, 16, 18, 20, 21, 25, 28, 29, 31, 32, 35}) {
    EXPECT_EQ(Cell(strip, n), Cell(framework, n)) << "picture " << n;
  }
}

TEST(GlassRibbon, EveryPictureTheMenusNameIsDrawnAndNoTwoAreAlike) {
  App();
  const QImage strip = GLASSRIBBON();
  const QImage framework = peldll::PelRibbon();
  std::set<QByteArray> seen;
  for (int n : kMenuImages) {
    // A number up to 35 with no picture of its own passes as one of the framework's; from 36 on, a
    // missing picture fails the check below.
    const bool frameworkPicture = n <= 35 && !GlassRibbonHasPicture(n);
    if (!frameworkPicture) {
      EXPECT_TRUE(GlassRibbonHasPicture(n)) << "picture " << n << " shows only its number";
    }
    const QImage cell = Cell(strip, n);
    // The byte array copies the cell's pixels, so the set keeps them after the cell is gone, and
    // two equal pictures give the same key.
    const QByteArray bits(reinterpret_cast<const char*>(cell.constBits()), cell.sizeInBytes());
    EXPECT_TRUE(seen.insert(bits).second) << "picture " << n << " repeats another";
  }
}

TEST(GlassRibbon, TheModuleButtonsOnAToolbarAtTheirRealSize) {
  App();
  peldll::PelToolbar bar;
  bar.AssignRibbon(GLASSRIBBON(), QSize(32, 32), kGlassRibbonImages);
  int id = 1;
  // Each entry uses up an id, the 0 included, so id 6 belongs to the sixth picture, 106, which is
  // compared below.
  for (int n : {100, 102, 103, 104, 105, 106, 107, 108, 0, 26, 115, 116, 87, 57, 25, 18, 12}) {
    bar.AddItem(n, id++, "Item", "Tip", false);
  }
  bar.resize(bar.sizeHint());
  bar.show();
  QCoreApplication::processEvents();
  const QImage shot = bar.grab().toImage();
  app_parts_testing::KeepShot(shot, "glass_toolbar");
  QAction* stock = bar.buttonAction(6);
  ASSERT_NE(stock, nullptr);
  // Images in different formats never compare equal, so the button's image is converted to ARGB32
  // first.
  EXPECT_EQ(stock->icon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32), Cell(GLASSRIBBON(), 106))
      << "the button shows its own cell of the strip";
}

TEST(GlassIcon, IconsByNameWithoutRegardToCase) {
  App();
  const struct {
    const char* name;
    QSize size;
  } cases[] = {{"IDI_1288ICON", {64, 64}}, {"idi_1288Icon", {64, 64}}, {"IDI_CorvanGlassIcon", {768, 768}}};
  for (const auto& c : cases) {
    const QIcon icon = GLASSICON(c.name);
    ASSERT_FALSE(icon.isNull()) << c.name;
    // value(0) gives an invalid size when the icon has none, which fails the comparison instead of
    // reading past the list.
    EXPECT_EQ(icon.availableSizes().value(0), c.size) << c.name;
  }
  EXPECT_TRUE(GLASSICON("IDI_OTHER").isNull());
  EXPECT_TRUE(GLASSICON("").isNull());
  const QImage icon = IDI_1288ICON();
  EXPECT_EQ(icon.pixelColor(0, 0).alpha(), 0) << "the corners are transparent";
  EXPECT_EQ(icon.pixelColor(32, 2).alpha(), 255);
  app_parts_testing::KeepShot(icon, "idi_1288icon");
}

}  // namespace
