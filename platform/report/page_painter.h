#pragma once
// Draws a rendered page with QPainter: the one drawing routine of printer,
// preview, PDF and the designer's preview.
#include <QPainter>

#include "platform/report/document.h"

namespace report {

// Draws page with its top left corner at the painter's origin, sized by the
// device's resolution (a printer must print the full page: setFullPage).
// The painter's state is restored afterwards.
void PaintPage(QPainter& painter, const Page& page);

// As PaintPage with an extra scale (the designer's zoom), in device pixels.
void PaintPageScaled(QPainter& painter, const Page& page, double pixelsPerMm);

}  // namespace report
