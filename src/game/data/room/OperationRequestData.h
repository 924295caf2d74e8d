#pragma once

namespace game {

// A betting action: fold and check carry 0; call carries the amount to call, raise or go all-in.
struct OperationRequestData {
    static constexpr int OP_TYPE_FOLD = 1;
    static constexpr int OP_TYPE_CHECK = 2;
    static constexpr int OP_TYPE_CALL = 3;

    int operationType = 0;
    double betMoney = 0;
};

}  // namespace game
