// The layout designer, driven like a user: open a layout, drag an element,
// resize one, edit properties, add and remove elements and bands, preview,
// save; the saved layout prints with the changes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include "platform/report/designer/design_canvas.h"
#include "platform/report/designer/designer_window.h"
#include "platform/report/designer/property_panel.h"
#include "platform/report/layout_json.h"
#include "platform/report/report.h"
#include "platform/runtime/strfuncs.h"
#include "tests/platform/report/report_fixture.h"

using namespace report;
using namespace report_test;

namespace {

void DragMouse(QWidget* w, QPoint from, QPoint to) {
  QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, from);
  QMouseEvent move(QEvent::MouseMove, QPointF(to), w->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(w, &move);
  QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, to);
}

class Designer : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    folder_ = dir_.path().toStdString();
    WriteTable(folder_ + "/repsoh.dbf", StockRows(3, {"Annealed"}));
    layout_ = folder_ + "/repsoh.rpt";
    ASSERT_TRUE(
        QFile::copy(QString::fromStdString(ExampleLayout("grouped_list.rpt")), QString::fromStdString(layout_)));
    QFile::setPermissions(QString::fromStdString(layout_), QFile::ReadOwner | QFile::WriteOwner);
    designer_ = std::make_unique<DesignerWindow>();
    const Status s = designer_->open(layout_, folder_);
    ASSERT_TRUE(s.ok()) << s.message();
    designer_->show();
    canvas_ = designer_->canvas();
  }

  // Index of the band named name on the canvas, and of the element named
  // element in it.
  int band(const std::string& name) {
    const auto& bands = canvas_->bands();
    for (size_t i = 0; i < bands.size(); ++i) {
      if (bands[i].name == name) return static_cast<int>(i);
    }
    ADD_FAILURE() << "no band " << name;
    return 0;
  }
  int element(int b, const std::string& name) {
    const auto& elements = canvas_->bands()[static_cast<size_t>(b)].band->elements;
    for (size_t i = 0; i < elements.size(); ++i) {
      if (elements[i].name == name) return static_cast<int>(i);
    }
    ADD_FAILURE() << "no element " << name;
    return 0;
  }

  // The printed text items of the saved layout whose text is text.
  std::vector<Rect> printedAt(const std::string& text) {
    Report r;
    EXPECT_TRUE(r.open(layout_, folder_).ok());
    const Status s = r.connect();
    EXPECT_TRUE(s.ok()) << s.message();
    Document doc;
    EXPECT_TRUE(r.render(&doc).ok());
    std::vector<Rect> out;
    for (const Item& item : doc.pages.front().items) {
      if (const auto* t = std::get_if<TextItem>(&item); t && runtime::AllTrim(t->text) == text) out.push_back(t->box);
    }
    return out;
  }

  QTemporaryDir dir_;
  std::string folder_, layout_;
  std::unique_ptr<DesignerWindow> designer_;
  DesignCanvas* canvas_ = nullptr;
};

TEST_F(Designer, AnElementDraggedAndSavedPrintsAtItsNewPlace) {
  // Annealed item 1 is priced 12.50; item 2 costs 13.50 and is worth 27.00.
  const std::vector<Rect> before = printedAt("13.50");
  ASSERT_EQ(before.size(), 1u);
  const int detail = band("detail of STOCK");
  const int price = element(detail, "price");
  ASSERT_EQ(canvas_->zoom(), 3.0);
  const QRect at = canvas_->elementRect(detail, price);
  // 30 pixels right and 6 down at 3 pixels a millimetre: 10 mm and 2 mm.
  DragMouse(canvas_, at.center(), at.center() + QPoint(30, 6));
  EXPECT_EQ(canvas_->selectedBand(), detail);
  EXPECT_EQ(canvas_->selectedElement(), price);
  const Element& moved = canvas_->bands()[static_cast<size_t>(detail)].band->elements[static_cast<size_t>(price)];
  EXPECT_DOUBLE_EQ(moved.x, 144);
  EXPECT_DOUBLE_EQ(moved.y, 2);
  EXPECT_TRUE(designer_->isModified());
  // The property panel follows the canvas.
  EXPECT_DOUBLE_EQ(designer_->panel()->xEdit()->value(), 144);

  const Status saved = designer_->save();
  ASSERT_TRUE(saved.ok()) << saved.message();
  EXPECT_FALSE(designer_->isModified());
  Layout back;
  ASSERT_TRUE(ReadLayoutFile(layout_, &back).ok());
  EXPECT_DOUBLE_EQ(back.body.detail.elements[static_cast<size_t>(price)].x, 144);

  const std::vector<Rect> after = printedAt("13.50");
  ASSERT_EQ(after.size(), 1u);
  EXPECT_NEAR(after[0].x - before[0].x, 10, 1e-9);
  EXPECT_NEAR(after[0].y - before[0].y, 2, 1e-9);
}

