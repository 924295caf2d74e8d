#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "support/AccountStore.h"
#include "support/SocialRoutes.h"
#include "support/TestHttpServer.h"

namespace testsupport {

// A stand-in of the game's web CGI on loopback: form posts to /cgi routed by `mod` and `act`. Every call
// must carry the default parameters `mtkey`, `skey` and `uid` of a session the server issued (else status
// 403). Built-in answers: table/quickIn names the table set with setTable; table/info and table/search "[]"
// (a hall without rooms); user/setmtkey rotates the session's keys and names the table set with
// setSeatedTable (tid 0 by default); changeDeinger/DeingerList and signChange the dealers of dealerList
// (a paid change takes the price off the chips); friend/setPoker "1"; the
// player popup's records of user/getUserFun, useUserFun, getUserProps, useprops and othermain (below);
// user/addLevelExp
// {ret 1, money 1000}; user/setMostStat and tj/loginNineOne "1". Unknown calls get 404.
//
// The players' accounts live in an AccountStore that the server shares with the other stand-ins (its own
// until setAccounts names another). The private bank (mod "mobileBank") moves the account's chips and bank
// balance and checks its optional password: bankClick issues a bank token; bankCheckpsw wants that token and
// the password's double MD5 (the digest text of the digest text, lower-case hex); bankSaveMoney and
// bankGetMoney want the token and a plain decimal whole amount, and move chips between the two balances (tag
// -3 when the source is too low, 0 for a deposit by a player marked as needing VIP); after a move the store
// announces the account, so that the broadcast stand-in can tell the player the new balance.
//
// Play-now tables added with addQuickInTable are handed out by table/quickIn in turn (the one of setTable
// while none is added). GET /photo/NAME.png serves a player photo, a 100 × 100 PNG; /photo/missing/NAME.png
// answers 404 and /photo/stall/NAME.png answers only when the server stops. Every photo GET is counted by
// NAME (a player's uid by convention), for tests to read.
//
// Activities: "/files/act.xml" (the login reply's ACT_ROOT) lists no activity and mobileact/get answers "[]"
// until ActivityRoutes serves some.
//
// Tests script replies per call: an error status, a non-JSON body, a delay (past the client's time-out),
// the server-stop reply (`uid` −100), or any body; scripted replies are used first, in order.
class WebCgiServer : public TestHttpServer {
  public:
    struct Session {
        int uid = 0;
        std::string mtkey;
        std::string skey;
    };
    struct Reply {
        int status = 200;
        std::string body;
        int delayMs = 0;
    };
    struct Call {
        std::string path;  // "/cgi", or "/pay" for the payment CGI
        std::string mod;
        std::string act;
        std::map<std::string, std::string> params;
    };

    WebCgiServer();
    ~WebCgiServer() override;

    // The accounts every route reads and writes; set before the client calls.
    std::shared_ptr<AccountStore> accounts() const;
    void setAccounts(std::shared_ptr<AccountStore> accounts);

    // The address the client posts to.
    std::string cgiUrl() const { return url("/cgi"); }

    // The test hook that stands for a login: a new session for the player.
    Session openSession(int uid);
    // The session of the player, as it stands after rotations.
    Session session(int uid) const;

    void setTable(int tid, const std::string& ip, int port);
    void setSeatedTable(int tid, const std::string& ip, int port);
    void addQuickInTable(int tid, const std::string& ip, int port);
    // The table table/quickIn names when the call asks for this `field` (a quick-in of another field, or
    // of none, goes on as above).
    void setFieldTable(const std::string& field, int tid, const std::string& ip, int port);
    // The address of a player photo that the server serves.
    std::string photoUrl(const std::string& name) const { return url("/photo/" + name + ".png"); }
    std::string missingPhotoUrl(const std::string& name) const {
        return url("/photo/missing/" + name + ".png");
    }
    std::string stallingPhotoUrl(const std::string& name) const {
        return url("/photo/stall/" + name + ".png");
    }
    // Photo GETs received for NAME, of any of the three kinds; and every NAME asked for, in order.
    int photoGets(const std::string& name) const;
    std::vector<std::string> photoGetLog() const;
    void script(const std::string& mod, const std::string& act, Reply reply, int times = 1);
    // A call answered by a route of its own (after the scripted replies); the route runs on the server's
    // thread with the server's lock held.
    using Route = std::function<Reply(const Call&)>;
    void setRoute(const std::string& mod, const std::string& act, Route route);
    // For a route that changed a player's balance (routes run with the server's lock held): the store
    // announces the account once the call has been answered, so that the broadcast stand-in tells the player.
    void announceLater(int uid) { announced_.push_back(uid); }

