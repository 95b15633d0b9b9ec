/*
 * Decides which glass carries a pane under wind. ReadSpanTable loads the curve coefficients once,
 * and WindLoadingSpanCheck walks them and asks SpanCheck about each row whose glass type is still
 * open. SpanCheck picks the support band from the aspect ratio, compares the pane with the row's
 * own curve at the ultimate pressure, then with the last row's curve at the serviceability
 * pressure. The order of the rows therefore matters throughout.
 */
#include "didodevo/glassselection/span_check.h"

#include <algorithm>
#include <cmath>

#include "platform/os/path_resolve.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"

namespace didodevo::glassselection {

namespace {
// The position here is the index into SpanRow::k, and the text is the ending of the column names,
// so both depend on this order.
const char* const kBands[9] = {"000", "100", "125", "150", "175", "200", "250", "300", "500"};

// A product of a span and a factor made whole, toward zero.
double Whole(double v) { return std::trunc(v); }
}  // namespace

int BandIndex(const std::string& band) {
  for (int i = 0; i < 9; ++i) {
    if (band == kBands[i]) return i;
  }
  return -1;
}

std::string BandOf(double ar) {
  if (ar == 0) return "000";
  static const struct {
    double bound;
    const char* code;
  } kBounds[] = {{1, "100"}, {1.25, "125"}, {1.5, "150"}, {1.75, "175"},
                 {2, "200"}, {2.5, "250"},  {3, "300"},   {5, "500"}};
  // The bounds rise, so the first that holds is the tightest: 1.6 passes over 1.5 and stops at
  // "175".
  for (const auto& b : kBounds) {
    if (ar <= b.bound) return b.code;
  }
  return "000";
}

std::optional<double> SpanGet(const SpanRow& row, double p, const std::string& band) {
  int b = BandIndex(band);
  if (b < 0) return std::nullopt;
  const auto& k = row.k[static_cast<size_t>(b)];
  double w = p + k[1];
  if (w == 0 && k[2] < 0) return std::nullopt;
  // A negative base with a fractional exponent has no real power, so the sign is taken out first:
  // w = -4 with K3 = 0.5 gives -2, not NaN.
  double v = w >= 0 ? k[0] * std::pow(w, k[2]) + k[3] : k[0] * -std::pow(std::fabs(w), k[2]) + k[3];
  if (!std::isfinite(v)) return std::nullopt;
  return std::floor(v);
}

long SpanAllowable(double multiplier, double offset, double exponent, double addend, double pressure) {
  const double v = multiplier * std::pow(pressure + offset, exponent) + addend;
  // Converting NaN or infinity to long is undefined, so it is caught before the cast.
  if (!std::isfinite(v)) return 0;
  return static_cast<long>(std::trunc(v));
}

double MinimumThickness(int type, double t) {
  static const double kLamLimits[] = {5, 6, 8, 10, 12, 16, 20, 24};
  static const double kLamMin[] = {4.6, 5.6, 7.6, 9.6, 11.6, 15.4, 19.4, 23.4};
  static const double kFloatLimits[] = {3, 4, 5, 6, 8, 10, 12, 15, 19, 25};
  static const double kFloatMin[] = {2.8, 3.8, 4.8, 5.8, 7.7, 9.7, 11.7, 14.5, 18, 23.5};
  if (type == 2) {
    for (int i = 0; i < 8; ++i) {
      // The limits are upper bounds: a nominal 7 falls under 8 and gives 7.6. Above 24 the result
      // is 0, which SpanCheck refuses.
      if (t <= kLamLimits[i]) return kLamMin[i];
    }
    return 0;
  }
  if (type == 16) return t == 6 ? 5 : 0;
  for (int i = 0; i < 10; ++i) {
    if (t <= kFloatLimits[i]) return kFloatMin[i];
  }
  return 0;
}

bool SpanCheck(const SpanRow& row, const SpanRow& last, double pu, double ps, double ar, double s1, double s2,
               double fu, double fs, int type) {
  const std::string band = BandOf(ar);
  std::optional<double> ultimate = SpanGet(row, pu, band);
  if (!ultimate) return false;
  double l1 = Whole(*ultimate * fu);
  // The comparison is strict: a span of 1533 with factor 0.7 becomes 1073, so a size of 1072
  // passes and 1073 does not.
  if (!(s2 < l1)) return false;
  std::optional<double> service = SpanGet(last, ps, band);
  if (!service) return false;
  double l2 = Whole(*service * fs);
  double minimum = MinimumThickness(type, last.thick);
  if (minimum <= 0) return false;
  // Here the limit is a ratio of the shorter side to the minimum thickness, taken from the last
  // row and not the row under test. Sizes 1200 and 900 over 5.8 give about 155.2, which passes
  // from a limit of 156.
  double ratio = std::min(s1, s2) / minimum;
  return ratio < l2;
}

std::optional<std::vector<SpanRow>> ReadSpanTable(const std::string& folder, std::string* error) {
  const std::string path = os::ResolvePath(folder + "/Span1288.dbf");
  if (path.empty()) {
    if (error) *error = "Span1288.dbf is not in the data folder";
    return std::nullopt;
  }
  xbase::Table t;
  xbase::OpenOptions options;
  options.shared = true;
  options.readOnly = true;
  options.structuralIndex = false;
  xbase::Status st = t.open(path, options);
  if (!st.ok()) {
    if (error) *error = st.message();
    return std::nullopt;
  }
  std::vector<SpanRow> rows;
  int thick = t.fieldPos("THICK"), gtypen = t.fieldPos("GTYPEN");
  if (thick <= 0 || gtypen <= 0) {
    if (error) *error = "Span1288.dbf lacks the columns THICK and GTYPEN";
    return std::nullopt;
  }
  int pos[9][4];
  for (int b = 0; b < 9; ++b) {
    // Coefficient first, then band: K1 of band "125" is read from ASP1125.
    for (int k = 0; k < 4; ++k) pos[b][k] = t.fieldPos("ASP" + std::to_string(k + 1) + kBands[b]);
  }
  for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) {
    SpanRow r;
    r.thick = t.fieldGet(thick).number();
    r.gtypen = static_cast<int>(t.fieldGet(gtypen).number());
    for (int b = 0; b < 9; ++b) {
      // A missing coefficient column reads as 0. With all four missing the span is 0, which no
      // pane passes.
      for (int k = 0; k < 4; ++k) r.k[b][k] = pos[b][k] > 0 ? t.fieldGet(pos[b][k]).number() : 0;
    }
    rows.push_back(r);
  }
  return rows;
}

