/*
 * Finds a player's level by walking the level table, and derives title, percentage and label from
 * that level. The singleton calls the source once, in its constructor, so setLevelListSource must
 * run before the first instance(). The walk relies on entries in ascending order of experience.
 */
#include "game/util/ExpUtil.h"

#include <algorithm>
#include <utility>

#include "framework/core/pattern/Singleton.h"

namespace game {

namespace {

std::function<std::vector<ExpUtil::Level>()>& source() {
    static std::function<std::vector<ExpUtil::Level>()> s;
    return s;
}

}  // namespace

ExpUtil::ExpUtil() {
    if (source()) {
        levels_ = source()();
    }
}

ExpUtil::ExpUtil(std::vector<Level> levels) : levels_(std::move(levels)) {}

ExpUtil& ExpUtil::instance() {
    return framework::Singleton::getInstance<ExpUtil>();
}

std::vector<ExpUtil::Level> ExpUtil::readLevelList(pugi::xml_node levelList) {
    std::vector<Level> levels;
    for (pugi::xml_node a : levelList.children("a")) {
        levels.push_back({a.child("b").text().as_string(), a.child("c").text().as_llong(0)});
    }
    return levels;
}

void ExpUtil::setLevelListSource(std::function<std::vector<Level>()> s) {
    source() = std::move(s);
}

// Counts the entries reached and stops at the first one above exp: with starts 0, 100 and 300, an
// exp of 150 gives level 2. An empty table still gives 1.
int ExpUtil::getLevelByExp(int exp) const {
    if (exp <= 0) {
        return 1;
    }
    int count = 0;
    const int entries = std::min(static_cast<int>(levels_.size()), MAX_LEVEL);
    while (count < entries && exp >= levels_[static_cast<std::size_t>(count)].experience) {
        ++count;
    }
    return std::max(count, 1);
}

std::string ExpUtil::getTitleByExp(int exp) const {
    const auto index = static_cast<std::size_t>(getLevelByExp(exp) - 1);
    return index < levels_.size() ? levels_[index].title : std::string();
}

ExpUtil::Progress ExpUtil::progress(int exp) const {
    // Levels count from 1, so level is also the index of the next entry. For 150 in starts 0, 100
    // and 300, lo is 100, gained 50 and span 200, which makes 25 percent.
    const auto level = static_cast<std::size_t>(getLevelByExp(exp));
    const long long lo = level - 1 < levels_.size() ? levels_[level - 1].experience : 0;
    const long long gained = std::max(0LL, static_cast<long long>(exp) - lo);
    if (level >= levels_.size() || levels_[level].experience <= lo) {
        // No next level to reach: the bar stands full.
        return {gained, gained};
    }
    return {gained, levels_[level].experience - lo};
}

int ExpUtil::getLevelProgressPercent(int exp) const {
    const Progress p = progress(exp);
    // A full bar with nothing gained has span 0, which must not reach the division.
    if (p.span <= 0) {
        return 100;
    }
    return static_cast<int>(std::min(100LL, p.gained * 100 / p.span));
}

std::string ExpUtil::getLevelProgressLabel(int exp) const {
    const Progress p = progress(exp);
    return std::to_string(p.gained) + "/" + std::to_string(p.span);
}

}  // namespace game
