/*
 * Runs the code-breaking game in a fixed-size dialog. The constructor builds the controls and
 * leaves them between games; PlayGame then starts a game, and a win, a last missed row and the
 * Give Up button all end it through GiveUpButton. Input from the squares passes through
 * PerformPlay or the arrow handlers into PutPlay, which writes aGuess at nColumn, and GuessButton
 * marks that vector against aPuzzle. SetPlay enables controls according to lPlaying, so the flag
 * has to be set before the call. The settings live in the three lists, which are locked during
 * play so that columns() keeps matching the size of aGuess.
 */
#include "peldll/game/master_window.h"

#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "peldll/game/csmg_help.h"
#include "peldll/game/master_square.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/styled_labels.h"
#include "platform/gui/dialog_units.h"

namespace peldll {

namespace {

// Board grid in dialog units: the left edge and width of each column, the
// top and height of each row (row 1 at the bottom) and of the answer row.
constexpr std::array<int, 6> kColumnLeft{212, 239, 266, 292, 319, 346};
constexpr std::array<int, 6> kColumnWidth{14, 13, 13, 14, 13, 13};
constexpr std::array<int, 10> kRowTop{264, 239, 214, 190, 165, 140, 116, 91, 67, 42};
constexpr std::array<int, 10> kRowHeight{12, 12, 13, 12, 12, 13, 12, 13, 12, 12};
// A row has two mark labels, one above the other: in row 1 the colour marks start at 257 and the
// exact marks at 268, beside squares that start at 264.
constexpr std::array<int, 10> kExactTop{268, 244, 219, 195, 170, 145, 121, 96, 72, 47};
constexpr std::array<int, 10> kExactHeight{10, 9, 9, 9, 9, 10, 9, 9, 9, 9};
constexpr std::array<int, 10> kColourTop{257, 232, 208, 183, 158, 134, 109, 84, 60, 35};
constexpr std::array<int, 10> kColourHeight{15, 16, 15, 15, 15, 15, 15, 15, 15, 16};
// The palette's two rows share these five columns, so colours 1 and 6 have the same left edge.
constexpr std::array<int, 5> kPaletteLeft{14, 39, 66, 92, 119};
constexpr std::array<int, 5> kPaletteWidth{12, 13, 13, 14, 13};

const QString kBullet = QString(QChar(0x2022));

void Place(const gui::DialogUnits& u, QWidget* w, double x, double y, double wd, double h) {
  w->setGeometry(gui::UnitsRect(u, x, y, wd, h));
}

}  // namespace

// Build has to run first, since the rest works on the widgets it makes. All three lists are set
// before SetColour and SetColumn, because SetColumn reads the number of guesses as well as its own
// list.
MasterWindow::MasterWindow(QWidget* owner) : PelDialog(owner, owner) {
  setObjectName("MASTERWINDOW");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  Build();
  setWindowTitle(tr("Code Breaker"));

  for (int k = 1; k <= kMaxColours; ++k) aPalette[k - 1]->SetColour(GameColour(k));
  SetList(colourList_, 6);
  SetList(columnList_, 4);
  SetList(guessList_, 10);
  SetColour();
  SetColumn();
  lPlaying = false;
  SetPlay(true);
  nGames = 0;
  nGuessTotal = 0;
  nAverage = 0;
  // Counts from 1; LoadButton subtracts 1 to index the built-in puzzles.
  nLoad = 1;
  ShowStats();
  for (int r = 1; r <= kMaxGuesses; ++r) {
    aResults[r - 1][0]->clear();
    aResults[r - 1][1]->clear();
    for (int c = 1; c <= kMaxColumns; ++c) Square(r, c)->setEnabled(false);
  }
  playButton_->setFocus();
}

std::vector<int> MasterWindow::AColumn() { return {1, 2, 3, 4, 5, 6}; }
std::vector<int> MasterWindow::AColour() { return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}; }
std::vector<int> MasterWindow::AGuess() { return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}; }

void MasterWindow::Build() {
  const gui::DialogUnits u = gui::UnitsOf(font());
  setFixedSize(gui::UnitsRect(u, 0, 0, 381, 313).size());

  QFont symbol = font();
  symbol.setPointSize(18);
  symbol.setBold(true);
  MakeBoard(u);
  MakeLegend(u, symbol);
  MakeSettings(u);
  MakeMarks(u, symbol);
  MakeLastButtons(u);
  // The answer box sits behind the answer row.
  answerBox_->lower();
  // Comes last because the connections need the buttons and lists already created.
  ConnectControls();
}

