/*
 * Answers a game client's HTTP calls from state in memory, which tests set up beforehand and read
 * back afterwards. The constructor adds the routes for photos, files and uploads, and sends both
 * /cgi and /pay to handleCall. That method checks the session keys, logs the call and lets answer
 * pick the reply: a scripted one first, then a route set by a test, then the built-in handlers for
 * tables, bank, gifts and the rest. One mutex guards the state shared by the HTTP handlers and the
 * tests' methods, and the answering helpers rely on handleCall holding it. A session must be
 * opened before its calls are accepted. Balance changes are collected in announced_ and passed to
 * the account store once the lock is released.
 */
#include "support/WebCgiServer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <openssl/evp.h>
#include <nlohmann/json.hpp>

#include "platform/media/ImageDecoder.h"
#include "support/TempFolder.h"

namespace testsupport {
namespace {

// Gives the form "table/quickIn", which scripts_, routes_ and the comparisons in answer share.
std::string key(const std::string& mod, const std::string& act) {
    return mod + "/" + act;
}

// Writes two lower-case hex digits per byte, so the 16 bytes of an MD5 digest give 32 characters.
// The padding in %02x matters: byte 10 must become "0a" and not "a". pair holds the two digits and
// the closing zero.
std::string md5Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    std::string out;
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        out += pair;
    }
    return out;
}

// A plain decimal whole amount above 0, or -1.
long long amountOf(const std::string& text) {
    // At most 18 digits always fit in a long long, so stoll below cannot overflow. Signs, spaces
    // and decimal points are refused: "250" gives 250, while "0", "-5" and "1.5" give -1.
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) {
        return -1;
    }
    const long long amount = std::stoll(text);
    return amount > 0 ? amount : -1;
}

