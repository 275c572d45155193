#pragma once
// Medians and spreads of repeated measurements.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

struct Summary {
  double median = 0;  // of the runs
  double low = 0;     // the 10th percentile
  double high = 0;    // the 90th percentile
  int runs = 0;
};

inline Summary summarise(std::vector<double> values) {
  Summary s;
  s.runs = static_cast<int>(values.size());
  if (values.empty()) return s;
  std::sort(values.begin(), values.end());
  auto at = [&](double q) { return values[static_cast<size_t>(q * (values.size() - 1) + 0.5)]; };
  s.median = at(0.5), s.low = at(0.1), s.high = at(0.9);
  return s;
}

inline std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// "1.23 (1.10-1.40)": the median and the 10th to 90th percentile.
inline std::string show(const Summary& s, int decimals = 2) {
  if (s.runs == 0) return "-";
  return fixed(s.median, decimals) + " (" + fixed(s.low, decimals) + "-" + fixed(s.high, decimals) +
         ")";
}

}  // namespace bench
