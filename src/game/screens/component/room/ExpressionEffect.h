#pragma once

#include "game/data/room/ExpressionData.h"

namespace game {

// An expression over a seat: the frame run "expression-<id>-" of the atlas "room-hd", looping for 2500 ms
// centred over the seat's place, its top a little above the place. An expression that cost money lowers
// the seat's chips by the cost (on the own seat with the cost rising from it).
class ExpressionEffect {
  public:
    static constexpr int MAX_EXPRESSION_ID = 30;
    static constexpr double DURATION_MS = 2500;
    static constexpr double SCALE = 1.3;
    // Design units of the run's top above the place's top edge.
    static constexpr double ABOVE_PLACE = 12;

    // Ids outside 1..30 and empty seats show nothing.
    static void playExpression(const ExpressionData& data);
};

}  // namespace game
