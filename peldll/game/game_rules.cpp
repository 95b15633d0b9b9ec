/*
 * Holds the game's colour table, guess marking, random code drawing and preset puzzles. Colour
 * numbers are positive throughout, so zero or a negative value can stand for a square or peg that
 * matches nothing.
 */
#include "peldll/game/game_rules.h"

#include <QString>
#include <chrono>

namespace peldll {

QColor Color0() { return {240, 255, 255}; }
QColor Color1() { return {32, 32, 32}; }
QColor Color2() { return {30, 144, 255}; }
QColor Color3() { return {127, 255, 0}; }
QColor Color4() { return {148, 0, 211}; }
QColor Color5() { return {255, 0, 0}; }
QColor Color6() { return {139, 54, 38}; }
QColor Color7() { return {255, 255, 0}; }
QColor Color8() { return {0, 100, 0}; }
QColor Color9() { return {255, 127, 36}; }
QColor ColorHide() { return {205, 205, 205}; }

QColor GameColour(int k) {
  switch (k) {
    case 1:
      return Color0();
    case 2:
      return Color1();
    case 3:
      return Color2();
    case 4:
      return Color3();
    case 5:
      return Color4();
    case 6:
      return Color5();
    case 7:
      return Color6();
    case 8:
      return Color7();
    case 9:
      return Color8();
    case 10:
      return Color9();
    default:
      return ColorHide();
  }
}

// Works on copies, so the caller's code and guess stay unchanged. For code {2, 2, 4, 4} and guess
// {4, 2, 2, 1}, the first pass pairs column 2, and the second pairs the remaining 2 and one 4:
// exact 1, colour 2.
Marks MarkGuess(const std::vector<int>& code, const std::vector<int>& guess) {
  // Matched pegs are marked with values no colour has, so they cannot match again.
  constexpr int kCodeUsed = -1;
  constexpr int kGuessUsed = -2;
  std::vector<int> c = code;
  std::vector<int> g = guess;
  const size_t n = std::min(c.size(), g.size());
  Marks m;
  for (size_t j = 0; j < n; ++j) {
    // The test for a positive peg keeps kEmptyPeg from ever counting. This pass must finish before
    // the next one, or a colour match could use up a peg that has an exact partner.
    if (g[j] == c[j] && g[j] > 0) {
      g[j] = kGuessUsed;
      c[j] = kCodeUsed;
      ++m.exact;
    }
  }
  for (size_t i = 0; i < n; ++i) {
    // The c[i] > 0 condition skips code pegs already used and also ends the search once this peg
    // has found its partner.
    for (size_t j = 0; j < n && c[i] > 0; ++j) {
      if (c[i] == g[j]) {
        g[j] = kGuessUsed;
        c[i] = kCodeUsed;
        ++m.colour;
      }
    }
  }
  return m;
}

QString ExactText(const Marks& m) { return QString(m.exact, QChar('*')); }
QString ColourText(const Marks& m) { return QString(m.colour, QChar(0x2022)); }

CodeDrawer::CodeDrawer() {
  std::random_device device;
  const auto now = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  // The clock count is split into two 32-bit halves because seed_seq keeps only 32 bits of each
  // value.
  std::seed_seq seq{static_cast<uint32_t>(device()), static_cast<uint32_t>(device()), static_cast<uint32_t>(now),
                    static_cast<uint32_t>(now >> 32)};
  engine_.seed(seq);
}

int CodeDrawer::Draw(int colours) {
  // The distribution requires its lower bound not to exceed its upper one, so the maximum is held
  // at 1 or more.
  std::uniform_int_distribution<int> pick(1, std::max(1, colours));
  return pick(engine_);
}

std::vector<int> CodeDrawer::DrawCode(int columns, int colours) {
  std::vector<int> code;
  // Each peg is drawn independently, so colours may repeat; zero columns give an empty code.
  for (int a = 0; a < columns; ++a) code.push_back(Draw(colours));
  return code;
}

int Puzzle::guessRows() const {
  // Starts at 1 for the player's own row, so a puzzle with presets 1, 2 and 4 has 4 rows.
  int rows = 1;
  for (bool p : played) rows += p ? 1 : 0;
  return rows;
}

namespace {
// Preset rows by number (1..5) as flags.
constexpr std::array<bool, 6> Rows(std::initializer_list<int> numbers) {
  std::array<bool, 6> flags{};
  // Row numbers count from 1 and flags from 0: Rows({1, 2, 4}) sets flags 0, 1 and 3. A number
  // outside 1 to 6 would index past the array.
  for (int n : numbers) flags[n - 1] = true;
  return flags;
}
}  // namespace

const std::array<Puzzle, 24>& BuiltInPuzzles() {
  // Built once on the first call, so the returned reference stays valid between calls.
  static const std::array<Puzzle, 24> puzzles{{
      {{4, 2, 3, 1}, Rows({1, 2, 4})},       {{4, 2, 1, 2}, Rows({1, 2, 4})},       {{5, 5, 5, 1}, Rows({1, 2, 3, 5})},
      {{6, 6, 6, 6}, Rows({1, 2, 3, 5})},    {{1, 4, 2, 3}, Rows({1, 2, 4})},       {{1, 2, 3, 1}, Rows({1, 2, 4})},
      {{4, 1, 3, 2}, Rows({1, 2, 4})},       {{4, 3, 4, 2}, Rows({1, 2, 4})},       {{1, 1, 1, 5}, Rows({1, 2, 3, 4})},
      {{2, 2, 4, 4}, Rows({1, 2, 4})},       {{3, 5, 6, 5}, Rows({2, 3, 4})},       {{5, 1, 3, 6}, Rows({1, 2, 3, 4})},
      {{2, 4, 1, 4}, Rows({1, 2, 4, 5})},    {{5, 3, 4, 5}, Rows({2, 3, 4, 5})},    {{2, 2, 2, 5}, Rows({1, 2, 3, 5})},
      {{4, 1, 3, 3}, Rows({1, 2, 4})},       {{4, 4, 4, 5}, Rows({1, 2, 3, 4, 5})}, {{3, 4, 2, 4}, Rows({1, 2, 4})},
      {{2, 2, 6, 4}, Rows({1, 2, 3, 4, 5})}, {{2, 1, 4, 2}, Rows({1, 2, 4})},       {{2, 3, 2, 3}, Rows({1, 2, 3, 4})},
      {{2, 2, 2, 4}, Rows({1, 2, 3, 4})},    {{4, 5, 2, 2}, Rows({1, 2, 3, 4})},    {{2, 2, 4, 2}, Rows({1, 2, 3, 4})},
  }};
  return puzzles;
}

}  // namespace peldll
