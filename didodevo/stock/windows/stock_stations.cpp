/*
 * Fills seven drop-down lists from the station and production stream tables and ties each one to a
 * column of the stock record. The constructor builds the lists, then the table pairing box with
 * column, and only then calls PostInit. GetData and SaveData both walk that table: the first
 * selects each stored reference by its code and remembers it, the second writes the codes that
 * differ from what was remembered.
 */
#include "didodevo/stock/windows/stock_stations.h"

#include <QGridLayout>
#include <algorithm>

#include "didodevo/data/production/pstream.h"
#include "didodevo/data/production/station.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::stock {

namespace {

// A value that is not a number counts as 0, so callers can compare and cast without testing the
// type.
double Number(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

// Text at index 0, code at index 1: Combo reads the pairs by these positions.
runtime::Value Pair(const std::string& text, double code) {
  return runtime::Value(runtime::Array{runtime::Value(text), runtime::Value(code)});
}

peldll::PelcomboBox* Combo(QWidget* parent, const char* name, const runtime::Array& pairs) {
  auto* box = new peldll::PelcomboBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  for (const runtime::Value& p : pairs) {
    const runtime::Array& pair = p.array();
    box->addItem(QString::fromStdString(runtime::Trim(pair[0].text())), static_cast<int>(pair[1].number()));
  }
  // Qt selects the first item put into an empty combo box. The selection is cleared because
  // SaveData takes any index from 0 up as a choice.
  box->setCurrentIndex(-1);
  return box;
}

peldll::PelFixedText* Heading(QWidget* parent, const char* text) {
  auto* label = new peldll::PelFixedText(parent, text);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  return label;
}

}  // namespace

runtime::Array ASTATION(const std::string& stationType) {
  std::vector<std::pair<std::string, double>> rows;
  didodevo::STATION stations;
  if (stations.isOpen()) {
    (void)stations.setOrder(0);
    for (bool more = stations.goTop(); more && !stations.eof(); more = stations.skip(1)) {
      // The stored type is compared trimmed, so a padded "3 " still matches "3".
      if (runtime::AllTrim(stations.fieldGet("STATTYPE").text()) != stationType) continue;
      rows.emplace_back(runtime::Trim(stations.fieldGet("DESCRIPT").text()), Number(stations, "STATIONREF"));
    }
  }
  // Names sort without regard to case, and the stable sort leaves names that differ only in case
  // in the order they were read.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return runtime::Upper(a.first) < runtime::Upper(b.first); });
  runtime::Array pairs;
  for (const auto& [name, ref] : rows) pairs.push_back(Pair(name, ref));
  return pairs;
}

runtime::Array APRODUCTIONSTREAM(int kind) {
  // Any other kind has no column and gives an empty list before the table is opened.
  const char* column = kind == 1 ? "CUT" : kind == 2 ? "TOUGH" : kind == 3 ? "ASSEMBLY" : nullptr;
  runtime::Array pairs;
  if (!column) return pairs;
  didodevo::PSTREAM streams;
  if (!streams.isOpen()) return pairs;
  (void)streams.setOrder(0);
  for (bool more = streams.goTop(); more && !streams.eof(); more = streams.skip(1)) {
    if (Number(streams, column) == 0) continue;
    pairs.push_back(Pair(runtime::Trim(streams.fieldGet("STREAMNAME").text()), Number(streams, "STREAMREF")));
  }
  return pairs;
}

STOCKSTATIONS::STOCKSTATIONS(peldll::PageOf page) : PelDataWindow(page, {}) {
  setObjectName("STOCKSTATIONS");
  setWindowTitle("Stock Details");
  const runtime::Array toughening = ASTATION("3");
  mSCUT = Combo(this, "MSCUT", ASTATION("1"));
  mSCTOUGH = Combo(this, "MSCTOUGH", toughening);
  mSTOUGH = Combo(this, "MSTOUGH", toughening);
  mSASSEM = Combo(this, "MSASSEM", ASTATION("5"));
  mPCUT = Combo(this, "MPCUT", APRODUCTIONSTREAM(1));
  mPTOUGH = Combo(this, "MPTOUGH", APRODUCTIONSTREAM(2));
  mPASSEM = Combo(this, "MPASSEM", APRODUCTIONSTREAM(3));
  auto* grid = new QGridLayout(this);
  grid->addWidget(Heading(this, "Cutting Station"), 0, 1);
  grid->addWidget(Heading(this, "Production Stream"), 0, 2);
  grid->addWidget(new peldll::PelFixedText(this, "Annealed"), 1, 0);
  grid->addWidget(mSCUT, 1, 1);
  grid->addWidget(mPCUT, 1, 2);
  grid->addWidget(new peldll::PelFixedText(this, "Toughened:"), 2, 0);
  grid->addWidget(mSCTOUGH, 2, 1);
  grid->addWidget(Heading(this, "Toughening Station"), 3, 1);
  grid->addWidget(mSTOUGH, 4, 1);
  grid->addWidget(mPTOUGH, 4, 2);
  grid->addWidget(Heading(this, "Assembly Station"), 5, 1);
  grid->addWidget(mSASSEM, 6, 1);
  grid->addWidget(mPASSEM, 6, 2);
  grid->setRowStretch(7, 1);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(2, 1);
  // GetData and SaveData loop over this array, whose box pointers are null until here, so it is
  // filled before PostInit.
  boxes_ = {{{mSCUT, "STATIONREF"},
             {mSTOUGH, "STATIONT"},
             {mSCTOUGH, "STATIONCT"},
             {mSASSEM, "STATIONA"},
             {mPCUT, "PSCUT"},
             {mPTOUGH, "PSTOUGH"},
             {mPASSEM, "PSASSEM"}}};
  PostInit();
  // Without a current record there is no price or type to judge by, and the boxes stay enabled.
  if (!server() || server()->eof()) return;
  xbase::DataServer& s = *server();
  if (Number(s, "TOUGH1") <= 0) {
    mSTOUGH->setEnabled(false);
    mPTOUGH->setEnabled(false);
  }
  // Types 1 to 6 choose cutting and the rest assembly: 6 disables the assembly boxes, while 7, or
  // a missing type read as 0, disables the cutting ones.
  const int type = static_cast<int>(Number(s, "TYPE"));
  const bool cut = type >= 1 && type <= 6;
  mSASSEM->setEnabled(!cut);
  mPASSEM->setEnabled(!cut);
  mSCUT->setEnabled(cut);
  mPCUT->setEnabled(cut);
}

void STOCKSTATIONS::GetData() {
  if (!server() || server()->eof()) return;
  for (Box& b : boxes_) {
    b.loaded = Number(*server(), b.field);
    // A reference the list lacks gives index -1 and an empty box. With 12 stored but not listed,
    // loaded is 12, nothing is selected, and SaveData passes the column over.
    b.box->setCurrentIndex(b.box->findData(static_cast<int>(b.loaded)));
  }
}

bool STOCKSTATIONS::SaveData(xbase::DataServer& s) {
  for (const Box& b : boxes_) {
    if (b.box->currentIndex() < 0) continue;  // nothing chosen: as stored
    const double chosen = b.box->valueAt(b.box->currentIndex());
    if (chosen != b.loaded && !s.fieldPut(b.field, runtime::Value(chosen))) return false;
  }
  // The remembered values move on only after every put has succeeded. When one fails, loaded still
  // holds the old references, so the next save puts all the changed columns again.
  for (Box& b : boxes_) {
    if (b.box->currentIndex() >= 0) b.loaded = b.box->valueAt(b.box->currentIndex());
  }
  return true;
}

}  // namespace didodevo::stock
