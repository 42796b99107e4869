#pragma once
// The solver set-up that the card reader calls (solver_default,
// solver_alloc) is declared with the solver settings.

#include "numerics/solver_settings.h"
