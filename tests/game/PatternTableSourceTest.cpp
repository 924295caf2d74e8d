#include <gtest/gtest.h>

#include <memory>

#include "game/util/PatternTableSource.h"
#include "game/util/SevenCardPatterns.h"

namespace {

using game::PatternTableSource;

TEST(PatternTableSource, HandsOverOneTableBuiltOnTheWorkerOrOnDemand) {
    // Started in the background: asking for the table waits for that build, and later starts build nothing.
    PatternTableSource background;
    EXPECT_EQ(background.ready(), nullptr);
    background.buildInBackground();
    const game::SevenCardPatterns* table = background.wanted();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->built());
    EXPECT_EQ(background.ready(), table);
    background.buildInBackground();
    EXPECT_EQ(background.wanted(), table);

    // Never started: the first ask builds it on the caller's thread.
    PatternTableSource onDemand;
    const game::SevenCardPatterns* built = onDemand.wanted();
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(onDemand.ready(), built);
    EXPECT_EQ(built->bytes(), table->bytes());

    // Going away while the worker still builds waits for it (the sanitizers watch the hand-over).
    auto leaving = std::make_unique<PatternTableSource>();
    leaving->buildInBackground();
    leaving.reset();
}

}  // namespace