void MasterWindow::MakeBoard(const gui::DialogUnits& u) {
  answerBox_ = new QGroupBox(this);
  answerBox_->setObjectName("ANSWERBOX");
  answerBox_->setStyleSheet(QStringLiteral("QGroupBox { background: white; border: 1px solid gray; }"));
  Place(u, answerBox_, 199, 8, 173, 28);

  guessButton_ = new ButtonBase(this, tr("Guess"));
  guessButton_->setObjectName("GUESSBUTTON");
  guessButton_->setDefault(true);
  guessButton_->setAutoDefault(true);
  Place(u, guessButton_, 166, 291, 40, 13);

  // Runs from the top row down to row 1, as creation order is also the tab order.
  for (int r = kMaxGuesses; r >= 1; --r) {
    for (int c = 1; c <= kMaxColumns; ++c) {
      auto* s = new MasterSquare(this, QStringLiteral("ROW%1COL%2").arg(r).arg(c));
      Place(u, s, kColumnLeft[c - 1], kRowTop[r - 1], kColumnWidth[c - 1], kRowHeight[r - 1]);
      aRows[r - 1][c - 1] = s;
    }
  }
  for (int k = 1; k <= kMaxColours; ++k) {
    // Colour 7 gives i = 1 and the second row, so it lands under colour 2.
    const int i = (k - 1) % 5;
    const bool second = k > 5;
    // PerformPlay reads the colour number back out of this name, from the seventh character on.
    // Prefix and number must stay in step with that code: COLOUR10 yields 10.
    auto* s = new MasterSquare(this, QStringLiteral("COLOUR%1").arg(k));
    Place(u, s, kPaletteLeft[i], second ? 79 : 42, kPaletteWidth[i], 12);
    aPalette[k - 1] = s;
  }
  for (int k = 1; k <= kMaxColours; ++k) {
    const int i = (k - 1) % 5;
    auto* l = new QLabel(QString::number(k - 1), this);
    l->setObjectName(QStringLiteral("CNUM%1").arg(k));
    l->setAlignment(Qt::AlignCenter);
    Place(u, l, kPaletteLeft[i], k > 5 ? 91 : 54, kPaletteWidth[i], 13);
    aDigits[k - 1] = l;
  }
}

void MasterWindow::MakeLegend(const gui::DialogUnits& u, const QFont& symbol) {
  auto* whiteHeart = new PelFixedText(this, QStringLiteral("*"));
  whiteHeart->setObjectName("WHITEHEART");
  whiteHeart->setFont(symbol);
  whiteHeart->setAlignment(Qt::AlignCenter);
  Place(u, whiteHeart, 12, 120, 14, 12);
  auto* blackHeart = new QLabel(kBullet, this);
  blackHeart->setObjectName("BLACKHEART");
  blackHeart->setFont(symbol);
  blackHeart->setAlignment(Qt::AlignCenter);
  blackHeart->setStyleSheet(QStringLiteral("color: black;"));
  Place(u, blackHeart, 12, 136, 14, 12);
  auto* legend1 = new PelFixedText(this, tr("= Correct Colour In Correct Column"));
  legend1->setObjectName("WHITEHEART1");
  Place(u, legend1, 26, 122, 115, 12);
  auto* legend2 = new QLabel(tr("= Correct Colour NOT In Correct Column"), this);
  legend2->setObjectName("WHITEHEART2");
  legend2->setStyleSheet(QStringLiteral("color: black;"));
  Place(u, legend2, 26, 140, 134, 13);
}

