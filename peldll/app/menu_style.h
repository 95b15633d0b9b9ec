#pragma once
// How the system's menus look: every drop-down item is drawn on a pale tint
// of the user's menu colour with an image column in the menu colour itself;
// the item under the mouse gets a white box framed in the menu text colour;
// a checked item gets a framed square with a tick (over its image when it
// has one); separators are lines in the menu text colour; a caption's part
// after a TAB is drawn right-aligned in proper case; disabled items are
// grey on a relief. Colours come from colour_schemes.h at each paint, so a
// menu follows the user's settings without being rebuilt.
//
// Per item, an action may carry its own text colour and background as the
// properties below (packed RGB; background 0 means the menu's own).
class QStyle;

namespace peldll {

inline constexpr char kItemTextColour[] = "glassTextColour";
inline constexpr char kItemBackColour[] = "glassBackColour";

// The menu style; one per process, owned by the application object.
// REQUIRES: a QApplication exists.
QStyle* MenuStyle();

// Width of the image column and height of an item, in pixels, for a menu
// font of that height: the larger of the font's line height and 24 (column)
// or 22 (item).
int ImageColumnWidth(int fontHeight);
int MenuItemHeight(int fontHeight);

}  // namespace peldll
