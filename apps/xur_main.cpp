#include <memory>
#include <string>
#include <vector>

#include "driver/model_main.h"
#include "frame/diag.h"
#include "run/model_run.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  auto run = std::make_unique<xur::model_run>();
  try {
    xur::model_main(*run, args);
  } catch (const xur::fatal_stop&) {
    return 1;
  }
  return 0;
}
