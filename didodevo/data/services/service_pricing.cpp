/*
 * Prices a service for a client by composing column names from glass kind, level and band, then
 * choosing between the client's special cell and the service's own.
 */
#include "didodevo/data/services/service_pricing.h"

#include "didodevo/data/services/cliserv.h"

namespace didodevo::services {

GlassKind GlassKindOf(bool toughened, bool laminated) {
  return toughened ? GlassKind::kToughened : laminated ? GlassKind::kLaminated : GlassKind::kAnnealed;
}

std::string KindPrefix(GlassKind kind) {
  switch (kind) {
    case GlassKind::kAnnealed:
      return "an";
    case GlassKind::kLaminated:
      return "lam";
    case GlassKind::kToughened:
      return "tough";
  }
  return "an";
}

int ThicknessBand(double thickness, const std::array<double, 4>& limits) {
  for (int b = 0; b < 4; ++b) {
    // The first limit not below the thickness wins, so the limits must ascend: with 4, 6, 10 and
    // 12, a thickness of 6 gives band 2 and 6.5 gives band 3.
    if (thickness <= limits[b]) return b + 1;
  }
  return 5;
}

std::string SpecialCellName(GlassKind kind, int band) { return KindPrefix(kind) + "1" + std::to_string(band); }

std::string ServiceCellName(GlassKind kind, int level, int band) {
  return KindPrefix(kind) + std::to_string(level) + std::to_string(band);
}

double ResolvedServicePrice(double special, double serviceCell) { return special >= 0 ? special : serviceCell; }

double ClientServicePrice(SPECIALSERVICELOOKUP& specials, xbase::DataServer& service, double client, GlassKind kind,
                          int level, int band, bool specialOnly) {
  const double special =
      specials.SEEKSERVICE(client, service.fieldGet("SERVICEREF").number(), SpecialCellName(kind, band));
  // The service's cell is read even when the special price wins; only specialOnly skips that read.
  // A special of -1 with a cell of 12.5 gives 12.5, or 0 under specialOnly.
  return ResolvedServicePrice(special, specialOnly ? 0 : service.fieldGet(ServiceCellName(kind, level, band)).number());
}

}  // namespace didodevo::services
