#pragma once
// Mean, amplitude and phase of a tide: mean + a cos wt + b sin wt fitted
// to samples by least squares, for the tidal channel runs.

#include <cmath>
#include <cstddef>
#include <vector>

namespace xur::test {

struct tide_fit {
  double mean = 0.0, amp = 0.0, lag_deg = 0.0;  // lag positive: behind the forcing
};

inline tide_fit fit_tide(const std::vector<double>& t, const std::vector<double>& eta, double omega) {
  double m[3][4] = {};
  for (std::size_t n = 0; n < t.size(); ++n) {
    const double row[3] = {1.0, std::cos(omega * t[n]), std::sin(omega * t[n])};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) m[i][j] += row[i] * row[j];
      m[i][3] += row[i] * eta[n];
    }
  }
  for (int i = 0; i < 3; ++i) {
    for (int r = 0; r < 3; ++r) {
      if (r == i) continue;
      const double f = m[r][i] / m[i][i];
      for (int c = 0; c < 4; ++c) m[r][c] -= f * m[i][c];
    }
  }
  const double a = m[1][3] / m[1][1], b = m[2][3] / m[2][2];
  return {m[0][3] / m[0][0], std::hypot(a, b), std::atan2(b, a) * 180.0 / 3.14159265358979323846};
}

}  // namespace xur::test
