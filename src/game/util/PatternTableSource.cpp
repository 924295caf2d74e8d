/*
 * Builds the pattern table at most once, on a worker thread or on the thread of the first wanted()
 * call, and publishes it through an atomic pointer that ready() reads without the mutex.
 */
#include "game/util/PatternTableSource.h"

#include <system_error>

#include "framework/util/Logger.h"
#include "game/util/SevenCardPatterns.h"

namespace game {

PatternTableSource& PatternTableSource::instance() {
    static PatternTableSource source;
    return source;
}

PatternTableSource::~PatternTableSource() {
    // The worker is joined with the mutex held, here and in wanted(). That cannot deadlock only
    // because build() never takes the mutex.
    std::lock_guard lock(mutex_);
    if (worker_.joinable()) {
        worker_.join();
    }
}

void PatternTableSource::buildInBackground() {
    std::lock_guard lock(mutex_);
    if (started_) {
        return;
    }
    try {
        worker_ = std::thread([this] { build(); });
        // Set only once the thread exists: if its start throws, this stays false and wanted()
        // builds the table itself.
        started_ = true;
    } catch (const std::system_error& e) {
        framework::Logger::getLogger<PatternTableSource>()->error(
            "no thread for the hand pattern table, built when first needed:", e.what());
    }
}

const SevenCardPatterns* PatternTableSource::wanted() {
    std::lock_guard lock(mutex_);
    if (worker_.joinable()) {
        worker_.join();
    } else if (!started_) {
        started_ = true;
        build();
    } else {
        // The build was already settled by an earlier call, so a failure is not logged again.
        return ready();
    }
    if (ready() == nullptr) {
        framework::Logger::getLogger<PatternTableSource>()->error(
            "no hand pattern table: every hand is sorted the long way");
    }
    return ready();
}

void PatternTableSource::build() {
    auto table = std::make_unique<const SevenCardPatterns>();
    if (!table->built()) {
        return;  // wanted() says so, on the caller's thread
    }
    table_ = std::move(table);
    // Stored after table_ owns the table; the release pairs with the acquire in ready(), so a
    // reader that sees the pointer also sees the finished table.
    ready_.store(table_.get(), std::memory_order_release);
}

}  // namespace game
