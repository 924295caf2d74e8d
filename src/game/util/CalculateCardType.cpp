/*
 * Runs hands through BestHandEvaluator, with the pattern table once there is one, and weighs the
 * result against a stored best-hand record. calculateType writes the shared last_, which
 * setBestPoker reads later, so a hand has to be evaluated before it can be recorded. Classes count
 * down towards better hands while ranks count up, so the two comparisons run in opposite
 * directions.
 */
#include "game/util/CalculateCardType.h"

#include <atomic>
#include <utility>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/model/Model.h"
#include "framework/util/Logger.h"
#include "game/events/CommandEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/util/BestHandEvaluator.h"
#include "game/util/PatternTableSource.h"

namespace game {

CalculateCardType::Evaluation CalculateCardType::last_;

namespace {

using Code = std::uint16_t;

constexpr unsigned rankOf(Code code) {
    return code & 0xFFu;
}
constexpr unsigned suitOf(Code code) {
    return code >> 8;
}

// The pattern table once it is at hand, null before: the first evaluations go the long way. The start-up
// has it built on a worker thread; without that (a test, a tool), the 4096th evaluation builds it, since
// a few evaluations a hand never win back its cost. The count is only a rough one (relaxed), which is all
// it needs.
const SevenCardPatterns* bulkPatterns() {
    static std::atomic<const SevenCardPatterns*> ready{nullptr};
    static std::atomic<unsigned> evaluations{0};
    const SevenCardPatterns* table = ready.load(std::memory_order_acquire);
    if (table == nullptr) [[unlikely]] {
        PatternTableSource& source = PatternTableSource::instance();
        table = source.ready();
        if (table == nullptr) {
            // Separate load and store can lose a count between threads, but the number still
            // climbs by ones, so 4096 is not jumped over. After that call the count moves on, and
            // a null table is then asked for through ready() alone.
            const unsigned n = evaluations.load(std::memory_order_relaxed) + 1;
            evaluations.store(n, std::memory_order_relaxed);
            if (n != 4096) {
                return nullptr;
            }
            table = source.wanted();
        }
        // Release pairs with the acquire load above: a thread that sees the pointer also sees the
        // table's finished contents.
        ready.store(table, std::memory_order_release);
    }
    return table;
}

}  // namespace

CalculateCardType::Evaluation CalculateCardType::evaluate(Code HandCard1, Code HandCard2,
                                                          const Cards& CardArr) {
    Evaluation e;
    BestHandEvaluator::evaluate(e, HandCard1, HandCard2, CardArr, bulkPatterns());
    return e;
}

int CalculateCardType::calculateType(Code HandCard1, Code HandCard2, const Cards& CardArr) {
    // The evaluator writes straight into last_, so references handed out by highCards() or
    // keyCardArray() change with this call.
    BestHandEvaluator::evaluate(last_, HandCard1, HandCard2, CardArr, bulkPatterns());
    DISPLAYCARDTYPE = last_.cardType;
    return last_.cardType;
}

int CalculateCardType::storedCardType(std::string_view bestpoker) {
    // 11 is one worse than a high card's 10, so five real cards of whatever class beat an absent
    // record.
    if (bestpoker.empty() || bestpoker == "0") {
        return 11;
    }
    const char head = bestpoker[0];
    if (head == 'a') {
        return 10;
    }
    return head >= '1' && head <= '9' ? head - '0' : 0;
}

int CalculateCardType::storedRank(std::string_view bestpoker, int index) {
    // After the class character each card takes two, suit then rank, so ranks sit at 2, 4, 6, 8
    // and 10. An index of -1 would wrap to position 0 and read the class character, hence the test
    // for negatives.
    const std::size_t at = 2 + 2 * static_cast<std::size_t>(index);
    if (index < 0 || at >= bestpoker.size()) {
        return 0;
    }
    const char digit = bestpoker[at];
    if (digit >= 'a' && digit <= 'e') {
        return digit - 'a' + 10;
    }
    return digit >= '0' && digit <= '9' ? digit - '0' : 0;
}

bool CalculateCardType::beatsBestPoker(const Evaluation& evaluation, std::string_view bestpoker) {
    for (Code card : evaluation.highCards) {
        if (suitOf(card) == 0 || rankOf(card) == 0) {
            return false;
        }
    }
    const int stored = storedCardType(bestpoker);
    if (evaluation.cardType != stored) {
        return evaluation.cardType < stored;
    }
    // Within one class the first differing rank decides, in the order the class fixes. Ranks 10,
    // 10, 14, 8, 2 beat a stored a, a, e, 7, 3 at the fourth card. Suits play no part, and equal
    // ranks throughout are no improvement.
    for (int i = 0; i < 5; ++i) {
        const int rank = static_cast<int>(rankOf(evaluation.highCards[static_cast<std::size_t>(i)]));
        const int storedAt = storedRank(bestpoker, i);
        if (rank != storedAt) {
            return rank > storedAt;
        }
    }
    return false;
}

std::string CalculateCardType::cardText(Code code) {
    static constexpr char digits[] = "0123456789abcdef";
    // The masks keep both indexes inside the sixteen digits. Code 1038 is 4 × 256 + 14 and gives
    // "4e".
    return {digits[suitOf(code) & 0xFu], digits[rankOf(code) & 0xFu]};
}

framework::Value CalculateCardType::bestPokerEventData(const Evaluation& evaluation) {
    framework::List cards;
    for (Code card : evaluation.highCards) {
        cards.emplace_back(cardText(card));
    }
    return framework::Value::record({{"cardType", evaluation.cardType}, {"cards", std::move(cards)}});
}

void CalculateCardType::setBestPoker() {
    const framework::Value user = framework::Model::instance().getData(ModelKeys::USER_DATA);
    const framework::Value& stored = user["bestpoker"];
    // A missing or non-text record becomes an empty view, which counts as no record. Nothing here
    // updates USER_DATA, so a repeated call raises the event again until the stored record
    // changes.
    if (!beatsBestPoker(last_, stored.isText() ? std::string_view(stored.asText()) : std::string_view())) {
        return;
    }
    framework::FrameworkContext* context = framework::FrameworkGlobal::context();
    if (!context) {
        framework::Logger::getLogger<CalculateCardType>()->error("no context: the best hand is not recorded");
        return;
    }
    context->dispatchEventWith(CommandEventNames::ROOM_SET_BEST_POKER, false, bestPokerEventData(last_));
}

}  // namespace game
