#pragma once
// MasterWindow: the code-breaking game ("Code Breaker"). The player picks
// the number of columns (1-6), colours (1-10) and guess rows (1-10), presses
// Play and fills one row of coloured squares per guess from the bottom up;
// each guess is marked beside its row with "*" per right colour in the right
// column and a bullet per right colour in another column. Load plays the
// built-in puzzles in turn. The statistics last as long as the window;
// nothing is stored.
//
// Colours are entered by a click on a palette square, by the digit of a
// colour (colour number k is digit k - 1) or by the Up and Down arrows at
// the entry position; Left and Right move the entry position.
#include <QPointer>

#include "peldll/game/csmg_help.h"
#include <QString>
#include <array>
#include <vector>

#include "peldll/game/game_rules.h"
#include "peldll/windows/pel_dialog.h"

class QComboBox;
class QFont;
class QGroupBox;
class QLabel;
class QPushButton;

namespace gui {
struct DialogUnits;
}  // namespace gui

namespace peldll {

class MasterSquare;

class MasterWindow : public PelDialog {
  Q_OBJECT

 public:
  explicit MasterWindow(QWidget* owner);

  // The items of the three settings lists.
  static std::vector<int> AColumn();
  static std::vector<int> AColour();
  static std::vector<int> AGuess();

  // Board reshaping between games, from the settings lists.
  void ListBoxSelect(QWidget* control) override;
  Q_INVOKABLE void SetColour();
  Q_INVOKABLE void SetColumn();
  Q_INVOKABLE void SetGuess();

  Q_INVOKABLE void PlayButton();
  // Starts a game; drawNew: draw a new code (Load sets its own first).
  void PlayGame(bool drawNew);
  // The controls of the play state (playing or between games).
  void SetPlay(bool drawNew);
  void SetPuzzle();

  // A square's event while playing: digit 0..9, or -1 for a click.
  void PerformPlay(const QString& square, int digit);
  // Colour number k at the entry position; advance moves it one column on.
  void PutPlay(int k, bool advance);
  void KeyPressUp();
  void KeyPressDown();
  void KeyPressLeft();
  void KeyPressRight();

  Q_INVOKABLE void GuessButton();
  // Marks the active row; true when every column is exact.
  bool CheckForWin();
  Marks TestWhite();
  Q_INVOKABLE void GiveUpButton();
  void ShowAnswer();
  void ShowStats();
  bool IsAbleToPlay() const { return lPlaying; }

  Q_INVOKABLE void LoadButton();
  Q_INVOKABLE void HelpButton();
  void ShowHelp();
  Q_INVOKABLE void CancelButton();
  // Reserved: does nothing.
  Q_INVOKABLE void ScoreButton() {}

  // The settings as the lists show them.
  int columns() const;
  int colours() const;
  int guesses() const;
  const std::vector<int>& puzzle() const { return aPuzzle; }
  // Replaces the generator (tests draw known codes).
  void SetDrawer(CodeDrawer drawer) { drawer_ = std::move(drawer); }
  int games() const { return nGames; }
  int guessTotal() const { return nGuessTotal; }
  double average() const { return nAverage; }
  int row() const { return nRow; }
  int column() const { return nColumn; }
  bool won() const { return lWon; }
  // The help window last opened (null once closed).
  CSMGHelp* help() const { return help_; }

 private:
  // Build's parts, in the template's order (the tab order): the board and
  // palette, the marks' legend, the game's settings and totals, the answer
  // row and the marks, and the last buttons.
  void Build();
  void MakeBoard(const gui::DialogUnits& u);
  void MakeLegend(const gui::DialogUnits& u, const QFont& symbol);
  void MakeSettings(const gui::DialogUnits& u);
  void MakeMarks(const gui::DialogUnits& u, const QFont& symbol);
  void MakeLastButtons(const gui::DialogUnits& u);
  void ConnectControls();
  void SetList(QComboBox* list, int value);
  MasterSquare* Square(int row, int column) const { return aRows[row - 1][column - 1]; }

  std::array<std::array<MasterSquare*, kMaxColumns>, kMaxGuesses> aRows{};
  std::array<MasterSquare*, kMaxColumns> aAnswer{};
  std::array<MasterSquare*, kMaxColours> aPalette{};
  std::array<QLabel*, kMaxColours> aDigits{};
  std::array<std::array<QLabel*, 2>, kMaxGuesses> aResults{};
  QGroupBox* answerBox_ = nullptr;
  QComboBox* columnList_ = nullptr;
  QComboBox* colourList_ = nullptr;
  QComboBox* guessList_ = nullptr;
  QLabel* gameTotal_ = nullptr;
  QLabel* guessTotal_ = nullptr;
  QLabel* averageText_ = nullptr;
  QPushButton* guessButton_ = nullptr;
  QPushButton* playButton_ = nullptr;
  QPushButton* giveUpButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QPushButton* loadButton_ = nullptr;
  QPushButton* helpButton_ = nullptr;
  QPushButton* scoreButton_ = nullptr;

  int nGames = 0;
  int nGuessTotal = 0;
  double nAverage = 0;
  bool lPlaying = false;
  bool lWon = false;
  std::vector<int> aGuess;
  std::vector<int> aPuzzle;
  int nRow = 1;
  int nColumn = 1;
  int nLoad = 1;
  CodeDrawer drawer_;
  QPointer<CSMGHelp> help_;
};

}  // namespace peldll