    // A view of the account's bank fields (and the bank token); setBank writes them into the account.
    struct Bank {
        long long money = 0;
        long long bankMoney = 0;
        std::string password;  // empty: none
        bool needsVip = false;
        std::string token;  // issued by bankClick
    };
    void setBank(int uid, Bank bank);
    Bank bank(int uid) const;

    static Reply status(int code) { return {code, "status " + std::to_string(code), 0}; }
    static Reply notJson() { return {200, "<html>oops</html>", 0}; }
    static Reply body(std::string text) { return {200, std::move(text), 0}; }
    static Reply delayed(int ms, std::string text = "{}") { return {200, std::move(text), ms}; }
    static Reply serverStop(const std::string& message);

    // Table widgets: the treasure box (mod "treasureBox"). get answers {code 0, rewardChip, remainTime} of
    // the box set here; reward pays the box when its time is 0 and a reward is on offer (code 2 with the next
    // box of the queue, or none left), answers {code 0, remainTime} while time is left, else code 1; sit and
    // stand answer "1". Without a box set, get reports an empty finished box.
    struct TreasureBox {
        int remainTime = 0;
        std::string rewardChip;
    };
    void setTreasureBox(TreasureBox box, std::vector<TreasureBox> next = {});
    TreasureBox treasureBox() const;

    // Match hall: the open knockout matches, listed by knockout/list as XML (a top-level element with one
    // `match` child per match, in the order set; an empty value leaves its element out). Scripted replies
    // (see script) stand in for the odd ones.
    struct KnockoutMatch {
        std::string field;
        std::string name;
        std::string serviceCharge;
        std::string minBuyin;
        std::string maxNum;
        std::string num;
        std::string ip = "127.0.0.1";
        std::string port;
    };
    void setKnockoutMatches(std::vector<KnockoutMatch> matches);
    // The list as knockout/list answers it now.
    std::string knockoutListXml() const;

    // Profile (mod "user", see WebCgiProfile.cpp): main answers the account's details {maxmoney, maxaward,
    // win, lose, bestpoker, achi, gift} (the account's records of play, its attained achievements and no
    // gifts, overlaid by setDetail); modifyInfo writes nick, s and pic into the account and answers "1";
    // GetUserChengJiu answers the records set with setGloryRecords ([] by default); getUserAchiReward answers
    // "0" (count them with count()); getPokerStat answers the statistics set with setPokerStat (0 by
    // default); uploadpic answers "1" for a url and key that the photo upload issued (and makes the url the
    // account's picture), else "0".
    void setDetail(int uid, const std::string& json);
    void setGloryRecords(const std::string& json);
    void setPokerStat(const std::string& json);

    // The photo upload at photoUploadUrl(): a multipart POST whose query carries the session's mtkey, skey
    // and uid and whose file part is named "upload"; the part must be a PNG or JPEG picture of at most
    // MAX_PHOTO_BYTES. The bytes are kept and served at the address of the reply {url, key}; the address is
    // the server's own, never taken from the upload's file name. Anything else is answered with status 400.
    static constexpr std::size_t MAX_PHOTO_BYTES = 512 * 1024;
    enum class UploadReply { Normal, PlainText, NoUrl, Drop, NoAnswer };
    struct Upload {
        std::map<std::string, std::string> query;
        std::string fileName;
        std::string contentType;
        std::string bytes;
        std::string url;  // empty when refused
    };
    std::string photoUploadUrl() const { return url("/photo-upload"); }
    // The next uploads are answered so (a dropped connection closes it unanswered; no answer holds it
    // until the server stops).
    void scriptUpload(UploadReply reply, int times = 1);
    std::vector<Upload> uploads() const;
    // The bytes served at a photo address the upload issued; empty when unknown.
    std::string uploadedPhoto(const std::string& photoUrl) const;