// A player photo of 100 × 100 as PNG bytes: a head and shoulders over a sky-blue background.
std::string photoPng() {
    platform::PixelBuffer pixels;
    pixels.width = 100;
    pixels.height = 100;
    // Four bytes per pixel in the order red, green, blue, alpha, row by row from the top.
    pixels.rgba.resize(100 * 100 * 4);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            // The shapes are circles tested by squared distance, all centred on column 50. The
            // shirt's centre lies below the picture at row 108 with radius 46, so only its top
            // shows, from row 63 down. The face is centred on row 40 with radius 22.
            const int dx = x - 50;
            const int headY = y - 40;
            const int bodyY = y - 108;
            // y / 4 adds 0 to 24 to the blue byte. 0xdc is 220, so the sum stays at 244 or less
            // and never carries into green.
            std::uint32_t rgb = 0x5aa0dc + static_cast<std::uint32_t>(y / 4);  // sky
            if (dx * dx + bodyY * bodyY < 46 * 46) {
                rgb = 0xc0392b;  // shirt
            } else if (dx * dx + headY * headY < 22 * 22) {
                rgb = 0xf1c7a0;  // face
            }
            // Tested after the face and separately from it, so the hair covers the top of the
            // head. The limit at row 30 leaves the face below it free.
            if (dx * dx + (y - 26) * (y - 26) < 22 * 22 && y < 30) {
                rgb = 0x4a2c17;  // hair
            }
            std::uint8_t* px = &pixels.rgba[static_cast<std::size_t>((y * 100 + x) * 4)];
            px[0] = static_cast<std::uint8_t>(rgb >> 16);
            px[1] = static_cast<std::uint8_t>(rgb >> 8);
            px[2] = static_cast<std::uint8_t>(rgb);
            px[3] = 0xff;
        }
    }
    // writePng writes to a path, so the bytes take a detour through a file. The folder object must
    // live until the file has been read.
    TempFolder folder;
    const auto path = folder / "photo.png";
    if (!platform::ImageDecoder::writePng(pixels, path.string())) {
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

WebCgiServer::WebCgiServer() {
    // Encoded once, before the routes that serve it are added; the handlers then read it without
    // the lock.
    photoPng_ = photoPng();
    files_["act.xml"] = "<activities/>";  // the login reply's ACT_ROOT: no server activity by default
    // The NAME of a photo address, counted.
    const auto counted = [this](const httplib::Request& req) {
        // matches[0] is the whole path and matches[1] the name in it. The three /photo routes
        // share this log, so a missing or stalled photo counts like a served one.
        std::lock_guard lock(mutex_);
        photoGets_.push_back(req.matches.size() > 1 ? req.matches[1].str() : std::string());
    };
    // The name may hold no slash, so this pattern does not catch the /photo/missing/ and
    // /photo/stall/ addresses below.
    server().Get(R"(/photo/([A-Za-z0-9_-]+)\.png)",
                 [this, counted](const httplib::Request& req, httplib::Response& res) {
                     counted(req);
                     res.set_content(photoPng_, "image/png");
                 });
    server().Get(R"(/photo/missing/([A-Za-z0-9_-]+)\.png)",
                 [counted](const httplib::Request& req, httplib::Response& res) {
                     counted(req);
                     res.status = 404;
                     res.set_content("no such photo", "text/plain");
                 });
    server().Get(R"(/photo/stall/([A-Za-z0-9_-]+)\.png)",
                 [this, counted](const httplib::Request& req, httplib::Response& res) {
                     counted(req);
                     // The request is logged before the wait, so a test can see that it arrived
                     // while the answer is still held back.
                     sleepUnlessStopped(600000);
                     res.set_content(photoPng_, "image/png");
                 });
    // Looks for the path in a fixed order: a file given by setFile, the built-in catalogues and
    // templates, then the folder on disk. A test can thus replace any built-in file under its own
    // path.
    server().Get(R"(/files/([A-Za-z0-9_./-]+))", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string path = req.matches[1];
        std::string content;
        bool found = false;
        {
            std::lock_guard lock(mutex_);
            // Counted before the lookup, so requests that end in an error are included.
            ++fileRequests_[path];
            if (const auto file = files_.find(path); file != files_.end()) {
                content = file->second;
                found = true;
            } else if (path == "pay.xml") {
                content = storeCatalogue_;  // the store's catalogue
                found = true;
            } else if (path == "msgtpl.xml") {
                // Rankings and messages: the message templates, or an error page when set to fail.
                if (social_.templateStatus != 200) {
                    res.status = social_.templateStatus;
                    return;
                }
                content = social_.templates;
                found = true;
            }
        }
        // Needs no lock, since the gift catalogue is a constant list.
        if (!found && path == "gift.xml") {
            content = giftCatalogueXml();
            found = true;
        }
        if (!found && path.find("..") == std::string::npos) {
            std::ifstream in(std::filesystem::path(POKER_STANDIN_FILES_DIR) / path, std::ios::binary);
            if (in) {
                content.assign(std::istreambuf_iterator<char>(in), {});
                found = true;
            }
        }
        if (!found) {
            res.status = 404;
            return;
        }
        res.set_content(content, "application/octet-stream");
    });
    // Rankings and messages: pictures of any size.
    server().Get(R"(/photos/(\d{1,3})x(\d{1,3})/[A-Za-z0-9_-]+\.png)",
                 [this](const httplib::Request& req, httplib::Response& res) {
                     {
                         std::lock_guard lock(mutex_);
                         // Counted under the full request path and before the size check, so a
                         // refused size counts too.
                         ++pictureGets_[req.path];
                     }
                     // The pattern admits one to three digits, so stoi cannot fail. Sizes such as
                     // 0x50 or 401x10 do match it and are turned away by the range check.
                     const int width = std::stoi(req.matches[1].str());
                     const int height = std::stoi(req.matches[2].str());
                     if (width < 1 || height < 1 || width > 400 || height > 400) {
                         res.status = 404;
                         return;
                     }
                     res.set_content(SocialRoutes::pictureOfSize(width, height), "image/png");
                 });
    // Both addresses share one handler; the path is kept in the logged call so that tests can tell
    // them apart.
    server().Post("/cgi", [this](const httplib::Request& req, httplib::Response& res) {
        handleCall("/cgi", req, res);
    });
    server().Post("/pay", [this](const httplib::Request& req, httplib::Response& res) {
        handleCall("/pay", req, res);
    });
    addProfileRoutes();
}

// The name is the part of the address before ".png", the same for all three /photo routes.
int WebCgiServer::photoGets(const std::string& name) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count(photoGets_.begin(), photoGets_.end(), name));
}

std::vector<std::string> WebCgiServer::photoGetLog() const {
    std::lock_guard lock(mutex_);
    return photoGets_;
}

// Works in two phases. Under the lock it checks the session, logs the call and computes the reply;
// after releasing it, it announces changed accounts, waits out any delay and sends the reply.
void WebCgiServer::handleCall(const std::string& path, const httplib::Request& req, httplib::Response& res) {
    Call call;
    call.path = path;
    for (const auto& [name, value] : req.params) {
        call.params[name] = value;
    }
    // operator[] adds an empty entry for a parameter that was not sent. The same happens to uid
    // below, which is why the handlers can use at("uid") without a missing-key exception.
    call.mod = call.params["mod"];
    call.act = call.params["act"];
    Reply reply;
    std::vector<int> announcing;
    std::shared_ptr<AccountStore> accounts;
    {
        std::lock_guard lock(mutex_);
        int uid = 0;
        try {
            // Missing or non-numeric text makes stoi throw. The uid then becomes 0, and the call
            // is refused unless a session is open under 0.
            uid = std::stoi(call.params["uid"]);
        } catch (const std::exception&) {
            uid = 0;
        }
        // A delivery names the buyer's uid, who need not be the player logged in: its keys are checked
        // against every open session.
        const std::string mtkey = call.params["mtkey"];
        const std::string skey = call.params["skey"];
        // A "pay" call takes the first session whose two keys both match; other calls take the
        // session of their uid, whose keys are compared below.
        const auto it = call.mod == "pay" ? std::find_if(sessions_.begin(), sessions_.end(),
                                                         [&](const auto& entry) {
                                                             return entry.second.mtkey == mtkey &&
                                                                    entry.second.skey == skey;
                                                         })
                                          : sessions_.find(uid);
        if (it == sessions_.end() || it->second.mtkey != mtkey || it->second.skey != skey) {
            // A refused call is only counted here. It does not enter calls_, so calls and count
            // leave it out.
            ++refused_;
            res.status = 403;
            res.set_content("no session", "text/plain");
            return;
        }
        // Logged before it is answered, so scripted calls and unknown ones ending in 404 are in
        // the log as well.
        calls_.push_back(call);
        reply = answer(call);
        // Takes the uids collected while answering and leaves announced_ empty for the next call.
        // The copied pointer keeps this store alive even if setAccounts replaces it before the
        // announcements below.
        announcing.swap(announced_);
        accounts = accounts_;
    }
    for (int uid : announcing) {
        accounts->announce(uid);
    }
    // The delay comes after the account changes and their announcement, so only the reply is late.
    // Without the lock held, other calls go on meanwhile.
    if (reply.delayMs > 0) {
        sleepUnlessStopped(reply.delayMs);
    }
    res.status = reply.status;
    res.set_content(reply.body, "text/plain");
}

