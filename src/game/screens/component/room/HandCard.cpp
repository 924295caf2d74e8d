#include "game/screens/component/room/HandCard.h"

#include <numbers>

#include "framework/util/Layout.h"
#include "game/util/SoundManager.h"
#include "platform/app/Application.h"

namespace game {

int HandCard::card0Y = 0;
int HandCard::card1X = 0;
int HandCard::srcCard1X = 0;

namespace {

constexpr double kSoundDelayMs = 500;

double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

}  // namespace

void HandCard::init() {
    card0Y = static_cast<int>(framework::layoutScale(8));
    card1X = static_cast<int>(framework::layoutScale(40));
    srcCard1X = static_cast<int>(framework::layoutScale(28));
}

HandCard::HandCard() {
    setTouchable(false);
    setPivotX(framework::layoutScale(54));
    setPivotY(framework::layoutScale(54));
    for (int i = 0; i < 2; ++i) {
        auto card = std::make_shared<PokerCard>();
        addChild(card);
        handCardV_.push_back(std::move(card));
    }
    handCardV_[1]->setX(srcCard1X);
}

HandCard::~HandCard() {
    cancelSound();
}

void HandCard::setHandCard(std::uint16_t first, std::uint16_t second) {
    handCardV_[0]->setCard(first);
    handCardV_[1]->setCard(second);
}

void HandCard::setHandCardShowingPosition() {
    handCardV_[0]->setRotation(radians(CARD_0_ROTATION));
    handCardV_[0]->setY(card0Y);
    handCardV_[1]->setRotation(radians(CARD_1_ROTATION));
    handCardV_[1]->setX(card1X);
}

void HandCard::resetHandCardPosition() {
    handCardV_[0]->setRotation(0);
    handCardV_[0]->setPosition(0, 0);
    handCardV_[1]->setRotation(0);
    handCardV_[1]->setX(srcCard1X);
}

void HandCard::flipHandCard(bool playSound) {
    setVisible(true);
    for (const auto& card : handCardV_) {
        card->flipCard();
    }
    if (!playSound) {
        return;
    }
    cancelSound();
    if (platform::Application* app = platform::Application::current()) {
        soundTimer_.setTimeout(app->timers(), kSoundDelayMs, [] { playSoundDelay(); });
    }
}

void HandCard::fadeHandCard() {
    for (const auto& card : handCardV_) {
        card->fadeCard();
    }
}

void HandCard::visibleHandCard() {
    setVisible(true);
    for (const auto& card : handCardV_) {
        card->showCard();
    }
}

void HandCard::hightLightHandCard(std::uint16_t code) {
    for (const auto& card : handCardV_) {
        if (card->value() == PokerCard::getCardValue(code) &&
            card->variety() == PokerCard::getCardVariety(code)) {
            card->hightLightCard();
            return;
        }
    }
}

void HandCard::refresh() {
    cancelSound();
    setVisible(false);
    for (const auto& card : handCardV_) {
        card->setVisible(false);
        card->refresh();
    }
}

void HandCard::playSoundDelay() {
    SoundManager::playSound(SoundManager::ShowCard);
}

void HandCard::cancelSound() {
    soundTimer_.cancel();
}

}  // namespace game
