/*
 * Checks the strip of five card faces: the layout it derives from scale and gap, and when it draws
 * its cards again. A recording face takes the place of a drawn one, made by a factory that is
 * static wiring, so it is set before each test and emptied after it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/util/CardType.h"
#include "support/HeadlessApp.h"

namespace {

using game::CardType;

// Adds one entry per setCard call, so the length of shown is the number of times the face was
// drawn.
struct RecordingFace : CardType::Face {
    void setCard(std::uint16_t code) override { shown.push_back(code); }
    std::vector<std::uint16_t> shown;
};

class CardTypeStrip : public ::testing::Test {
  protected:
    void SetUp() override {
        CardType::setFaceWiring({[] { return std::make_shared<RecordingFace>(); }, 80, 108});
    }
    void TearDown() override { CardType::setFaceWiring({}); }

    testsupport::HeadlessApp h;
};

TEST_F(CardTypeStrip, SizeAndPlacesFromScaleAndGap) {
    auto strip = std::make_shared<CardType>(0.5, -10);
    // Five cards of 40 with four gaps of -10 are 200 - 40 = 160 wide; the height is 108 * 0.5 =
    // 54.
    EXPECT_DOUBLE_EQ(strip->actualWidth(), 80 * 0.5 * 5 - 40);
    EXPECT_DOUBLE_EQ(strip->actualHeight(), 54);
    h.stage().addChild(strip);
    ASSERT_EQ(strip->faces().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(strip->faces()[static_cast<std::size_t>(i)]->x(), i * 30.0);  // 40 − 10 apart
        EXPECT_DOUBLE_EQ(strip->faces()[static_cast<std::size_t>(i)]->scaleX(), 0.5);
    }
}

TEST_F(CardTypeStrip, DrawsNewCardsOnceAndCaches) {
    auto strip = std::make_shared<CardType>(1, 4);
    h.stage().addChild(strip);
    auto cards = std::make_shared<const game::CalculateCardType::Cards>(
        game::CalculateCardType::Cards{0x040E, 0x040D, 0x040C, 0x040B, 0x040A});
    strip->setCards(cards);
    strip->validate();
    auto& first = static_cast<RecordingFace&>(*strip->faces()[0]);
    auto& last = static_cast<RecordingFace&>(*strip->faces()[4]);
    EXPECT_EQ(first.shown, std::vector<std::uint16_t>{0x040E});
    EXPECT_EQ(last.shown, std::vector<std::uint16_t>{0x040A});
    EXPECT_TRUE(strip->isFlattened());

    strip->setCards(cards);  // the same array: nothing to redraw
    EXPECT_FALSE(strip->isInvalid());
    // Equal cards in a new array are drawn again: the strip compares the array's identity, not its
    // content.
    strip->setCards(std::make_shared<const game::CalculateCardType::Cards>(*cards));
    strip->validate();
    EXPECT_EQ(first.shown.size(), 2u);
}

}  // namespace