WebCgiServer::~WebCgiServer() {
    stop();  // the routes read this server's members
}

// Opening a session again for the same uid replaces its keys, and the old ones are refused from
// then on. The rising serial keeps the keys distinct: uid 7 at serial 3 gets mt-7-3 and sk-7-3.
WebCgiServer::Session WebCgiServer::openSession(int uid) {
    std::lock_guard lock(mutex_);
    ++serial_;
    Session s{uid, "mt-" + std::to_string(uid) + "-" + std::to_string(serial_),
              "sk-" + std::to_string(uid) + "-" + std::to_string(serial_)};
    sessions_[uid] = s;
    return s;
}

// Gives a default Session when none is open for the uid.
WebCgiServer::Session WebCgiServer::session(int uid) const {
    std::lock_guard lock(mutex_);
    const auto it = sessions_.find(uid);
    return it == sessions_.end() ? Session{} : it->second;
}

// The last choice for quickIn, used when neither a field's own table nor a table from
// addQuickInTable applies.
void WebCgiServer::setTable(int tid, const std::string& ip, int port) {
    std::lock_guard lock(mutex_);
    tableTid_ = tid;
    tableIp_ = ip;
    tablePort_ = port;
}

// The tables added here are handed out in turn, one per quickIn call, and take precedence over the
// one from setTable.
void WebCgiServer::addQuickInTable(int tid, const std::string& ip, int port) {
    std::lock_guard lock(mutex_);
    quickInTables_.push_back({tid, ip, port});
}

// Answers quickIn calls that name this field, ahead of the tables in rotation. Setting a field
// again replaces its table.
void WebCgiServer::setFieldTable(const std::string& field, int tid, const std::string& ip, int port) {
    std::lock_guard lock(mutex_);
    fieldTables_[field] = {tid, ip, port};
}

// The table that the user/setmtkey reply reports; it is one setting for all players, not one per
// uid.
void WebCgiServer::setSeatedTable(int tid, const std::string& ip, int port) {
    std::lock_guard lock(mutex_);
    seatedTid_ = tid;
    seatedIp_ = ip;
    seatedPort_ = port;
}

// Replies queue up behind those already scripted for the same call, and each call takes one. Once
// the queue is empty the normal answer returns.
void WebCgiServer::script(const std::string& mod, const std::string& act, Reply reply, int times) {
    std::lock_guard lock(mutex_);
    for (int i = 0; i < times; ++i) {
        scripts_[key(mod, act)].push_back(reply);
    }
}

// Unlike a scripted reply, a route stays in force for every later call. It runs while handleCall
// holds the lock, so it must not use this server's methods that take the lock themselves. An empty
// function brings back the built-in answer.
void WebCgiServer::setRoute(const std::string& mod, const std::string& act, Route route) {
    std::lock_guard lock(mutex_);
    routes_[key(mod, act)] = std::move(route);
}

// The HTTP status is still 200, so only the uid of -100 in the body marks the stop.
WebCgiServer::Reply WebCgiServer::serverStop(const std::string& message) {
    return {200, nlohmann::json{{"uid", -100}, {"msg", message}}.dump(), 0};
}

std::vector<WebCgiServer::Call> WebCgiServer::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

int WebCgiServer::count(const std::string& mod, const std::string& act) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const Call& c : calls_) {
        n += c.mod == mod && c.act == act ? 1 : 0;
    }
    return n;
}

int WebCgiServer::refused() const {
    std::lock_guard lock(mutex_);
    return refused_;
}