std::vector<WindRow> WindLoadingSpanCheck(const std::vector<SpanRow>& rows, double pu, double ps, double fu, double fs,
                                          double ar, double s1, double s2) {
  std::vector<WindRow> list;
  if (rows.empty()) return list;
  // The last row sets the serviceability limit for every check and is also tested as a glass of
  // its own.
  const SpanRow& last = rows.back();
  struct Kind {
    int type;
    const char* description;
    bool open = true;
  } kinds[] = {{1, "Annealed Glass"}, {4, "Toughened Glass"}, {8, "Heat Strengthened Glass"}, {2, "Laminated Glass"}};
  for (const SpanRow& row : rows) {
    int type = row.gtypen == 2048 || row.gtypen == 8192 ? 2 : row.gtypen;
    for (Kind& k : kinds) {
      if (!k.open || k.type != type) continue;
      if (SpanCheck(row, last, pu, ps, ar, s1, s2, fu, fs, k.type)) {
        list.push_back({runtime::AllTrim(runtime::Str(row.thick, 10, 2)), k.description, k.type});
        // The type is closed at its first pass, so the listed thickness is the least one only if
        // the table runs from thin to thick.
        k.open = false;
      }
      break;
    }
  }
  return list;
}

}  // namespace didodevo::glassselection
