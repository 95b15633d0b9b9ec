#pragma once
// The grids of order items and of services as they concern one station:
// what it has scheduled, pending or done, what a batch holds, what stands
// at a location. STATIONITEMBROWSER and STATIONSERVICEBROWSER bind a list's
// grid to its view with the station kind's columns, captions, widths,
// brushes and computed columns, and colour the rows: re-batched red, done
// at the station blue, in a batch of the station dark red, on a running
// sheet green (despatch), each on the alternate background on even rows.
#include <QBrush>
#include <QColor>
#include <string>
#include <vector>

#include "peldll/windows/bbrowser_color.h"

namespace didodevo {
class DELIVERYLISTPROD;
class DELSERVLIST;
}  // namespace didodevo

namespace didodevo::production {

// The column backgrounds (their colours, whatever their names say).
QBrush BRUSHPINK();    // 255, 230, 230: required
QBrush BRUSHGREEN();   // 230, 230, 255: available
QBrush BRUSHYELLOW();  // 230, 255, 230: processed
QBrush BRUSHRED();     // 240, 200, 130: re-batch number

// The row text colours.
QColor RebatchedColour();  // 255, 40, 40
QColor DoneColour();       // 0, 0, 205
QColor BatchedColour();    // 139, 35, 35
QColor OnSheetColour();    // 0, 205, 0

// A location's trimmed description, a blank and its colour's name; empty
// for 0 or a location not found. The locations are read from one table
// kept open for the run.
std::string LOCATIONDISPLAY(double locref);

// kind: the station's STATTYPE, "1" cutting, "7" washing, "3" toughening,
// "5" assembly or "4" despatch (servicing and painting list services);
// location, stock: add those columns; contextMenu: the shell menu's groups.
void STATIONITEMBROWSER(peldll::BBROWSERCOLORBASE& grid, DELIVERYLISTPROD& items, bool location,
                        const std::string& kind, bool stock, const std::vector<int>& contextMenu = {});
// services: the view the grid shows; items: the order items related to it,
// on the item of the current service.
void STATIONSERVICEBROWSER(peldll::BBROWSERCOLORBASE& grid, DELSERVLIST& services, DELIVERYLISTPROD& items);

}  // namespace didodevo::production
