#pragma once

#include <cairo.h>

#include <string>

#include "Draw.h"

namespace artgen {

// Clean line icons, drawn centred in a square box of the given side. Unknown shapes draw a ring.
class Icons {
  public:
    static void draw(cairo_t* cr, const std::string& shape, double cx, double cy, double side, Colour colour);
    static bool known(const std::string& shape);
};

}  // namespace artgen
