#pragma once
// The framework's fixed pictures, drawn in code: the toolbar image strip
// (PelRibbon: 56 images of 32 by 32 pixels side by side), the
// miscellaneous strip (PelMiscRibbon: empty, no such images exist) and the
// logo the shell window paints (CorvanLogo: 768 by 768 pixels on a
// background whose colour, the top-left pixel's, is the transparent one).
//
// The strip's pictures follow the framework menus' image numbers: 1 to 4
// top, previous, next, bottom; 5 add; 6 delete; 7 attached file; 8 and 9
// select all and none; 10 and 11 start and stop; 12 help; 13 to 15 filter
// set, remove, show; 16 and 17 search and search next; 18 close all
// windows; 19 to 21 collapse all, refresh, expand all; 25 e-mail; 28 and 29
// customised and original layout; 31 print; 32 find; 33 and 34 row height;
// 35 colour scheme. Other numbers show their number.
#include <QImage>
#include <QPixmap>

namespace peldll {

inline constexpr int kRibbonImages = 56;
inline constexpr int kRibbonImageSize = 32;

QImage PelRibbon();
QImage PelMiscRibbon();
QImage CorvanLogo();
// A bitmap with the colour of its top-left pixel transparent, as the
// bitmap resources mean it (window icons, the painted logo).
QPixmap TransparentPixmap(const QImage& bitmap);

}  // namespace peldll
