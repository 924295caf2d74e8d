#pragma once

#include "game/data/room/LoginSuccData.h"
#include "platform/display/Sprite.h"

namespace game {

class GameRoomScreen;

// The action bar: check, call, fold and raise, the automatic choices, the quick sit-down and rebuy offers
// and the room information. Static; reset() drops it (test harness only).
class OperationManager {
  public:
    static void initialize(GameRoomScreen& screen, int childrenIndex);
    static void addEvents();
    static void removeEvents();
    // The bar's holder, which the screen slides in and out.
    static platform::Sprite* buttonContainer();
    static void handleLoginSucc(const LoginSuccData& record);

    // Case 0: check, fold and raise shown disabled; also cancels the bar's own turn time-out.
    static void showDisabledCase();
    static void showEnabledCase1();
    static void showEnabledCase2();
    static void showEnabledCase3();
    static void showEnabledCase4();
    static void showEnabledCase5();
    static void applyCaseFlag();
    static void applyAutoOperation();
    static void setCurrentMaxBetInChips(double value);
    static void setCurrentMaxRaiseChips(double value);
    static void setOperationTurnToData(double callChips, double minRaiseChips, double maxRaiseChips);
    // A new street.
    static void refresh();
    static void cleanUp();

    static void showQuickSitdownBtn(double minBuyIn, double maxBuyIn);
    static void showRoomTip();
    static void showShowHandCardBtn();
    static void showBuyInAgainBtn();
    static void setRoomInfoLabel(int tid, double smallBlind);
    static bool quickSitdownBtnVisible();
    static bool roomTipVisible();

    static void reset();

    static inline int caseFlag = 0;
    static inline int currentCase = 0;
    static inline int currentCheckFlag = -1;
    static inline bool hasRaise = false;
    static inline double myBetInChips = 0;
    static inline double currentMaxBetInChips = 0;
    static inline double currentMaxRaiseChips = 0;
    static inline bool isSelfFold = false;
};

}  // namespace game