// Called with the lock held.
WebCgiServer::Reply WebCgiServer::answer(const Call& call) {
    // A scripted reply skips all the work below: a scripted user/setmtkey, for example, leaves the
    // session's keys as they were.
    auto& queue = scripts_[key(call.mod, call.act)];
    if (!queue.empty()) {
        // Copied first, because pop_front destroys the element.
        Reply r = queue.front();
        queue.pop_front();
        return r;
    }
    using nlohmann::json;
    const std::string k = key(call.mod, call.act);
    if (const auto route = routes_.find(k); route != routes_.end() && route->second) {
        return route->second(call);
    }
    if (k == "table/quickIn") {
        // A field without a table of its own falls through to the tables below.
        if (const auto field = call.params.find("field"); field != call.params.end()) {
            if (const auto t = fieldTables_.find(field->second); t != fieldTables_.end()) {
                return body(
                    json{{"tid", t->second.tid}, {"ip", t->second.ip}, {"port", t->second.port}}.dump());
            }
        }
        if (!quickInTables_.empty()) {
            // The counter only rises and the remainder picks the table: with three tables, counts
            // 3, 4 and 5 give entries 0, 1 and 2.
            const Table& t = quickInTables_[nextQuickIn_++ % quickInTables_.size()];
            return body(json{{"tid", t.tid}, {"ip", t.ip}, {"port", t.port}}.dump());
        }
        return body(json{{"tid", tableTid_}, {"ip", tableIp_}, {"port", tablePort_}}.dump());
    }
    if (k == "user/setmtkey") {
        const int uid = std::stoi(call.params.at("uid"));
        // Renews both keys of the session that made this call. The client must use the keys from
        // this reply next, since handleCall compares with the stored ones.
        ++serial_;
        Session& s = sessions_[uid];
        s.mtkey = "mt-" + std::to_string(uid) + "-" + std::to_string(serial_);
        s.skey = "sk-" + std::to_string(uid) + "-" + std::to_string(serial_);
        return body(json{{"mtkey", s.mtkey},
                         {"skey", s.skey},
                         {"tid", seatedTid_},
                         {"ip", seatedIp_},
                         {"port", seatedPort_}}
                        .dump());
    }
    // The normal hall's table list and room search without rooms of their own (RoomListRoute sets both).
    if (k == "table/info" || k == "table/search") {
        return body("[]");
    }
    if (k == "changeDeinger/DeingerList") {
        json dealers = json::array();
        for (const Dealer& d : dealerList()) {
            dealers.push_back({{"heguan_id", d.id},
                               {"heguan_name", d.name},
                               {"heguan_desc", d.desc},
                               {"heguan_price", d.price}});
        }
        return body(dealers.dump());
    }
    if (k == "changeDeinger/signChange") {
        return changeDealer(call);
    }
    // An empty result means that the call is not one of the store's, and the search goes on.
    if (auto store = answerStore(k, call)) {
        return *store;
    }
    if (k == "user/getUserFun" || k == "user/useUserFun" || k == "user/getUserProps" ||
        k == "user/useprops" || k == "user/othermain") {
        return answerPlayerPopup(call.act, call);
    }
    if (k == "user/addLevelExp") {
        return body(R"({"ret":1,"money":1000})");
    }
    if (k == "knockout/list") {
        return body(knockoutListXml(knockoutMatches_));
    }
    // Table widgets.
    if (call.mod == "treasureBox") {
        return answerTreasureBox(call.act);
    }
    if (call.mod == "mobileBank") {
        return answerBank(call.act, call);
    }
    if (SocialRoutes::handles(call.mod, call.act)) {
        return body(
            social_.answer(*accounts_, std::stoi(call.params.at("uid")), call.mod, call.act, call.params));
    }
    // Sees the "user" calls not handled above. It returns nothing for getUserGift and setMostStat,
    // which the checks after it rely on.
    if (auto profile = answerProfile(call)) {
        return *profile;
    }
    if (call.mod == "shop" || k == "user/getUserGift") {
        return answerGift(call.act, call);
    }
    if (k == "friend/setPoker" || k == "user/setMostStat" || k == "tj/loginNineOne") {
        return body("1");
    }
    if (k == "mobileact/get") {
        return body("[]");  // no server activity until ActivityRoutes lists some
    }
    if (k == "dazhuanpan/GetCanPlayTimes") {
        return body("0");  // no spin left, unless a wheel route of its own answers
    }
    if (k == "task/list") {
        return body("[]");  // no daily task, unless TaskRoutes lists some
    }
    if (k == "task/report") {
        return body("1");  // taken, unless TaskRoutes records the counters
    }
    // The reply names the call, so a test that meets an unhandled one can see which it was.
    return {404, "unknown call " + k, 0};
}

