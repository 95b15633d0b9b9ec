#pragma once
// The rules of the code-breaking game, without a window: the colours, the
// marking of a guess, the drawing of a code and the built-in puzzles.
//
// A code has one peg per column (1 to 6 columns), each peg a colour number
// 1..N (N from 1 to 10; colours may repeat). Colour number k is keyed with
// the digit k - 1.
#include <QColor>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace peldll {

inline constexpr int kMaxColumns = 6;
inline constexpr int kMaxColours = 10;
inline constexpr int kMaxGuesses = 10;
// A guess column not filled yet.
inline constexpr int kEmptyPeg = -3;

// The game colours: Color0() is colour number 1, Color9() colour number 10.
QColor Color0();
QColor Color1();
QColor Color2();
QColor Color3();
QColor Color4();
QColor Color5();
QColor Color6();
QColor Color7();
QColor Color8();
QColor Color9();
// The colour of an empty square.
QColor ColorHide();
// Colour number k (1..10); ColorHide() for any other number.
QColor GameColour(int k);

struct Marks {
  int exact = 0;   // right colour in the right column
  int colour = 0;  // right colour in another column
  bool operator==(const Marks&) const = default;
};

// Marks guess against code (same length). Each code peg and each guess peg
// counts once: an exact match first, then for every colour the smaller of
// its pegs left over in the code and in the guess.
Marks MarkGuess(const std::vector<int>& code, const std::vector<int>& guess);
// The texts beside a marked row: one "*" per exact match, one bullet per
// colour match; empty for none.
QString ExactText(const Marks& m);
QString ColourText(const Marks& m);

// The game's own generator: every colour number 1..colours equally likely,
// seeded without any arithmetic on the time that could fail.
class CodeDrawer {
 public:
  // Seeded from the clock and the system's random device.
  CodeDrawer();
  explicit CodeDrawer(uint64_t seed) : engine_(seed) {}
  // A colour number 1..colours (colours below 1 are taken as 1).
  int Draw(int colours);
  std::vector<int> DrawCode(int columns, int colours);

 private:
  std::mt19937_64 engine_;
};

// The six preset rows the built-in puzzles play, colour numbers by column.
inline constexpr std::array<std::array<int, 4>, 6> kPresetRows{{
    {1, 1, 2, 2},
    {3, 4, 4, 3},
    {5, 6, 5, 6},
    {1, 3, 1, 3},
    {2, 5, 5, 2},
    {4, 4, 6, 6},
}};

struct Puzzle {
  std::array<int, 4> code;
  std::array<bool, 6> played;  // which preset rows are entered for the player
  // The board's rows: the preset rows played and one for the player.
  int guessRows() const;
};

// The 24 built-in puzzles in the order Load plays them.
const std::array<Puzzle, 24>& BuiltInPuzzles();

}  // namespace peldll
