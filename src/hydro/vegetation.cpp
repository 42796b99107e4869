// Vegetation drag. A stand of stems of diameter D and density N (stems per
// m^2) up to the height hv = min(veg_height, h) takes from the flow
//
//   F = 0.5 Cd f D hv^2 N / h |U| A
//
// on the diagonal of the momentum equation of a cell of area A (Cd the
// fixed coefficient 0.75, f the fixed height factor 1).

#include "hydro/vegetation.h"

#include <algorithm>

#include "frame/card_values.h"
#include "frame/diag.h"
#include "frame/free_format.h"
#include "hydro/vegetation_state.h"
#include "input/dataset_readers.h"
#include "run/model_run.h"

namespace xur {

void veg_default(veg_state& veg) {
  veg.veg_diameter = 0.0064f;
  veg.drag_coef = 0.75f;
  veg.veg_height = 1.0f;
  veg.height_factor = 1.0f;
}

bool veg_cards(model_run& run, veg_state& veg, card_stream& cards, const std::string& keyword) {
  diag_state& d = run.diag;
  if (keyword == "INCLUDE_VEGETATION") {
    std::string word;
    card_word(d, cards, word);
    if (word == "ON") veg.veg_on = true;
  } else if (keyword == "VEGETATION_STEM_DENSITY") {
    free_input in(cards.line());
    std::string key, file, path;
    const int status = in.read(key, file, path);
    if (status != read_ok) card_value_error(d, cards.line(), status);
    veg.stem_density_file = file;
    veg.stem_density_path = path;
  } else if (keyword == "VEGETATION_DIAMETER") {
    card_real(d, cards, veg.veg_diameter);
  } else if (keyword == "VEGETATION_HEIGHT") {
    card_real(d, cards, veg.veg_height);
  } else {
    return false;
  }
  return true;
}

void veg_print(model_run& run, const veg_state& veg) {
  diag_write_block(run.diag, {"", veg.veg_on ? "Vegetation Flow Drag:           ON"
                                             : "Vegetation Flow Drag:           OFF"});
}

void veg_init(model_run& run, veg_state& veg) {
  veg.veg_density.resize(run.geometry.ncellsD, 0.0f);
  int status = 0;
  read_scal_dset_nolu(run, veg.stem_density_file, veg.stem_density_path, veg.veg_density, status);
}

void veg_drag(model_run& run, const veg_state& veg) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  const real a = 0.5f * veg.drag_coef * veg.height_factor * veg.veg_diameter;
  for (int i = 1; i <= g.ncells; ++i) {
    const real hv = std::min(veg.veg_height, f.h(i));
    f.sp(i) -= a * hv * hv * veg.veg_density(i) / f.h(i) * f.uv(i) * g.areap(i);
  }
}

}  // namespace xur