TEST_F(Designer, TheCornerHandleResizesAndTheBandEdgeSetsTheHeight) {
  const int detail = band("detail of STOCK");
  const int product = element(detail, "product");
  canvas_->select(detail, product);
  const QPoint handle = canvas_->handleRect().center();
  DragMouse(canvas_, handle, handle + QPoint(-15, 3));
  const Element& e = *canvas_->currentElement();
  EXPECT_DOUBLE_EQ(e.w, 85);
  EXPECT_DOUBLE_EQ(e.h, 6);
  // The band's lower edge, dragged 9 pixels down: 3 mm taller.
  const QRect area = canvas_->bandRect(detail);
  DragMouse(canvas_, QPoint(area.center().x(), area.bottom()), QPoint(area.center().x(), area.bottom() + 9));
  EXPECT_DOUBLE_EQ(designer_->layout().body.detail.height, 8);
}

TEST_F(Designer, PropertiesEditedInThePanelPrint) {
  const int detail = band("detail of STOCK");
  canvas_->select(detail, element(detail, "price"));
  PropertyPanel* panel = designer_->panel();
  panel->pictureEdit()->setText("@Z 999.9");
  emit panel->pictureEdit()->editingFinished();
  ASSERT_TRUE(designer_->save().ok());
  EXPECT_EQ(printedAt("13.5").size(), 1u);  // the new picture
  EXPECT_TRUE(printedAt("13.50").empty());

  // A field typed wrong shows in the preview as the kit's message.
  canvas_->select(detail, element(detail, "qty"));
  panel->contentEdit()->setText("QTYX");
  emit panel->contentEdit()->editingFinished();
  Document doc;
  const Status s = designer_->renderPreview(&doc);
  ASSERT_FALSE(s.ok());
  EXPECT_NE(s.message().find("element \"qty\": field \"QTYX\""), std::string::npos) << s.message();
}

TEST_F(Designer, ElementsAndBandsAreAddedAndRemoved) {
  const int header = band("page header");
  canvas_->select(header, -1);
  const size_t before = designer_->layout().pageHeader->elements.size();
  designer_->addElement(ElementKind::kText);
  ASSERT_EQ(designer_->layout().pageHeader->elements.size(), before + 1);
  EXPECT_EQ(canvas_->selectedElement(), static_cast<int>(before));
  designer_->panel()->contentEdit()->setText("Printed by the designer");
  emit designer_->panel()->contentEdit()->editingFinished();
  EXPECT_TRUE(designer_->removeSelected());  // the element
  EXPECT_EQ(designer_->layout().pageHeader->elements.size(), before);

  // The page footer goes, and comes back empty.
  canvas_->select(band("page footer"), -1);
  EXPECT_TRUE(designer_->removeSelected());
  EXPECT_FALSE(designer_->layout().pageFooter.has_value());
  const std::vector<std::string> addable = designer_->addableBands();
  EXPECT_NE(std::find(addable.begin(), addable.end(), "page footer"), addable.end());
  EXPECT_TRUE(designer_->addBand("page footer"));
  ASSERT_TRUE(designer_->layout().pageFooter.has_value());
  EXPECT_TRUE(designer_->layout().pageFooter->elements.empty());

  // A detail band cannot be removed.
  canvas_->select(band("detail of STOCK"), -1);
  EXPECT_FALSE(designer_->removeSelected());

  // A second group, and the layout still prints.
  EXPECT_TRUE(designer_->addGroup("product", "LEFT(PRODUCT, 3)"));
  EXPECT_FALSE(designer_->addGroup("dept", "DEPT"));  // the name is taken
  canvas_->select(band("header of group product"), -1);
  designer_->addElement(ElementKind::kExpression);
  designer_->panel()->contentEdit()->setText("\"Group \" + LEFT(PRODUCT, 3)");
  emit designer_->panel()->contentEdit()->editingFinished();
  Document doc;
  const Status s = designer_->renderPreview(&doc);
  ASSERT_TRUE(s.ok()) << s.message();
  ASSERT_TRUE(designer_->save().ok());
  Layout back;
  ASSERT_TRUE(ReadLayoutFile(layout_, &back).ok());
  ASSERT_EQ(back.body.groups.size(), 2u);
  EXPECT_EQ(back.body.groups[1].header->elements.front().expression, "\"Group \" + LEFT(PRODUCT, 3)");
}

TEST_F(Designer, ShowDesignerRefusesALayoutThatDoesNotRead) {
  const std::string broken = folder_ + "/broken.rpt";
  QFile f(QString::fromStdString(broken));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("{ not a layout");
  f.close();
  const Status s = ShowDesigner(nullptr, broken, folder_);
  ASSERT_FALSE(s.ok());
  EXPECT_NE(s.message().find("Layout \"broken.rpt\" does not parse"), std::string::npos);
}

}  // namespace