void MasterWindow::MakeSettings(const gui::DialogUnits& u) {
  const QString white = QStringLiteral("background: white;");
  auto caption = [&](const char* name, const QString& text, int x, int y, int w, int h) {
    auto* l = new PelFixedText(this, text);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Place(u, l, x, y, w, h);
  };
  auto list = [&](const char* name, const std::vector<int>& items, int y) {
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    // The number is stored as item data too; SetList and the three settings getters work on the
    // data, not on the text.
    for (int v : items) box->addItem(QString::number(v), v);
    Place(u, box, 89, y, 27, 14);
    return box;
  };
  caption("CNUM11", tr("Number Of Columns"), 12, 165, 67, 12);
  columnList_ = list("COLUMNLIST", AColumn(), 165);
  caption("CNUM12", tr("Number Of Colours"), 12, 184, 67, 12);
  caption("CNUM13", tr("Number Of Guesses"), 12, 202, 67, 12);
  colourList_ = list("COLOURLIST", AColour(), 184);
  guessList_ = list("GUESSLIST", AGuess(), 202);

  cancelButton_ = new ButtonCancel(this, tr("Cancel"));
  cancelButton_->setObjectName("CANCELBUTTON");
  Place(u, cancelButton_, 59, 291, 40, 13);
  giveUpButton_ = new ButtonBase(this, tr("Give Up"));
  giveUpButton_->setObjectName("GIVEUPBUTTON");
  Place(u, giveUpButton_, 272, 291, 40, 13);
  playButton_ = new ButtonBase(this, tr("Play"));
  playButton_->setObjectName("PLAYBUTTON");
  Place(u, playButton_, 6, 291, 40, 13);

  caption("CNUM14", tr("Guesses"), 19, 242, 60, 12);
  caption("CNUM15", tr("Games"), 19, 227, 60, 12);
  caption("CNUM16", tr("Average"), 19, 257, 60, 13);
  auto total = [&](const char* name, int y, int h) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setStyleSheet(white);
    Place(u, l, 89, y, 27, h);
    return l;
  };
  gameTotal_ = total("GAMETOTAL", 227, 12);
  guessTotal_ = total("GUESSTOTAL", 242, 12);
  averageText_ = total("AVERAGE", 257, 13);
}