    // Store: the catalogue served at /files/pay.xml (six chips, three premium cash and four props by
    // default; storeCatalogueXml() gives it) and the payment CGI at /pay, which takes the same sessions.
    // pay/delivery (api "v3", on either path) checks the signature of `receipt` against the key of
    // setPayPublicKey and credits the request's `uid` with the product's `num` once per `orderId` (a repeat
    // answers "0" and credits nothing), recording the order; a bad signature answers "-2". The legacy form
    // (`upgradeDelivery` "true") answers "0" for a receipt of setLegacyReceipts, else "-1".
    // user/getUserProperty answers {money, orvela}; after a credit the old balances show for
    // setCreditLagPolls(n) more polls. user/getpay lists the account's orders.
    static std::string storeCatalogueXml();
    void setStoreCatalogue(std::string xml);
    void setPayPublicKey(std::string publicKeyBase64);
    void setLegacyReceipts(std::vector<std::string> accepted);
    void setCreditLagPolls(int polls);
    // Credits made by deliveries so far.
    int credits() const;
    // Player popup: each player's side records. user/getUserFun answers the player's throw count ("3" until
    // set; any text, "abc" too, as it is set), which user/useUserFun lowers by one while it is a number above
    // 0. user/getUserProps lists the player's prop cards, a JSON array as set ("[]" until set); user/useprops
    // with id 3 takes one card from the entry whose `a` is the number 3 while its `b` is above 0, adds an
    // hour to its `e` and answers {ret 0, expire}, else {ret 1}. user/othermain answers the JSON object set
    // for the asked `puid` ({rankMoney 1234, achi []} until set), after that player's delay.
    void setHddjCount(int uid, std::string count);
    std::string hddjCount(int uid) const;
    void setUserProps(int uid, std::string jsonArray);
    std::string userProps(int uid) const;
    void setOtherMain(int puid, std::string jsonObject, int delayMs = 0);

    // Gifts. The file server at /files/: "gift.xml" the catalogue (an `a` element per gift with `b` id, `c`
    // name, `d` type, `e` price, `f`, `g` tags and `h` days of validity), "flash/gift/<id>.swf" the gift
    // animations drawn into the stand-in's folder, and any file set with setFile (which wins). shop/pay
    // (`id`) adds the gift to the buyer's own gifts (type "2") and answers {"ret":"1"}, or a refusal:
    // {"ret":"-2"} for a gift not on sale, {"ret":"-1"} when the chips do not cover its price;
    // shop/present (`list`, `id`) adds it to each receiver's gifts with `desc` "present:" + the giver's nick;
    // shop/setHeadGift (`id`) answers "1" and sets the worn gift when the player owns it, else "0";
    // user/getUserGift lists the player's gifts with the server's `time`, and always one expired gift.
    struct Gift {
        std::string id;
        std::string name;
        std::string type;  // empty: the entry has no `d`
        long long price = 0;
        int days = 0;  // 0: without end
    };
    static const std::vector<Gift>& giftCatalogue();
    static std::string giftCatalogueXml();
    std::string filesUrl() const { return url("/files/"); }
    void setFile(const std::string& path, std::string bytes);
    // GET requests of a file under /files/ (its path there).
    int fileRequests(const std::string& path) const;
    // The server's time for gifts (Unix seconds); the machine's clock unless set.
    void setGiftTime(long long unixSeconds);

    // Rankings, friend lists and inboxes (rank/money, friend/getOnlineFriends, user/getmsg, readmsg and
    // deletemsg), the message templates at "/files/msgtpl.xml" (unless a file of that name is set) and
    // pictures of any size at "/photos/WxH/NAME.png" (sides of 1 to 400): see SocialRoutes. `change` runs
    // with the server's lock.
    void changeSocial(const std::function<void(SocialRoutes&)>& change);
    std::string pictureUrl(int width, int height, const std::string& name) const {
        return url("/photos/" + std::to_string(width) + "x" + std::to_string(height) + "/" + name + ".png");
    }
    // GETs of a picture's path under /photos so far ("/photos/80x80/a.png").
    int pictureGets(const std::string& path) const;

