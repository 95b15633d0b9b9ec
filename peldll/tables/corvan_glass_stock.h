#pragma once
// CorvanGlassStock: the glass stock as its readers use it: one yes/no test
// per glass type on the current row's bit set GTYPEN, and the weight of the
// row's glass. Same file, columns, orders and label as CGStock.
#include <cstdint>

#include "peldll/tables/cg_stock.h"

namespace peldll {

// The glass-type bits of GTYPEN.
enum GlassType : uint32_t {
  kAnnealed = 1,
  kLaminated = 2,
  kToughened = 4,
  kHeatStrengthened = 8,
  kWired = 16,
  kPatterned = 32,
  kObscure = 64,
  kLowEnergy = 128,
  kMirror = 256,
  kVBMirror = 512,
  kToughenedLam = 1024,
  kHeatStrengthenedLam = 2048,
  kLaminatedD = 4096,
};

class CorvanGlassStock : public CGStock {
 public:
  explicit CorvanGlassStock(const OpenArgs& args = {}) : CGStock(DeferOpen{}) { Init(args); }

  // True when the current row's GTYPEN (as a 32-bit integer) has the bit.
  virtual bool ShowAnnealed() { return Has(kAnnealed); }
  virtual bool ShowLaminated() { return Has(kLaminated); }
  virtual bool ShowToughened() { return Has(kToughened); }
  virtual bool ShowHeatStrengthened() { return Has(kHeatStrengthened); }
  virtual bool ShowWired() { return Has(kWired); }
  virtual bool ShowPatterned() { return Has(kPatterned); }
  virtual bool ShowObscure() { return Has(kObscure); }
  virtual bool ShowLowEnergy() { return Has(kLowEnergy); }
  virtual bool ShowMirror() { return Has(kMirror); }
  virtual bool ShowVBMirror() { return Has(kVBMirror); }
  virtual bool ShowToughenedLam() { return Has(kToughenedLam); }
  virtual bool ShowHeatStrengthenedLam() { return Has(kHeatStrengthenedLam); }
  // Kilograms of a pane of this row's glass, width and height in mm (taken
  // as whole numbers); 0 when either is 0.
  virtual double WeightActual(double width, double height);
  // Kilograms of one square metre of this row's glass.
  virtual double WeightMetre();
  virtual bool ShowLaminatedD() { return Has(kLaminatedD); }

 private:
  bool Has(uint32_t bit);
};

}  // namespace peldll