// Built once on first use and kept until the program ends, so references and iterators into it
// stay valid. Dealers with an even id cost 500 and the others are free.
const std::vector<WebCgiServer::Dealer>& WebCgiServer::dealerList() {
    static const std::vector<Dealer> dealers = [] {
        std::vector<Dealer> list;
        const char* names[] = {"Mia", "Lou", "Ines", "Kenji", "Rosa", "Theo"};
        for (int id = 1; id <= 6; ++id) {
            list.push_back({id, names[id - 1], "Deals with a smile at table " + std::to_string(id) + ".",
                            id % 2 == 0 ? 500.0 : 0.0});
        }
        list.push_back({99, "Nobody", "No picture", 0});
        return list;
    }();
    return dealers;
}

// Called with the lock held: the dealer's price comes off the chips, and the choice is kept.
WebCgiServer::Reply WebCgiServer::changeDealer(const Call& call) {
    const int uid = std::stoi(call.params.at("uid"));
    const auto id = call.params.find("deingerId");
    // The ids are compared as text, so "02" does not find dealer 2. Without a deingerId nothing
    // matches and the reply is -1.
    const auto dealer = std::find_if(dealerList().begin(), dealerList().end(), [&](const Dealer& d) {
        return id != call.params.end() && std::to_string(d.id) == id->second;
    });
    if (dealer == dealerList().end()) {
        return body("-1");
    }
    bool changed = false;
    // The balance is checked and reduced in the same update, and changed carries the outcome out
    // of the lambda. Exactly 500 chips pay for a dealer at 500; with 499 nothing changes and the
    // reply is -2.
    accounts_->update(uid, [&](AccountStore::Account& account) {
        if (account.money >= dealer->price) {
            account.money -= dealer->price;
            account.dealer = dealer->id;
            changed = true;
        }
    });
    if (!changed) {
        return body("-2");  // the chips do not cover the price
    }
    // A free dealer leaves the chips as they were, so there is no new balance to announce.
    if (dealer->price > 0) {
        announced_.push_back(uid);
    }
    return body("0");
}

// The change runs with the lock held, so it must not call this server's methods that take the
// lock.
void WebCgiServer::changeSocial(const std::function<void(SocialRoutes&)>& change) {
    std::lock_guard lock(mutex_);
    change(social_);
}

// Takes the full path of the picture, such as /photos/80x60/a.png, and gives 0 for one never
// requested.
int WebCgiServer::pictureGets(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto it = pictureGets_.find(path);
    return it == pictureGets_.end() ? 0 : it->second;
}

std::shared_ptr<AccountStore> WebCgiServer::accounts() const {
    std::lock_guard lock(mutex_);
    return accounts_;
}

void WebCgiServer::setAccounts(std::shared_ptr<AccountStore> accounts) {
    std::lock_guard lock(mutex_);
    accounts_ = std::move(accounts);
}

// Sets the account's part in the store and the token in this server. With an empty token the bank
// calls are refused until a bankClick issues one.
void WebCgiServer::setBank(int uid, Bank bank) {
    std::lock_guard lock(mutex_);
    accounts_->update(uid, [&bank](AccountStore::Account& account) {
        account.money = static_cast<double>(bank.money);
        account.bankMoney = static_cast<double>(bank.bankMoney);
        account.bankPassword = bank.password;
        account.bankNeedsVip = bank.needsVip;
    });
    bankTokens_[uid] = bank.token;
}

WebCgiServer::Bank WebCgiServer::bank(int uid) const {
    std::lock_guard lock(mutex_);
    // Looks the account up with find, and an unknown uid gives a default Bank. The casts drop any
    // fraction of the amounts.
    const auto account = accounts_->find(uid);
    if (!account) {
        return Bank{};
    }
    const auto token = bankTokens_.find(uid);
    return Bank{static_cast<long long>(account->money), static_cast<long long>(account->bankMoney),
                account->bankPassword, account->bankNeedsVip,
                token == bankTokens_.end() ? "" : token->second};
}

