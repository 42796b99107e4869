#pragma once
// The statistics groups of the run: which statistics (flow, sediment,
// salinity) are gathered and written.

namespace xur {

struct stat_groups {
  bool flow_on = false;
  bool sed_on = false;
  bool salt_on = false;
};

}  // namespace xur
