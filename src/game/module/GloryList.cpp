#include "game/module/GloryList.h"

#include <cmath>
#include <string>

#include "framework/core/Record.h"
#include "framework/core/localization/Localization.h"
#include "game/util/DecimalText.h"
#include "game/util/UserDataUtil.h"

namespace game {
namespace {

using framework::Value;

std::string text(const std::string& key, std::initializer_list<Value> args = {}) {
    return framework::Localization::getText(key, args).value_or("");
}

std::string childText(pugi::xml_node entry, const char* name) {
    return entry.child(name).text().as_string();
}

// A whole number of a table text; anything that is not one gives 0.
int wholeNumber(const std::string& textValue) {
    return DecimalText::wholePart(DecimalText::read(textValue));
}

// The records of the reply in their order: the items of a list, the fields' values of a record.
std::vector<Value> recordsOf(const Value& records) {
    std::vector<Value> out;
    if (records.isList()) {
        out = *records.asList();
    } else if (const auto record = records.asRecord()) {
        for (const auto& [name, value] : record->fields()) {
            out.push_back(value);
        }
    }
    return out;
}

// Whether the record's `a` names the entry: as a number when the server sent a number, else as text.
bool names(const Value& a, const std::string& id) {
    if (a.isNumber()) {
        const double number = DecimalText::read(id);
        return !std::isnan(number) && number == a.asNumber();
    }
    return a.isText() && a.asText() == id;
}

bool isZero(const Value& v) {
    return (v.isNumber() && v.asNumber() == 0) || (v.isText() && v.asText() == "0");
}

bool isOne(const Value& v) {
    return (v.isNumber() && v.asNumber() == 1) || (v.isText() && v.asText() == "1");
}

}  // namespace

std::shared_ptr<GloryVO> GloryList::row(pugi::xml_node entry, const Value& records, Counts& counts) {
    auto vo = std::make_shared<GloryVO>();
    vo->id = entry.attribute("id").as_string();
    vo->title = childText(entry, "b");
    vo->description = text("LOGIN.ACHI_DESTINATION") + childText(entry, "c");
    if (const std::string reward = childText(entry, "f"); !reward.empty()) {
        vo->reward = text("LOGIN.ACHI_REWARD") + reward;
    }
    const int medal = wholeNumber(childText(entry, "e"));
    // The medal codes run the other way round from the table's.
    vo->type = medal == 1   ? GloryVO::GLORY_TYPE_COPPER
               : medal == 2 ? GloryVO::GLORY_TYPE_SILVER
                            : GloryVO::GLORY_TYPE_GOLD;
    for (const Value& record : recordsOf(records)) {
        if (!record.isRecord() || !names(record["a"], vo->id)) {
            continue;
        }
        const Value& c = record["c"];
        if (!c.isNone() && !isZero(c)) {
            vo->isLocked = false;
            vo->hasClaimed = isOne(record["b"]);
            ++counts.getCount;
            if (medal == 1) {
                ++counts.copperCount;
            } else if (medal == 2) {
                ++counts.silverCount;
            } else if (medal == 3) {
                ++counts.goldCount;
            }
        } else if (const int target = wholeNumber(childText(entry, "g")); target != 0) {
            const Value& d = record["d"];
            const std::string count = UserDataUtil::text(d);
            vo->title = text("LOGIN.ACHI_TITLE", {vo->title, count, std::to_string(target)});
            if (!count.empty() && !isZero(d)) {
                vo->hasProgress = true;
                vo->progress = std::round(100.0 * wholeNumber(count) / target) / 100.0;
            }
        }
        break;  // only the first record of an id counts
    }
    ++counts.allCount;
    return vo;
}

void GloryList::build(pugi::xml_node table, const Value& records, Groups& groups, Counts& counts) {
    counts = {};
    groups = {};
    for (pugi::xml_node entry : table.children("a")) {
        const double id = DecimalText::read(entry.attribute("id").as_string());
        if (id < 2000) {
            groups.career.push_back(row(entry, records, counts));
        }
    }
    for (pugi::xml_node entry : table.children("a")) {
        const int id = wholeNumber(entry.attribute("id").as_string());
        if (id > 3000 && id < 4000) {
            groups.record.push_back(row(entry, records, counts));
        }
    }
}

Value GloryList::countsValue(const Counts& counts) {
    return Value::record({{"allCount", counts.allCount},
                          {"getCount", counts.getCount},
                          {"goldCount", counts.goldCount},
                          {"silverCount", counts.silverCount},
                          {"copperCount", counts.copperCount}});
}

Value GloryList::groupsValue(const Groups& groups) {
    auto children = [](const std::vector<std::shared_ptr<GloryVO>>& rows) {
        framework::List list;
        for (const auto& vo : rows) {
            list.emplace_back(vo);
        }
        return Value(std::move(list));
    };
    return Value::list(
        {Value::record({{"header", text("LOGIN.SHENGYA")}, {"children", children(groups.career)}}),
         Value::record({{"header", text("LOGIN.ZHANJI")}, {"children", children(groups.record)}})});
}

}  // namespace game
