/*
 * Declares a table of up to 50 timers, each reached by name or by the index that watch_start hands
 * out.
 */
#pragma once
// Named stopwatches that add up wall-clock and processor time.

#include <string>
#include <string_view>
#include <vector>

namespace xur {

struct diag_state;
struct clock_state;

struct watch_record {
  // Set by the first start and kept through stops, whereas running is true only between a start
  // and its stop.
  bool active = false;
  bool running = false;
  std::string name;  // 30 characters, blank-padded
  double cpu_start = 0.0;
  double cpu_total = 0.0;
  double clock_start = 0.0;
  double clock_total = 0.0;
};

struct watch_table {
  static constexpr int max_watches = 50;
  std::vector<watch_record> watches;  // 1-based through index - 1
  // Records in use; watches itself is filled to max_watches at creation, so its size does not
  // tell.
  int count = 0;
  bool created = false;
  watch_record templ;
};

void watch_defaults(watch_table& t);
void watch_init(watch_table& t);
int watch_index(watch_table& t, diag_state& d, std::string_view name);
void watch_start(watch_table& t, diag_state& d, clock_state& c, std::string_view name, int* index = nullptr);
void watch_stop(watch_table& t, diag_state& d, clock_state& c, const std::string* name, const int* index);
void watch_print(const watch_table& t, diag_state& d);
void watch_print_flag(diag_state& d);
void watch_free(watch_table& t);

}  // namespace xur
