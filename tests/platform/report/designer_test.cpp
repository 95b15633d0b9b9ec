// The layout designer, driven like a user: open a layout, drag an element,
// resize one, edit properties, add and remove elements and bands, preview,
// save; the saved layout prints with the changes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "platform/report/designer/design_canvas.h"
#include "platform/report/designer/designer_window.h"
#include "platform/report/designer/property_panel.h"
#include "platform/report/layout_json.h"
#include "platform/report/report.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/file_lock.h"
#include "tests/platform/report/report_fixture.h"
#include "tests/support/lock_elsewhere.h"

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

// Another workstation's designer, in a process of its own: it reads the
// layout, gives it its own title and saves it as a designer saves. With a
// gate, it says when it has read the layout and waits for a byte on the
// gate before it saves.
class OtherDesigner {
 public:
  OtherDesigner(const std::string& path, const std::string& title, const int* gate = nullptr) {
    int answer[2], ready[2];
    EXPECT_EQ(::pipe(answer), 0);
    EXPECT_EQ(::pipe(ready), 0);
    std::fflush(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      Layout l;
      LayoutStamp stamp;
      Status s = ReadLayoutFile(path, &l, &stamp);
      (void)::write(ready[1], "r", 1);
      if (s.ok()) {
        char c;
        if (gate != nullptr) (void)::read(gate[0], &c, 1);
        l.title = title;
        s = SaveLayoutOver(l, path, &stamp);
      }
      const std::string text = s.ok() ? std::string() : s.message();
      (void)::write(answer[1], text.data(), text.size());
      ::_exit(0);
    }
    ::close(answer[1]);
    ::close(ready[1]);
    answer_ = answer[0];
    char c;
    EXPECT_EQ(::read(ready[0], &c, 1), 1) << "the layout read";
    ::close(ready[0]);
  }
  // Its save's message ("" when saved), once it has ended.
  std::string Answer() {
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = ::read(answer_, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    ::close(answer_);
    int status = 0;
    (void)::waitpid(pid_, &status, 0);
    return text;
  }

 private:
  pid_t pid_ = -1;
  int answer_ = -1;
};

// Two workstations editing one layout: a save over a layout another
// workstation saved or removed since this designer read it, or is saving
// now, is refused naming the layout; the other's file stands and the
// designer keeps its edits, so nothing is lost without a word.
TEST_F(Designer, ASaveOverAnotherWorkstationsSaveIsRefusedAndTheEditsKept) {
  const std::string original = [&] {
    QFile f(QString::fromStdString(layout_));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll().toStdString();
  }();
  const auto fileText = [&]() -> std::string {
    QFile f(QString::fromStdString(layout_));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("(no file)");
  };
  const struct {
    const char* other;
    std::function<void()> act;  // what the other workstation does after this designer read the layout
    const char* refused;        // the refusal's words after the layout's name
    bool fileIsTheOthers;
  } cases[] = {
      {"saved it", [&] { EXPECT_EQ(OtherDesigner(layout_, "Their Title").Answer(), ""); },
       " was changed on another workstation since it was opened here", true},
      {"removed it", [&] { ASSERT_TRUE(QFile::remove(QString::fromStdString(layout_))); },
       " was removed on another workstation since it was opened here", true},
      {"is saving it", nullptr, " is being saved on another workstation", false},
      {"did nothing", [] {}, nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("the other workstation ") + c.other);
    {
      QFile::remove(QString::fromStdString(layout_));
      QFile f(QString::fromStdString(layout_));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(original.data(), static_cast<qint64>(original.size()));
    }
    DesignerWindow mine;
    ASSERT_TRUE(mine.open(layout_, folder_).ok());
    mine.layout().title = "My Title";
    mine.addElement(ElementKind::kText);
    const size_t elements = mine.layout().body.detail.elements.size();
    ASSERT_TRUE(mine.isModified());
    // Another workstation in the middle of a save holds the layout file's
    // lock (an open of its own, as a second process's).
    std::unique_ptr<glass_testing::LockElsewhere> saving;
    if (c.act) {
      c.act();
    } else {
      saving = std::make_unique<glass_testing::LockElsewhere>(layout_, 0, 0);
      ASSERT_TRUE(saving->held());
    }
    const std::string theirs = fileText();
    const Status s = mine.save();
    if (c.refused == nullptr) {
      ASSERT_TRUE(s.ok()) << s.message();
      EXPECT_FALSE(mine.isModified());
      Layout back;
      ASSERT_TRUE(ReadLayoutFile(layout_, &back).ok());
      EXPECT_EQ(back.title, "My Title");
      mine.layout().title = "My Second Title";
      ASSERT_TRUE(mine.save().ok()) << "its own save is what it read now";
      continue;
    }
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.message().rfind(std::string("Layout \"repsoh.rpt\"") + c.refused, 0), 0u) << s.message();
    EXPECT_EQ(mine.statusBar()->currentMessage().toStdString(), s.message());
    EXPECT_EQ(fileText(), theirs) << "the file is left as the other workstation left it";
    if (c.fileIsTheOthers) {
      EXPECT_NE(theirs, original);
    } else {
      EXPECT_EQ(theirs, original);
    }
    EXPECT_TRUE(mine.isModified());
    EXPECT_EQ(mine.layout().title, "My Title");
    EXPECT_EQ(mine.layout().body.detail.elements.size(), elements) << "the edits stay in the designer";
    saving.reset();
    if (!c.fileIsTheOthers) {
      EXPECT_TRUE(mine.save().ok()) << "the other's save ended, nothing changed: saved";
    } else {
      EXPECT_FALSE(mine.save().ok()) << "refused again";
    }
  }
}

// Two workstations that read the layout at once save at once: one save
// goes in, the other is refused, every round.
TEST_F(Designer, OfTwoSavesFromOneReadingOneIsRefused) {
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    // Both have read the layout when they are made; the gate lets both save at once.
    const std::string titles[2] = {"Round " + std::to_string(round) + " One",
                                   "Round " + std::to_string(round) + " Two"};
    OtherDesigner one(layout_, titles[0], gate), two(layout_, titles[1], gate);
    ASSERT_EQ(::write(gate[1], "xx", 2), 2);
    const std::string answers[2] = {one.Answer(), two.Answer()};
    ::close(gate[0]);
    ::close(gate[1]);
    const int saved = (answers[0].empty() ? 1 : 0) + (answers[1].empty() ? 1 : 0);
    EXPECT_EQ(saved, 1) << answers[0] << " / " << answers[1];
    const std::string& refused = answers[0].empty() ? answers[1] : answers[0];
    EXPECT_NE(refused.find("was changed on another workstation"), std::string::npos) << refused;
    Layout back;
    ASSERT_TRUE(ReadLayoutFile(layout_, &back).ok());
    EXPECT_EQ(back.title, titles[answers[0].empty() ? 0 : 1]);
  }
}

}  // namespace
