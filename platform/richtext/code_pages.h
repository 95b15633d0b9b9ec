#pragma once
// Windows code pages of RTF text (\ansicpg, a font's \fcharset) and the
// converters Qt offers for them.
#include <QStringDecoder>
#include <QStringEncoder>

namespace richtext {

// The code page of an RTF \fcharset number; 0 for ANSI (the document's
// \ansicpg), the symbol charset and charsets without a code page.
int CodePageOfCharset(int charset);

// A decoder for Windows code page cp (1250-1258, 874, 932, 936, 949, 950,
// 437, 850, 10000, 65001); an invalid decoder for any other.
QStringDecoder DecoderOf(int cp);
// An encoder for Windows code page cp, as DecoderOf.
QStringEncoder EncoderOf(int cp);

}  // namespace richtext
