#pragma once

namespace framework {

// Design units to pixels: `val` × the layout scale.
double layoutScale(double val);
// The position `val` above the stage's bottom edge.
double layoutBottom(double val);
// The position that centres an object of `descWidth` in the area at `srcPos` of `srcWidth` (the offset is
// cut towards zero to a whole number).
double layoutCenter(double srcPos, double srcWidth, double descWidth);

}  // namespace framework
