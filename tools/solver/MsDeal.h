#pragma once

#include "solver/FreeCell.h"

namespace solver {

// The classic numbered FreeCell deals (1..1,000,000 and beyond): the public
// linear-congruential shuffle, dealt row by row into eight columns.
FreeCellPosition msDeal(unsigned number);

}  // namespace solver