// Called with the lock held.
WebCgiServer::Reply WebCgiServer::answerBank(const std::string& act, const Call& call) {
    using nlohmann::json;
    const int uid = std::stoi(call.params.at("uid"));
    const AccountStore::Account account = accounts_->get(uid);
    const auto bankMoney = static_cast<long long>(account.bankMoney);
    // A reference into the map, so that assigning it below stores the token. A uid seen for the
    // first time gets an empty one.
    std::string& bankToken = bankTokens_[uid];
    // Each click issues a new token, and the previous one stops working. The tag is 1 when the
    // account has a bank password and 0 when it has none.
    if (act == "bankClick") {
        ++serial_;
        bankToken = "bt-" + std::to_string(serial_);
        return body(json{
            {"tag", account.bankPassword.empty() ? 0 : 1}, {"bankmoney", bankMoney}, {"token", bankToken}}
                        .dump());
    }
    const auto token = call.params.find("token");
    // The test for an empty stored token is needed: otherwise an empty token parameter would match
    // a bank that has not been opened.
    if (bankToken.empty() || token == call.params.end() || token->second != bankToken) {
        return body(json{{"tag", -1}}.dump());
    }
    if (act == "bankCheckpsw") {
        const auto password = call.params.find("password");
        // The account keeps the password as plain text, while the client sends the MD5 of its MD5,
        // each in hex. The same two steps are applied here before comparing.
        const bool right =
            password != call.params.end() && password->second == md5Hex(md5Hex(account.bankPassword));
        return body(json{{"tag", right ? 1 : 0}}.dump());
    }
    const auto money = call.params.find("money");
    // A missing amount, zero or text that is not a plain number all become -1 and are answered
    // with the tag -1.
    const long long amount = money == call.params.end() ? -1 : amountOf(money->second);
    if (amount < 0) {
        return body(json{{"tag", -1}}.dump());
    }
    const bool deposit = act == "bankSaveMoney";
    if (!deposit && act != "bankGetMoney") {
        return {404, "unknown call mobileBank/" + act, 0};
    }
    if (deposit && account.bankNeedsVip) {
        return body(json{{"tag", 0}}.dump());
    }
    // The side that the amount leaves: the chips for a deposit, the bank for a withdrawal.
    const auto from = static_cast<long long>(deposit ? account.money : account.bankMoney);
    if (amount > from) {
        return body(json{{"tag", -3}, {"bankmoney", bankMoney}}.dump());
    }
    // The sign gives the direction, so one update serves both. Depositing 200 takes 200 from the
    // chips and adds it to the bank; withdrawing 200 makes moved -200 and does the reverse.
    const double moved = static_cast<double>(deposit ? amount : -amount);
    const AccountStore::Account after = accounts_->update(uid, [moved](AccountStore::Account& a) {
        a.money -= moved;
        a.bankMoney += moved;
    });
    // Both directions change the chips, so both are announced.
    announced_.push_back(uid);
    return body(json{{"tag", 1}, {"bankmoney", static_cast<long long>(after.bankMoney)}}.dump());
}

// Table widgets: the treasure box.
void WebCgiServer::setTreasureBox(TreasureBox box, std::vector<TreasureBox> next) {
    // Replaces the current box and the whole queue behind it, including boxes left from an earlier
    // call.
    std::lock_guard lock(mutex_);
    treasureBox_ = std::move(box);
    nextTreasureBoxes_.assign(next.begin(), next.end());
}

WebCgiServer::TreasureBox WebCgiServer::treasureBox() const {
    std::lock_guard lock(mutex_);
    return treasureBox_;
}

// Called with the lock held.
WebCgiServer::Reply WebCgiServer::answerTreasureBox(const std::string& act) {
    using nlohmann::json;
    if (act == "get") {
        return body(json{
            {"code", 0}, {"rewardChip", treasureBox_.rewardChip}, {"remainTime", treasureBox_.remainTime}}
                        .dump());
    }
    if (act == "reward") {
        // The code in the reply tells the outcome: 0 while the box still has time to wait, 1 when
        // it holds no reward, 2 when the reward is taken. These calls do not count remainTime
        // down; it stays as it was set.
        if (treasureBox_.remainTime > 0) {
            return body(json{{"code", 0}, {"remainTime", treasureBox_.remainTime}}.dump());
        }
        if (treasureBox_.rewardChip.empty()) {
            return body(R"({"code":1})");
        }
        // The next box must be copied before it is popped. With none left an empty box takes its
        // place, and the reply describes this new box, not the reward just taken.
        treasureBox_ = nextTreasureBoxes_.empty() ? TreasureBox{} : nextTreasureBoxes_.front();
        if (!nextTreasureBoxes_.empty()) {
            nextTreasureBoxes_.pop_front();
        }
        return body(json{{"code", 2},
                         {"nextRemainTime", treasureBox_.remainTime},
                         {"nextRewardChip", treasureBox_.rewardChip}}
                        .dump());
    }
    if (act == "sit" || act == "stand") {
        return body("1");
    }
    return {404, "unknown call treasureBox/" + act, 0};
}

// Player popup.
void WebCgiServer::setHddjCount(int uid, std::string count) {
    std::lock_guard lock(mutex_);
    hddjCounts_[uid] = std::move(count);
}

// "3" for a uid without a count, the same default that answerPlayerPopup starts from.
std::string WebCgiServer::hddjCount(int uid) const {
    std::lock_guard lock(mutex_);
    const auto it = hddjCounts_.find(uid);
    return it == hddjCounts_.end() ? "3" : it->second;
}

void WebCgiServer::setUserProps(int uid, std::string jsonArray) {
    std::lock_guard lock(mutex_);
    userProps_[uid] = std::move(jsonArray);
}

std::string WebCgiServer::userProps(int uid) const {
    std::lock_guard lock(mutex_);
    const auto it = userProps_.find(uid);
    return it == userProps_.end() ? "[]" : it->second;
}

void WebCgiServer::setOtherMain(int puid, std::string jsonObject, int delayMs) {
    // Keyed by the player being looked at, not by the caller. The delay is part of the reply and
    // is waited out in handleCall.
    std::lock_guard lock(mutex_);
    otherMains_[puid] = Reply{200, std::move(jsonObject), delayMs};
}

