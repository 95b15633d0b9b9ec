#pragma once
// The band above the pages of the order and quote details windows: shown
// values under their captions in three columns (dates, people, money), and
// a column of buttons at its side.
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <initializer_list>
#include <utility>
#include <vector>

namespace didodevo::orders {

// A value the band shows, named for the tests and the binding.
QLabel* BandValue(QWidget* parent, const char* name);

// {caption, value} pairs of one column of the band.
using BandColumn = std::vector<std::pair<QWidget*, QWidget*>>;
// The columns side by side from firstRow down: the dates in grid columns 0
// and 1, the people in 2 and 3, the money in 4 and 5, a shorter column
// leaving its lower rows empty. The row under the longest.
int PlaceBandColumns(QGridLayout* band, int firstRow, const BandColumn& dates, const BandColumn& people,
                     const BandColumn& money);

// A side button: its caption, its name and its tool tip (none when empty).
QPushButton* BandButton(QWidget* parent, const char* caption, const char* name, const char* tip = "");
// The buttons one under the other, none of them pressed by Enter, the room
// under them left empty.
QVBoxLayout* BandButtons(std::initializer_list<QPushButton*> buttons);

}  // namespace didodevo::orders
