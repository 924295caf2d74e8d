#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/core/service/HttpReply.h"
#include "game/model/SuperLottoVO.h"
#include "game/screens/component/common/DefaultPopUp.h"

namespace platform {
class Label;
class Image;
}  // namespace platform

namespace game {

class CardType;
class Juhua;

// The super-lotto prize popup: the winning hand with its five cards, the share of the pool its prize class
// pays and the amount, while the prize is claimed from the web CGI at once. A claim is tried three times in a
// row; then a dialog offers one more try per press. A reply always belongs to the prize it was sent for: one
// that comes after another prize is shown changes nothing of the shown one. The popup never changes the
// player's balance.
class SuperLottoReward : public DefaultPopUp {
  public:
    static constexpr int MAX_AUTO_ATTEMPTS = 3;

    SuperLottoReward();
    ~SuperLottoReward() override;

    // Shows the prize (a SuperLottoVO object) and claims it; anything else is ignored.
    void show(const framework::Value& value);
    // Asks the web CGI for the player's unclaimed prizes and shows the first.
    void autoReward();
    bool isLoading() const { return isLoading_; }
    void setIsLoading(bool loading);

    const std::optional<SuperLottoVO>& prize() const { return prize_; }
    int attempts() const { return attempts_; }
    bool claimed() const { return claimed_; }
    // The first prize of an unclaimed-prize reply {ret: 1, lottery: [row, …]}; none for any other reply.
    static std::optional<SuperLottoVO> prizeOfReply(const framework::HttpReply& reply);
    // The share in percent that the prize class of a hand type pays: the leading whole number of the buy
    // panel's share text; 0 for class 0 or a text without a number.
    static int shareOf(int cardType);

    // What the popup shows (empty before it is built).
    std::string cardTypeText() const;
    std::string shareText() const;
    std::string amountText() const;
    bool loadingShown() const;
    bool rewardedShown() const;
    DynamicHitAreaButton* confirmButton() const { return confirmButton_.get(); }
    CardType* cardType() const { return cards_.get(); }

  protected:
    void initialize() override;
    void draw() override;

  private:
    void claim();
    void onClaimReply(unsigned serial, const SuperLottoVO& prize, const framework::HttpReply* reply);
    void onClaimed(const SuperLottoVO& prize, bool current);
    void offerRetry(unsigned serial);
    void redrawData();

    std::optional<SuperLottoVO> prize_;
    unsigned serial_ = 0;  // counts the prizes shown: a reply names the showing it was sent for
    int attempts_ = 0;
    bool claimed_ = false;
    bool isLoading_ = false;
    std::shared_ptr<platform::Label> title_, cardTypeLabel_, shareLabel_, amountLabel_, loadingLabel_,
        rewardedLabel_;
    std::shared_ptr<platform::DisplayObject> columnBackground_, prizePicture_;
    std::shared_ptr<Juhua> juhua_;
    std::shared_ptr<CardType> cards_;
    DynamicHitAreaButtonPtr confirmButton_;
};

}  // namespace game
