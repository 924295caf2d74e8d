#pragma once

namespace game {

// An expression shown by a seat; `minusMoney` is what it cost the seat.
struct ExpressionData {
    int seatId = -1;
    int expressionType = 0;
    int expressionId = 0;
    double minusMoney = 0;
    double totalMoney = 0;
};

}  // namespace game
