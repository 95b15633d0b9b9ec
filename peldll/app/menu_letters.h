#pragma once
// The Alt letters of one menu's items (or of a menu bar's menus). A caption
// that marks its letter with "&" keeps it; the others get one each, so that
// no two items answer one key while the captions' letters allow it: a
// menu bar whose two menus share a letter opens neither, a menu steps
// between them instead of choosing.
#include <QString>
#include <vector>

namespace peldll {

// The letter a caption marks with "&" ("&&" is an ampersand), upper case;
// null when it marks none.
QChar MarkedLetter(const QString& caption);

// For each caption, the position in it before which the "&" goes; -1 for a
// caption that marks its letter already or has no letter or digit. A
// caption's letters are read up to its TAB or its run of three blanks (the
// shortcut text after it is not used). Among the ways that give as many
// captions as possible a letter of their own, the captions choose in
// order, each the first letter of one of its words if it can, else its
// first free letter. A caption left without a letter of its own (the menu
// has more items than their letters) gets its first letter, shared, so
// that every item still answers a key.
std::vector<qsizetype> ChooseMnemonics(const std::vector<QString>& captions);

}  // namespace peldll
