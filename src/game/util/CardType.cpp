/*
 * Lays out a row of card faces and refreshes them when another card array is set. Face size and
 * factory come from one shared wiring, which has to be set before a strip is constructed; setCards
 * then marks the data invalid and draw passes the codes on.
 */
#include "game/util/CardType.h"

#include <utility>

#include "framework/util/Logger.h"

namespace game {

namespace {

CardType::FaceWiring& faceWiring() {
    static CardType::FaceWiring w;
    return w;
}

}  // namespace

void CardType::setFaceWiring(FaceWiring wiring) {
    faceWiring() = std::move(wiring);
}

CardType::CardType(double cardScale, double gap) : cardScale_(cardScale), cardWidth_(faceWiring().cardWidth) {
    setSize(cardWidth_ * cardScale * 5 + 4 * gap, faceWiring().cardHeight * cardScale);
}

void CardType::initialize() {
    if (!faceWiring().make) {
        framework::Logger::getLogger<CardType>()->error("no card faces: the strip stays empty");
        return;
    }
    // This equals one scaled card width plus the gap: width 100, scale 0.5 and gap -10 give a
    // strip of 210 and a step of (210 - 50) / 4 = 40.
    const double step = (actualWidth() - cardWidth_ * cardScale_) / 4;
    for (int i = 0; i < 5; ++i) {
        std::shared_ptr<Face> face = faceWiring().make();
        if (!face) {
            continue;
        }
        face->setScale(cardScale_);
        face->setX(i * step);
        addChild(face);
        faces_.push_back(std::move(face));
    }
}

void CardType::setCards(std::shared_ptr<const CalculateCardType::Cards> value) {
    // Pointers are compared, not codes, so new cards need a new array.
    if (value == cards_) {
        return;
    }
    cards_ = std::move(value);
    invalidate(INVALIDATION_FLAG_DATA);
}

void CardType::draw() {
    if (!isInvalid(INVALIDATION_FLAG_DATA) || !cards_) {
        return;
    }
    unflatten();
    for (std::size_t i = 0; i < faces_.size(); ++i) {
        faces_[i]->setCard((*cards_)[i]);
    }
    flatten();
}

}  // namespace game
