/*
 * Converts design coordinates to stage positions, reading the layout scale and stage height from
 * RuntimeInfo on each call, so nothing is cached here.
 */
#include "framework/util/Layout.h"

#include <cmath>

#include "framework/core/RuntimeInfo.h"

namespace framework {

double layoutScale(double val) {
    return val * RuntimeInfo::currentLayoutScale();
}

double layoutBottom(double val) {
    return RuntimeInfo::currentStageHeight() - val;
}

// With srcPos 10, widths 100 and 45, the offset 27.5 is cut to 27, giving 37; a wider object, 145,
// gives -22 and so -12.
double layoutCenter(double srcPos, double srcWidth, double descWidth) {
    return srcPos + std::trunc((srcWidth - descWidth) * 0.5);
}

}  // namespace framework
