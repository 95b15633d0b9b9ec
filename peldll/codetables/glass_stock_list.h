#pragma once
// GlassStockListBase: the list of the glass stock ("Glass Stock List"), by
// name and then thickness (order "product"). Find asks for a name and goes
// to the first glass whose name begins with it (or the first after it).
#include <memory>
#include <string>

#include "peldll/tables/corvan_glass_stock.h"
#include "peldll/windows/browse_data.h"

namespace peldll {

class GlassStockListBase : public BrowseData {
  Q_OBJECT

 public:
  explicit GlassStockListBase(QObject* owner, const runtime::Array& extra = {});
  // The grid lets go of the table before the table closes.
  ~GlassStockListBase() override;

  // Asks for the name in the "Find a Stock Item" dialog; then FindText.
  Q_INVOKABLE void Find();
  // Soft seek of the upper-cased text in order "product"; the grid follows.
  void FindText(const std::string& text);

  CorvanGlassStock& stock() { return *stock_; }

 private:
  std::unique_ptr<CorvanGlassStock> stock_;
};

}  // namespace peldll
