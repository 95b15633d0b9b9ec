#pragma once
// The rich-text model in and out of a QTextDocument, the document the
// editors edit and the page layout prints, and RTF in and out of one.
// REQUIRES: a QGuiApplication exists (QTextDocument needs fonts).
#include <QTextDocument>

#include <string>
#include <string_view>

#include "platform/richtext/rich_text.h"
#include "platform/status/status.h"

namespace richtext {

// Replaces doc's contents with text: a block per paragraph, a fragment per
// run; an empty model leaves one empty block. A run's empty font name
// keeps the document's default font.
void ToDocument(const RichText& text, QTextDocument& doc);

// doc's blocks and fragments as the model (normalized); a font the
// fragment does not name is the document's default font. Pictures (a
// paste may bring them) are left out: notes and letters keep text.
RichText FromDocument(const QTextDocument& doc);

// doc from a stored note: text that LooksLikeRtf is read as RTF (the
// status says whether it read cleanly), any other text shown as it stands.
platform::Status SetStoredText(QTextDocument& doc, std::string_view stored);

// doc as RTF (WriteRtf of FromDocument).
std::string ToRtf(const QTextDocument& doc);

// Whether doc holds no characters at all.
bool IsEmpty(const QTextDocument& doc);

}  // namespace richtext
