#pragma once
// The labels a station prints at tag-out: a tag-out label for each piece
// tag booked at a toughening station that names a tag-out label layout, and
// an assembly label for each assembly header whose available assemblies a
// tag changed, at a station set to print them. The layout a station names
// is taken only from the report definitions folder.
#include <functional>
#include <string>

#include "platform/gui/services.h"

namespace didodevo::production {

class StationTagging;

// The layout to print for the name a station record holds: a bare file
// name as it stands (the report register finds it in the definitions
// folder), a path only when it lies in that folder (as its canonical
// path); empty for a blank name, "." or "..", or a path elsewhere.
std::string StationLabelLayout(const std::string& stored);

// Prints one label of item delref with the station's layout. A layout
// outside the definitions folder is told ("Label Layout <name> Not In The
// Layouts Folder - Label Not Printed"), an item not found "Label Not
// Printed - Item Seek Failed"; false then.
bool PrintStationLabel(double delref, const std::string& storedLayout);

// Whether a tag-out at the station prints the assembly labels: the
// station's "Print Assembly Label At Tag Out" with a layout to print.
bool AssemblyLabelsAtTagOut(double station);

// The labels of a tag-out of delref that tagging booked: the tag-out
// label (by piece, at a toughening station naming LABELFILEO) and an
// assembly label (LABELFILE) for each assembly whose available count the
// tag changed, at a station with LASLABEL set. Returns the labels printed.
int TagOutLabels(StationTagging& tagging, double delref);

// Whether a tag-out prints the delivery docket of order: unless its
// delivery area is on file and set to suppress the dockets. An order not on
// file prints none.
bool DeliveryDocketPrints(double order);

// The step that prints the label run with a layout, when one is offered by
// this name (tests offer one); else the report printing.
inline constexpr gui::Service<void(const std::string& layout)> kLabelRunPrinter{"LabelRunPrinter"};

}  // namespace didodevo::production