// Called with the lock held.
WebCgiServer::Reply WebCgiServer::answerPlayerPopup(const std::string& act, const Call& call) {
    using nlohmann::json;
    const int uid = std::stoi(call.params.at("uid"));
    if (act == "getUserFun" || act == "useUserFun") {
        // emplace inserts "3" only when the uid has no count yet, so a count set by a test is
        // kept.
        const auto it = hddjCounts_.emplace(uid, "3").first;
        if (act == "getUserFun") {
            return body(it->second);
        }
        // amountOf gives -1 for "0" and for text that is not a number, so the count stops at 0 and
        // such text stays unchanged. The reply is "1" in each case.
        const auto count = amountOf(it->second);
        if (count > 0) {
            it->second = std::to_string(count - 1);
        }
        return body("1");
    }
    if (act == "getUserProps") {
        const auto it = userProps_.find(uid);
        return body(it == userProps_.end() ? "[]" : it->second);
    }
    if (act == "useprops") {
        const auto it = userProps_.find(uid);
        // With false as the last argument, parse returns a discarded value for malformed text
        // instead of throwing. It is not an array, so the call ends in the reply with ret 1.
        json props = it == userProps_.end() ? json::array() : json::parse(it->second, nullptr, false);
        const auto id = call.params.find("id");
        if (props.is_array() && id != call.params.end() && id->second == "3") {
            for (json& entry : props) {
                // An entry that is not an object gives null here and fails the number test below.
                // That test must come first, as value would throw on such an entry.
                const json& a = entry.contains("a") ? entry["a"] : json();
                if (a.is_number() && a.get<int>() == 3 && entry.value("b", 0) > 0) {
                    // Only the first fitting entry is used: b 2 and e 1000 become b 1 and e 4600.
                    // props is a parsed copy, so it is written back as text before the reply.
                    entry["b"] = entry.value("b", 0) - 1;
                    const long long expire = entry.value("e", 0LL) + 3600;
                    entry["e"] = expire;
                    userProps_[uid] = props.dump();
                    return body(json{{"ret", 0}, {"expire", expire}}.dump());
                }
            }
        }
        return body(R"({"ret":1})");
    }
    int puid = 0;
    try {
        // A missing puid becomes an empty string, which makes stoi throw, so it ends as 0 like any
        // other unreadable one.
        puid = std::stoi(call.params.count("puid") ? call.params.at("puid") : "");
    } catch (const std::exception&) {
        puid = 0;
    }
    const auto it = otherMains_.find(puid);
    return it == otherMains_.end() ? body(R"({"rankMoney":1234,"achi":[]})") : it->second;
}

}  // namespace testsupport

