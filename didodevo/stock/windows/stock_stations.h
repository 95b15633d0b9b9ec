#pragma once
// STOCKSTATIONS: the "Stations And Production Streams" page of the stock
// details window: the stations the item's pieces go through (cutting,
// cutting when toughened, toughening, assembly) and the production streams
// of its cutting, toughening and assembly. Toughening is offered only to an
// item with a toughened price; assembly only to the assembled types (the
// others choose their cutting instead). A reference the lists lack (or a
// choice on a disabled box) is kept as stored: only choices the user made
// are written.
#include <array>

#include "peldll/windows/pel_data_window.h"
#include "peldll/windows/styled_labels.h"
#include "platform/runtime/value.h"

namespace didodevo::stock {

// {DESCRIPT, STATIONREF} of every station of the type ("1" cutting, "3"
// toughening, "5" assembly ...), by name.
runtime::Array ASTATION(const std::string& stationType);
// {STREAMNAME, STREAMREF} of the streams with a cutting (kind 1),
// toughening (2) or assembly (3) station, in record order.
runtime::Array APRODUCTIONSTREAM(int kind);

class STOCKSTATIONS : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  explicit STOCKSTATIONS(peldll::PageOf page);

  peldll::PelcomboBox* mSCUT = nullptr;
  peldll::PelcomboBox* mSCTOUGH = nullptr;
  peldll::PelcomboBox* mSTOUGH = nullptr;
  peldll::PelcomboBox* mSASSEM = nullptr;
  peldll::PelcomboBox* mPCUT = nullptr;
  peldll::PelcomboBox* mPTOUGH = nullptr;
  peldll::PelcomboBox* mPASSEM = nullptr;

  void GetData() override;
  bool SaveData(xbase::DataServer& server) override;

 private:
  struct Box {
    peldll::PelcomboBox* box;
    const char* field;
    double loaded = 0;
  };
  std::array<Box, 7> boxes_{};
};

}  // namespace didodevo::stock
