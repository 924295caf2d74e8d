/*
 * Builds the JSON answers for rankings, friends and inboxes from the account store, and draws PNG
 * pictures for tests. `handles` names the calls that belong here, and `answer` relies on it: after
 * its earlier branches, an act other than readmsg deletes. Lists are built afresh from the store
 * on each call, so a changed message shows in the next one.
 */
#include "support/SocialRoutes.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "platform/media/ImageDecoder.h"
#include "support/TempFolder.h"

namespace testsupport {
namespace {

using nlohmann::json;

json recordOf(const AccountStore::Account& account, std::size_t index, bool withScore) {
    json record = {{"nick", account.nick},   {"img", account.picture},
                   {"title", account.title}, {"level", account.level},
                   {"win", account.win},     {"lose", account.lose},
                   {"stat", account.stat},   {"money", static_cast<long long>(account.money)}};
    // The place in the list picks the form of the uid: 900 at index 0 is sent as a number, 901 at
    // index 1 as "901". A reader has to accept both.
    if (index % 2 == 0) {
        record["uid"] = account.uid;
    } else {
        record["uid"] = std::to_string(account.uid);
    }
    if (withScore) {
        record["score"] = static_cast<long long>(account.money);
    }
    return record;
}

std::string globalRanking(AccountStore& accounts, int uid, int rows) {
    accounts.get(uid);  // the caller is ranked too
    std::vector<AccountStore::Account> all = accounts.all();
    // Equal chips fall back to the lower uid, which gives the same order on each call.
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
        return a.money != b.money ? a.money > b.money : a.uid < b.uid;
    });
    json list = json::array();
    std::size_t rank = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // The loop goes on past the last listed row, because the caller's place may lie below it.
        if (static_cast<int>(i) < rows) {
            list.push_back(recordOf(all[i], i, true));
        }
        if (all[i].uid == uid) {
            rank = i + 1;
        }
    }
    // Ranks count from 1 and indexes from 0: a caller in place 4 gets 3 as the place above, read
    // from all[2]. The first player is his own "place above". Both indexes need the caller to be
    // in the list.
    const std::size_t above = rank > 1 ? rank - 1 : 1;
    return json{{"list", list},
                {"rank", rank},
                {"c_r", above},
                {"c_d", static_cast<long long>(all[above - 1].money)},
                {"data", static_cast<long long>(all[rank - 1].money)}}
        .dump();
}

std::string friendList(AccountStore& accounts, int uid, bool asObject) {
    const AccountStore::Account self = accounts.get(uid);
    json reply = asObject ? json::object() : json::array();
    std::size_t index = 0;
    for (int friendUid : self.friends) {
        json record = recordOf(accounts.get(friendUid), index++, false);
        // Keyed by uid, a friend named twice would appear once; in the array he would appear
        // twice.
        if (asObject) {
            reply[std::to_string(friendUid)] = record;
        } else {
            reply.push_back(record);
        }
    }
    return reply.dump();
}

std::string inbox(AccountStore& accounts, int uid) {
    json list = json::array();
    for (const auto& m : accounts.get(uid).inbox) {
        list.push_back({{"a", m.id},
                        {"b", m.type},
                        {"c", m.read ? 1 : 0},
                        {"d", m.time},
                        {"e", m.params},
                        {"f", m.subType},
                        {"img", m.img}});
    }
    return list.dump();
}

}  // namespace

bool SocialRoutes::handles(const std::string& mod, const std::string& act) {
    return (mod == "rank" && act == "money") || (mod == "friend" && act == "getOnlineFriends") ||
           (mod == "user" && (act == "getmsg" || act == "readmsg" || act == "deletemsg"));
}

std::string SocialRoutes::answer(AccountStore& accounts, int uid, const std::string& mod,
                                 const std::string& act,
                                 const std::map<std::string, std::string>& params) const {
    if (mod == "rank") {
        return globalRanking(accounts, uid, globalRows);
    }
    if (mod == "friend") {
        return friendList(accounts, uid, friendsAsObject);
    }
    if (act == "getmsg") {
        return inbox(accounts, uid);
    }
    const auto id = params.find("id");
    const std::string wanted = id == params.end() ? "" : id->second;
    // A missing or unknown id changes nothing, and the answer is "1" all the same. Only the first
    // message with the id is marked or removed.
    accounts.update(uid, [&](AccountStore::Account& account) {
        auto& messages = account.inbox;
        const auto at =
            std::find_if(messages.begin(), messages.end(), [&](const auto& m) { return m.id == wanted; });
        if (at == messages.end()) {
            return;
        }
        if (act == "readmsg") {
            at->read = true;
        } else {
            messages.erase(at);
        }
    });
    return "1";
}

// Each pixel is four bytes in the order red, green, blue, alpha, row by row from the top: at width
// 8, x = 3 and y = 2 start at byte (2 * 8 + 3) * 4 = 76.
std::string SocialRoutes::pictureOfSize(int width, int height) {
    platform::PixelBuffer pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.rgba.resize(static_cast<std::size_t>(width * height * 4));
    const int cx = width / 2, cy = height / 2, r = std::min(width, height) / 3;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The added value stays at 39 or less, so the lowest byte, 188 at the top, reaches 227
            // at most and does not carry into green.
            std::uint32_t rgb = 0x3c8dbc + static_cast<std::uint32_t>(y * 40 / std::max(1, height));
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r) {
                rgb = 0xf1c7a0;
            }
            // Tested after the circle, so the band covers it where they meet. Below a height of 8
            // there is no band.
            if (y < height / 8) {
                rgb = 0xe67e22;  // the top band
            }
            std::uint8_t* px = &pixels.rgba[static_cast<std::size_t>((y * width + x) * 4)];
            px[0] = static_cast<std::uint8_t>(rgb >> 16);
            px[1] = static_cast<std::uint8_t>(rgb >> 8);
            px[2] = static_cast<std::uint8_t>(rgb);
            px[3] = 0xff;
        }
    }
    TempFolder folder;
    const auto path = folder / "picture.png";
    // The encoder writes to a path, so the bytes are read back from a file; a failed write gives
    // an empty string.
    if (!platform::ImageDecoder::writePng(pixels, path.string())) {
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace testsupport