namespace testsupport {

// Gifts.
const std::vector<WebCgiServer::Gift>& WebCgiServer::giftCatalogue() {
    // The entries cover the cases that the code tells apart: "103" has type "2" and is paid in
    // premium cash, "102" has 0 days and "107" has no type.
    static const std::vector<Gift> gifts{
        {"101", "Rose", "1", 5000, 7},  {"102", "Crown", "3", 20000, 0},      {"103", "Teddy", "2", 12, 30},
        {"104", "Cake", "4", 8000, 15}, {"105", "Star", "5", 3000, 3},        {"106", "Ghost", "6", 100, 1},
        {"107", "Mystery", "", 100, 1}, {"108", "Diamond", "1", 1200000, 30},
    };
    return gifts;
}

std::string WebCgiServer::giftCatalogueXml() {
    std::string xml = "<gifts>";
    for (const Gift& g : giftCatalogue()) {
        xml += "<a><b>" + g.id + "</b><c>" + g.name + "</c>";
        // A gift without a type gets no <d> element at all, rather than an empty one.
        if (!g.type.empty()) {
            xml += "<d>" + g.type + "</d>";
        }
        xml +=
            "<e>" + std::to_string(g.price) + "</e><f>t</f><g>g</g><h>" + std::to_string(g.days) + "</h></a>";
    }
    return xml + "</gifts>";
}

// The path is the part after /files/. Bytes set here win over the built-in file of that name, and
// setting them again replaces them.
void WebCgiServer::setFile(const std::string& path, std::string bytes) {
    std::lock_guard lock(mutex_);
    files_[path] = std::move(bytes);
}

int WebCgiServer::fileRequests(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto it = fileRequests_.find(path);
    return it == fileRequests_.end() ? 0 : it->second;
}

// Fixes the time used for gifts, so that expiry can be tested without waiting; 0 returns to the
// system clock.
void WebCgiServer::setGiftTime(long long unixSeconds) {
    std::lock_guard lock(mutex_);
    giftTime_ = unixSeconds;
}

// Called with the lock held.
long long WebCgiServer::giftTime() const {
    if (giftTime_ != 0) {
        return giftTime_;
    }
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Called with the lock held.
WebCgiServer::Reply WebCgiServer::answerGift(const std::string& act, const Call& call) {
    using nlohmann::json;
    const int uid = std::stoi(call.params.at("uid"));
    const auto param = [&call](const char* name) {
        const auto it = call.params.find(name);
        return it == call.params.end() ? std::string() : it->second;
    };
    // Read once, so that all times within this call agree.
    const long long now = giftTime();
    const std::string id = param("id");
    const auto gift = std::find_if(giftCatalogue().begin(), giftCatalogue().end(),
                                   [&id](const Gift& g) { return g.id == id; });
    const auto owned = [&](const Gift& g, std::string desc, std::string type) {
        // A gift with 0 days is given 3650 days. One with 7 days expires at now + 604800. The type
        // passed in says how the gift was got and is not the catalogue's type.
        const long long days = g.days > 0 ? g.days : 3650;
        return AccountStore::Account::OwnedGift{g.id, std::move(desc), std::move(type), now + days * 86400,
                                                now};
    };
    // The buyer pays the price once per receiver: in premium cash for a gift of type "2", else in chips
    // (-1 when the chips, -4 when the premium cash do not cover it). Nothing is bought then.
    const auto charge = [&](const Gift& g, std::size_t receivers) -> std::optional<Reply> {
        // Three receivers of a gift at 5000 cost 15000, charged as one sum, so either all of them
        // are paid for or none.
        const double cost = static_cast<double>(g.price) * static_cast<double>(receivers);
        const bool premium = g.type == "2";
        bool covered = false;
        accounts_->update(uid, [&](AccountStore::Account& a) {
            // A reference, so that the deduction below changes the chosen balance in the account
            // itself.
            double& balance = premium ? a.orvela : a.money;
            covered = balance >= cost;
            if (covered) {
                balance -= cost;
            }
        });
        if (!covered) {
            return body(premium ? R"({"ret":"-4"})" : R"({"ret":"-1"})");
        }
        announced_.push_back(uid);
        return std::nullopt;
    };
    if (act == "pay") {
        if (gift == giftCatalogue().end()) {
            return body(R"({"ret":"-2"})");
        }
        // The gift is added only after the charge has succeeded.
        if (auto refused = charge(*gift, 1)) {
            return *refused;
        }
        accounts_->update(uid, [&](AccountStore::Account& a) { a.gifts.push_back(owned(*gift, "", "2")); });
        return body(R"({"ret":"1"})");
    }
    if (act == "present") {
        if (gift == giftCatalogue().end()) {
            return body(R"({"ret":"-2"})");
        }
        std::vector<int> receivers;
        const std::string list = param("list");
        // The bound includes the list's end, so an empty list or a trailing comma yields an empty
        // entry and is refused. For "12,34" the entries start at 0 and 3; min turns a missing last
        // comma into the end of the list.
        for (std::size_t at = 0; at <= list.size();) {
            const std::size_t comma = std::min(list.find(',', at), list.size());
            const std::string receiver = list.substr(at, comma - at);
            // Nine digits at most stay below the largest int, so stoi cannot overflow.
            if (receiver.empty() || receiver.size() > 9 ||
                receiver.find_first_not_of("0123456789") != std::string::npos) {
                return body(R"({"ret":"-3"})");
            }
            receivers.push_back(std::stoi(receiver));
            at = comma + 1;
        }
        // Charged after the whole list has been read, so a bad entry costs nothing. A uid listed
        // twice is paid for twice and gets two gifts.
        if (auto refused = charge(*gift, receivers.size())) {
            return *refused;
        }
        const std::string giver = accounts_->get(uid).nick;
        for (const int receiver : receivers) {
            accounts_->update(receiver, [&](AccountStore::Account& a) {
                a.gifts.push_back(owned(*gift, "present:" + giver, "1"));
            });
        }
        return body(R"({"ret":"1"})");
    }
    if (act == "setHeadGift") {
        const AccountStore::Account account = accounts_->get(uid);
        // A gift whose expiry equals now already counts as expired.
        const bool own = std::any_of(account.gifts.begin(), account.gifts.end(),
                                     [&](const auto& g) { return g.id == id && g.expire > now; });
        if (!own) {
            return body("0");
        }
        accounts_->update(uid, [&](AccountStore::Account& a) { a.giftId = std::stoi(id); });
        return body("1");
    }
    if (act == "getUserGift") {
        json items = json::array();
        for (const auto& g : accounts_->get(uid).gifts) {
            items.push_back(
                {{"id", g.id}, {"desc", g.desc}, {"type", g.type}, {"expire", g.expire}, {"time", g.time}});
        }
        // One expired gift is added to each reply, an hour past its end. It is not stored in the
        // account, so setHeadGift cannot pick it.
        items.push_back({{"id", "104"},
                         {"desc", "present:Old Friend"},
                         {"type", "1"},
                         {"expire", now - 3600},
                         {"time", now - 90000}});
        return body(json{{"time", now}, {"a", items}}.dump());
    }
    return {404, "unknown call shop/" + act, 0};
}

}  // namespace testsupport