void MasterWindow::MakeMarks(const gui::DialogUnits& u, const QFont& symbol) {
  for (int c = 1; c <= kMaxColumns; ++c) {
    // PerformPlay does not recognise this name, so a click on an answer square enters nothing.
    auto* s = new MasterSquare(this, QStringLiteral("ANSWERCOL%1").arg(c));
    Place(u, s, kColumnLeft[c - 1], 17, kColumnWidth[c - 1], 13);
    aAnswer[c - 1] = s;
  }
  for (int r = 1; r <= kMaxGuesses; ++r) {
    auto* l = new PelFixedText(this);
    l->setObjectName(QStringLiteral("WHROW%1").arg(r));
    l->setAlignment(Qt::AlignCenter);
    l->setFont(symbol);
    Place(u, l, 166, kExactTop[r - 1], 40, kExactHeight[r - 1]);
    aResults[r - 1][0] = l;
  }
  for (int r = 1; r <= kMaxGuesses; ++r) {
    auto* l = new QLabel(this);
    l->setObjectName(QStringLiteral("BHROW%1").arg(r));
    l->setAlignment(Qt::AlignCenter);
    l->setFont(symbol);
    l->setStyleSheet(QStringLiteral("color: black;"));
    Place(u, l, 166, kColourTop[r - 1], 40, kColourHeight[r - 1]);
    aResults[r - 1][1] = l;
  }
  // The marks are wider than their template places at this font: they
  // keep their place and may overlap the next row's.
  for (auto& pair : aResults)
    for (QLabel* l : pair) l->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MasterWindow::MakeLastButtons(const gui::DialogUnits& u) {
  helpButton_ = new ButtonBase(this, tr("Help"));
  helpButton_->setObjectName("HELPBUTTON");
  Place(u, helpButton_, 112, 291, 40, 13);
  loadButton_ = new ButtonBase(this, tr("Load"));
  loadButton_->setObjectName("LOADBUTTON");
  Place(u, loadButton_, 219, 291, 40, 13);
  scoreButton_ = new ButtonBase(this, tr("Scores"));
  scoreButton_->setObjectName("SCOREBUTTON");
  Place(u, scoreButton_, 326, 291, 40, 13);
}

void MasterWindow::ConnectControls() {
  connect(guessButton_, &QPushButton::clicked, this, &MasterWindow::GuessButton);
  connect(playButton_, &QPushButton::clicked, this, &MasterWindow::PlayButton);
  connect(giveUpButton_, &QPushButton::clicked, this, &MasterWindow::GiveUpButton);
  connect(cancelButton_, &QPushButton::clicked, this, &MasterWindow::CancelButton);
  connect(loadButton_, &QPushButton::clicked, this, &MasterWindow::LoadButton);
  connect(helpButton_, &QPushButton::clicked, this, &MasterWindow::HelpButton);
  connect(scoreButton_, &QPushButton::clicked, this, &MasterWindow::ScoreButton);
  // Only an item picked from a list counts; the lists take no typed text.
  for (QComboBox* box : {columnList_, colourList_, guessList_})
    connect(box, &QComboBox::activated, this, [this, box] { ListBoxSelect(box); });
}

// Changing the index in code does not emit activated, so ListBoxSelect does not run and callers
// must reshape the board themselves. A value that is not in the list gives index -1, which leaves
// no selection, and the getter then returns 0.
void MasterWindow::SetList(QComboBox* list, int value) { list->setCurrentIndex(list->findData(value)); }

int MasterWindow::columns() const { return columnList_->currentData().toInt(); }
int MasterWindow::colours() const { return colourList_->currentData().toInt(); }
int MasterWindow::guesses() const { return guessList_->currentData().toInt(); }

void MasterWindow::ListBoxSelect(QWidget* control) {
  PelDialog::ListBoxSelect(control);
  if (control == colourList_) {
    SetColour();
  } else if (control == columnList_) {
    SetColumn();
  } else if (control == guessList_) {
    SetGuess();
  }
}

// Shows the first colours() palette squares with their digits and hides the rest: with 6 colours,
// squares 7 to 10 disappear. The squares keep their colours, which the constructor sets once.
void MasterWindow::SetColour() {
  const int n = colours();
  for (int k = 1; k <= kMaxColours; ++k) {
    aPalette[k - 1]->setVisible(k <= n);
    aDigits[k - 1]->setVisible(k <= n);
  }
}

// Blanks and shows the squares inside the chosen columns and rows and hides those outside. The
// answer row is blanked as well, so an answer left from the last game goes away.
void MasterWindow::SetColumn() {
  const int cols = columns();
  const int rows = guesses();
  for (int c = 1; c <= kMaxColumns; ++c) {
    for (int r = 1; r <= kMaxGuesses; ++r) {
      MasterSquare* s = Square(r, c);
      if (c <= cols && r <= rows) {
        s->SetColour(ColorHide());
        s->show();
      } else {
        s->hide();
      }
    }
    aAnswer[c - 1]->SetColour(ColorHide());
    aAnswer[c - 1]->setVisible(c <= cols);
  }
  // With 4 columns the width is 40 * 4 + 20 = 180 pixels when u.x is 1.5, and it grows in
  // proportion to u.x. The height stays as built.
  const gui::DialogUnits u = gui::UnitsOf(font());
  const QRect box = answerBox_->geometry();
  // 40 pixels a column at the template's font, in this font's units.
  answerBox_->resize(static_cast<int>((40 * cols + 20) * u.x / 1.5), box.height());
}

// Serves both a change of the guess list and the start of a game through SetPlay. It clears the
// marks of all rows, which TestWhite counts on, and leaves aPuzzle and aGuess alone, so a code set
// by LoadButton survives it.
void MasterWindow::SetGuess() {
  const int cols = columns();
  const int rows = guesses();
  for (int r = 1; r <= kMaxGuesses; ++r) {
    for (int c = 1; c <= kMaxColumns; ++c) {
      MasterSquare* s = Square(r, c);
      if (r <= rows && c <= cols) {
        s->SetColour(ColorHide());
        s->show();
      } else {
        s->hide();
      }
    }
    aResults[r - 1][0]->clear();
    aResults[r - 1][1]->clear();
  }
  guessButton_->setFocus();
  Square(1, 1)->setFocus();
}

void MasterWindow::PlayButton() { PlayGame(true); }

// The game is counted here, at its start, so GuessButton divides by at least 1 when it works out
// the average.
void MasterWindow::PlayGame(bool drawNew) {
  lPlaying = true;
  ++nGames;
  ShowStats();
  SetPlay(drawNew);
}

// Between games drawNew has no effect. While playing, the board is reset before the code is drawn,
// and a caller that passes false must have filled aPuzzle and aGuess already.
void MasterWindow::SetPlay(bool drawNew) {
  if (lPlaying) {
    for (QComboBox* box : {colourList_, columnList_, guessList_}) box->setEnabled(false);
    giveUpButton_->setEnabled(true);
    guessButton_->setEnabled(true);
    cancelButton_->setEnabled(false);
    loadButton_->setEnabled(false);
    playButton_->setEnabled(false);
    nRow = 1;
    nColumn = 1;
    lWon = false;
    SetGuess();
    if (drawNew) SetPuzzle();
    // Row 1 is enabled before it gets the focus, since Qt gives no focus to a disabled widget.
    for (int c = 1; c <= kMaxColumns; ++c) Square(1, c)->setEnabled(true);
    Square(1, 1)->setFocus();
  } else {
    for (QComboBox* box : {colourList_, columnList_, guessList_}) box->setEnabled(true);
    giveUpButton_->setEnabled(false);
    guessButton_->setEnabled(false);
    loadButton_->setEnabled(true);
    cancelButton_->setEnabled(true);
    playButton_->setEnabled(true);
    playButton_->setFocus();
  }
}

// Sizes aGuess to the columns in play. PutPlay checks nColumn against that size, so code and guess
// have to be set together.
void MasterWindow::SetPuzzle() {
  aPuzzle = drawer_.DrawCode(columns(), colours());
  aGuess.assign(columns(), kEmptyPeg);
  for (int a = 1; a <= columns(); ++a) aAnswer[a - 1]->SetColour(ColorHide());
}

void MasterWindow::PerformPlay(const QString& square, int digit) {
  // Digit d stands for colour d + 1. With 6 colours digits 0 to 5 pass, and digit 3 enters colour
  // 4.
  if (digit >= 0 && digit <= colours() - 1) {
    PutPlay(digit + 1, true);
    return;
  }
  if (square.startsWith(QStringLiteral("COLOUR"))) {
    bool ok = false;
    // The text after the six letters of the prefix is the colour number; ok stays false if it is
    // no number, and nothing is entered.
    const int k = square.mid(6).toInt(&ok);
    if (ok && k >= 1 && k <= kMaxColours) PutPlay(k, true);
  }
}

// Colours the entry square and records the colour in aGuess; the two must change together, because
// the marks come from aGuess and the player sees the square. A filled column is simply
// overwritten.
void MasterWindow::PutPlay(int k, bool advance) {
  if (!lPlaying || nColumn < 1 || nColumn > static_cast<int>(aGuess.size())) return;
  MasterSquare* s = Square(nRow, nColumn);
  s->SetColour(GameColour(k));
  s->show();
  aGuess[nColumn - 1] = k;
  // After the last column the entry position wraps to the first without submitting the row, so the
  // player can still correct it before pressing Guess.
  if (advance) nColumn = nColumn >= columns() ? 1 : nColumn + 1;
  Square(nRow, nColumn)->setFocus();
}

void MasterWindow::KeyPressUp() {
  if (!lPlaying) return;
  const int v = aGuess[nColumn - 1];
  // Steps up one colour, and any value outside 1 to colours() - 1 goes to 1. With 6 colours, 5
  // becomes 6 and 6 becomes 1. The entry position stays put, so repeated presses run through the
  // colours of one column.
  PutPlay(v >= 1 && v <= colours() - 1 ? v + 1 : 1, false);
}

void MasterWindow::KeyPressDown() {
  if (!lPlaying) return;
  const int v = aGuess[nColumn - 1];
  // The mirror of KeyPressUp: with 6 colours, 2 becomes 1 and 1 becomes 6.
  PutPlay(v >= 2 && v <= colours() ? v - 1 : colours(), false);
}

void MasterWindow::KeyPressLeft() {
  if (!lPlaying) return;
  // Wraps round the row: from column 1 to the last column in play.
  nColumn = nColumn <= 1 ? columns() : nColumn - 1;
  Square(nRow, nColumn)->setFocus();
}

void MasterWindow::KeyPressRight() {
  if (!lPlaying) return;
  nColumn = nColumn >= columns() ? 1 : nColumn + 1;
  Square(nRow, nColumn)->setFocus();
}

void MasterWindow::GuessButton() {
  if (!lPlaying) return;
  for (int v : aGuess) {
    // A row with an empty column is not marked, and neither the totals nor nRow change.
    if (v == kEmptyPeg) {
      for (int c = 1; c <= kMaxColumns; ++c) Square(nRow, c)->setEnabled(true);
      Square(nRow, 1)->setFocus();
      return;
    }
  }
  // Counted before the marking, because a win leads straight to GiveUpButton, which displays the
  // totals.
  ++nGuessTotal;
  nAverage = static_cast<double>(nGuessTotal) / nGames;
  if (CheckForWin()) {
    // Must be set before GiveUpButton, which adds the extra tries of an unsolved game when it is
    // false.
    lWon = true;
    GiveUpButton();
  } else {
    for (int c = 1; c <= kMaxColumns; ++c) Square(nRow, c)->setEnabled(false);
    // Moves on before the test for the last row, and GiveUpButton counts from the new value. After
    // a tenth miss nRow is 11, so 15 - 11 = 4 is added to the 10 guesses already counted, 14 in
    // all.
    ++nRow;
    if (nRow > guesses()) {
      GiveUpButton();
    } else {
      for (int c = 1; c <= kMaxColumns; ++c) Square(nRow, c)->setEnabled(true);
      Square(nRow, 1)->setFocus();
      aGuess.assign(aGuess.size(), kEmptyPeg);
    }
  }
  nColumn = 1;
}

// Not a plain query: TestWhite also writes the marks beside the active row, so this has to run
// before nRow moves on.
bool MasterWindow::CheckForWin() { return TestWhite().exact == columns(); }

Marks MasterWindow::TestWhite() {
  const Marks m = MarkGuess(aPuzzle, aGuess);
  // A count of zero leaves the label as it is, which is blank because SetGuess cleared it at the
  // start of the game.
  if (m.exact > 0) aResults[nRow - 1][0]->setText(ExactText(m));
  if (m.colour > 0) aResults[nRow - 1][1]->setText(ColourText(m));
  return m;
}

// The common end of a game, won or not. lPlaying is cleared before SetPlay so that it takes the
// between-games branch. Giving up in row 3 adds 15 - 3 = 12 to the 2 guesses already counted.
void MasterWindow::GiveUpButton() {
  if (!lPlaying) return;
  ShowAnswer();
  lPlaying = false;
  // A game not solved counts as 14 tries in all.
  if (!lWon) nGuessTotal += 15 - nRow;
  ShowStats();
  SetPlay(true);
}

void MasterWindow::ShowAnswer() {
  for (int i = 1; i <= static_cast<int>(aPuzzle.size()) && i <= kMaxColumns; ++i) {
    aAnswer[i - 1]->SetColour(GameColour(aPuzzle[i - 1]));
    aAnswer[i - 1]->show();
  }
}

void MasterWindow::ShowStats() {
  gameTotal_->setText(QString::number(nGames));
  guessTotal_->setText(QString::number(nGuessTotal));
  // Three decimals, padded on the left to six characters: 4.5 is shown as " 4.500".
  averageText_->setText(QStringLiteral("%1").arg(nAverage, 6, 'f', 3));
}

// Puts 4 columns and 6 colours in place, then the puzzle's own number of rows, code and empty
// guess, and starts the game without drawing. All of this has to precede PlayGame, which lays out
// the board from the lists and locks them.
void MasterWindow::LoadButton() {
  if (lPlaying) return;
  SetList(columnList_, 4);
  SetColumn();
  SetList(colourList_, 6);
  SetColour();
  const Puzzle& p = BuiltInPuzzles()[nLoad - 1];
  // Moves on to the next puzzle for the following Load, and from the last back to the first.
  nLoad = nLoad >= static_cast<int>(BuiltInPuzzles().size()) ? 1 : nLoad + 1;
  SetList(guessList_, p.guessRows());
  aPuzzle.assign(p.code.begin(), p.code.end());
  aGuess.assign(4, kEmptyPeg);
  PlayGame(false);
  for (int a = 1; a <= 4; ++a) aAnswer[a - 1]->SetColour(ColorHide());
  // Replays the puzzle's opening rows through the same PutPlay and GuessButton the player uses, so
  // they get marks, move nRow on and count in the totals like guesses made by hand.
  for (size_t preset = 0; preset < kPresetRows.size(); ++preset) {
    if (!p.played[preset]) continue;
    for (int colour : kPresetRows[preset]) PutPlay(colour, true);
    GuessButton();
  }
}

void MasterWindow::HelpButton() { ShowHelp(); }

// Each call opens another window, which deletes itself when closed. help_ follows the newest one,
// and as a QPointer it turns null on that deletion.
void MasterWindow::ShowHelp() {
  auto* help = new CSMGHelp(this);
  help->setAttribute(Qt::WA_DeleteOnClose);
  help_ = help;
  help->show();
}

void MasterWindow::CancelButton() { done(0); }

}  // namespace peldll
