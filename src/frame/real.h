#pragma once

namespace xur {

// The model's working precision. Every "real" quantity of the model goes
// through this alias so that the precision can change in one place.
using real = float;

}  // namespace xur