    // The dealers changeDeinger/DeingerList offers: 1 to 6 have pictures (dealer 1 shows picture 4) and cost
    // 0 when odd and 500 when even; 99 has none. signChange (`deingerId`) takes the price off the chips,
    // keeps the choice (the login reply's defaultHeguan) and answers "0", then announces a paid change; "-1"
    // for an unknown dealer, "-2" when the chips do not cover the price.
    struct Dealer {
        int id = 0;
        std::string name;
        std::string desc;
        double price = 0;
    };
    static const std::vector<Dealer>& dealerList();

    // Authorised calls received, in order.
    std::vector<Call> calls() const;
    int count(const std::string& mod, const std::string& act) const;
    int refused() const;

  private:
    Reply answer(const Call& call);
    Reply changeDealer(const Call& call);
    // Profile: with the lock held; none for calls of other kinds.
    std::optional<Reply> answerProfile(const Call& call);
    void addProfileRoutes();
    std::map<int, std::string> details_;
    std::string gloryRecords_ = "[]";
    std::string pokerStat_ = "0";
    std::deque<UploadReply> uploadScripts_;
    std::vector<Upload> uploads_;
    std::map<std::string, std::string> photos_;     // url -> bytes
    std::map<std::string, std::string> photoKeys_;  // url -> key
    Reply answerBank(const std::string& act, const Call& call);
    void handleCall(const std::string& path, const httplib::Request& req, httplib::Response& res);

    // Store.
    std::optional<Reply> answerStore(const std::string& k, const Call& call);
    Reply answerDelivery(int uid, const Call& call);
    std::string storeCatalogue_ = storeCatalogueXml();
    std::string payPublicKey_;
    std::vector<std::string> legacyReceipts_;
    std::map<std::string, int> deliveredOrders_;  // order id → uid credited
    struct ShownBalance {
        double money = 0, orvela = 0;
        int polls = 0;
    };
    std::map<int, ShownBalance> lagging_;  // by uid: the balance still shown after a credit
    int creditLagPolls_ = 0;
    int credits_ = 0;
    Reply answerGift(const std::string& act, const Call& call);
    long long giftTime() const;
    std::map<std::string, std::string> files_;
    std::map<std::string, int> fileRequests_;
    long long giftTime_ = 0;

    // Player popup.
    Reply answerPlayerPopup(const std::string& act, const Call& call);
    std::map<int, std::string> hddjCounts_;
    std::map<int, std::string> userProps_;
    std::map<int, Reply> otherMains_;

    // Table widgets.
    Reply answerTreasureBox(const std::string& act);
    TreasureBox treasureBox_;
    std::deque<TreasureBox> nextTreasureBoxes_;
    mutable std::mutex mutex_;
    std::map<int, Session> sessions_;
    std::map<std::string, std::deque<Reply>> scripts_;
    std::map<std::string, Route> routes_;
    std::shared_ptr<AccountStore> accounts_ = std::make_shared<AccountStore>();
    std::map<int, std::string> bankTokens_;  // by uid, issued by bankClick
    std::vector<int> announced_;             // accounts to announce once the lock is released
    std::vector<Call> calls_;
    int refused_ = 0;
    int serial_ = 0;
    int tableTid_ = 0;
    std::string tableIp_;
    int tablePort_ = 0;
    int seatedTid_ = 0;
    std::string seatedIp_;
    int seatedPort_ = 0;
    struct Table {
        int tid = 0;
        std::string ip;
        int port = 0;
    };
    std::vector<Table> quickInTables_;
    std::size_t nextQuickIn_ = 0;
    std::map<std::string, Table> fieldTables_;  // by the quick-in's `field`
    std::string photoPng_;
    std::vector<std::string> photoGets_;          // NAME of each photo GET, in order
    std::vector<KnockoutMatch> knockoutMatches_;  // match hall
    static std::string knockoutListXml(const std::vector<KnockoutMatch>& matches);
    // Rankings and messages.
    SocialRoutes social_;
    std::map<std::string, int> pictureGets_;
};

}  // namespace testsupport
