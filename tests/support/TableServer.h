#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "support/AccountStore.h"
#include "support/PacketServer.h"
#include "support/PlayerProgress.h"

namespace testsupport {

// A stand-in table server on loopback. It logs players in (8193 with the seated players, 8207 for a uid seen
// before, 8194 with a code when told to refuse), seats and stands them (each seat wearing the gift of its
// player's table login), closes the connection after a leave, echoes expressions to the table, relays a
// gift (4107) to the whole table as 8213 with the same body, and deals whole hands of hold'em at a 9-, 5- or
// 2-seat table with simple seated opponents (they check or call): blinds, hole cards, turns with a time-out,
// action results, streets, pots with side pots (chips nobody called make a pot that only their player can
// win, and the last player left takes all that was put in, so that a client keeps its books from the pots it
// is paid), the all-in run-out, showdown with its own hand ranking and the hand result; after a hand a player
// dealt into it may show the hole cards (8212).
//
// A player is the account of the AccountStore (the table's own until setAccounts names the one the other
// stand-ins share): the nick, picture, sex, VIP and experience shown at the seat, and the chips off the table
// that a buy-in takes, a stand-up returns (the lobby is told the balance then) and a dealer's tip (4116,
// the big blind, answered 8231, or 8232 without the chips) takes.
//
// Tests script it: a fixed deck, a packet to send, a dropped connection, a stall (nothing answered), garbage.
class TableServer : public PacketServer {
  public:
    // An opponent the table seats itself, on a chosen seat: its picture is a built-in avatar number (at
    // most 5 characters) or a photo address; it may wear a VIP mark and a gift.
    struct Opponent {
        int seat = 0;
        std::string name;
        std::string photoUrl;
        int vip = 0;
        int giftId = 0;
        std::string gender = "m";
        double chips = 10000;
        int uid = 0;  // 0: 900 + seat
    };
    // The rest of an opponent's seat record, as the player popup shows it.
    struct OpponentProfile {
        int exp = 100;
        int winRound = 0;
        int loseRound = 0;
        std::string homeTown;  // empty: none given
    };
    struct Config {
        int seats = 9;
        int opponents = 2;
        double smallBlind = 50;
        double opponentChips = 10000;
        double playerChips = 100000;
        int turnTimeoutMs = 15000;
        // An opponent acts this long after its turn begins; with a larger maximum, after a time drawn
        // between the two from a generator seeded with `seed` (a person thinking).
        int opponentDelayMs = 0;
        int opponentDelayMaxMs = 0;
        // < 0: one hand at a time, a test starts the next; else the next hand follows once the client has
        // ended this one (its run-out, then the pots' payment: pots × 2000 + 2000 ms), and this margin.
        int nextHandDelayMs = -1;
        bool dealOnSitDown = true;  // false: a test seats everyone first, then calls startHand()
        unsigned seed = 7;
        // Opponents on chosen seats; when any are given, `opponents` is not used.
        std::vector<Opponent> seated;
        // A player whose link drops without a leave keeps the seat (and a hand being played) until the
        // same uid logs in again, which takes the seat back.
        bool keepSeatOnDrop = false;
        // Profiles of the opponents by seat (a seat left out gets the default one).
        std::map<int, OpponentProfile> profiles;
        // The experience each hand gives a player dealt into it.
        int expPerHand = 10;
        // Hands are dealt while anybody watches: a login finds a hand under way among the opponents (when
        // two can play), and the next hand waits for a watcher.
        bool dealWhileWatched = false;
        // Opponents who come to play, one after another `arrivalMinMs` to `arrivalMaxMs` apart: at a cash
        // table, when a player sits down where no opponent sits (they go again once no player is seated);
        // at a knockout table, after a player's login, until the seats are full.
        std::vector<Opponent> arrivals;
        int arrivalMinMs = 600;
        int arrivalMaxMs = 1800;
        // How long the client takes to end a hand, in percent of a real client's time (a headless client
        // whose clock runs ahead of real time ends it sooner).
        int clientPercent = 100;
    };

    // The tables that play-now hands out on one machine: nine seats with opponents on seats 0, 2, 5 and 7
    // (avatars, the photo at `photoUrl`, a VIP, a gift), five seats with opponents on 2 and 6, two seats
    // with one opponent on 6, and nine seats all taken.
    static Config nineSeatTable(const std::string& photoUrl);
    static Config fiveSeatTable();
    static Config twoSeatTable();
    static Config fullTable();

    TableServer();
    explicit TableServer(Config config);
    ~TableServer() override;

    // The players' accounts; set before any player logs in.
    void setAccounts(std::shared_ptr<AccountStore> accounts);

    // Script, callable from any thread.
    void setDeck(std::vector<int> cards);
    void setStall(bool stall) { stall_ = stall; }
    void refuseLogins(int code) { refuseCode_ = code; }
    // The table level the login reply names (1 novice … 4 senior); 2 until set.
    void setTableLevel(int level) { tableLevel_ = level; }
    void sendGarbage() { sendToAll("HTTP/1.1 400 Bad Request\r\n\r\n"); }
    // Game room screen: a leave request (4098) that the table neither answers nor closes.
    void setIgnoreLeave(bool ignore) { ignoreLeave_ = ignore; }
    void startHand();
    // Commands received so far, in order, over all connections.
    std::vector<int> receivedCommands() const;
    int handsPlayed() const { return handsPlayed_; }
    // Opponents sit down (8197 to all) and stand up (8198) when asked.
    void seatOpponent(const Opponent& opponent);
    void standOpponent(int seat);
    // Sit-down requests (4099) are answered with 8196 and this code; 0 seats the player again.
    void refuseSitDowns(int code) { sitDownRefusal_ = code; }
    // The sit-down requests received: seat and buy-in.
    std::vector<std::pair<int, double>> sitDowns() const;
    // Action bar: every betting-action body (4100) received, byte for byte, in order.
    std::vector<std::string> betBodies() const;
    // Table widgets: a bankruptcy-relief message (8211) to every open connection.
    void sendUserCrash(int times, double subsidizeChips);
    // The chips at the table (the stacks dealt in and everything bet) at the deal and at every packet sent
    // to the table during the last hand, up to its result: one value throughout when no chip is lost.
    std::vector<double> chipCounts() const;

  protected:
    void onPacket(const SessionPtr& session, int command, const std::string& body) override;
    void onClosed(const SessionPtr& session) override;

  private:
    struct Seat {
        bool taken = false;
        int uid = 0;
        std::string name;
        double chips = 0;
        int sessionId = 0;  // 0 for an opponent
        bool inHand = false;
        bool folded = false;
        bool allIn = false;
        double bet = 0;
        double put = 0;
        bool acted = false;
        bool dealt = false;  // dealt in this hand (or the last one, once it is over)
        std::array<int, 2> hole{};
        std::string photoUrl;
        int vip = 0;
        int giftId = 0;
        std::string gender = "m";
        int exp = 100;
        int winRound = 0;
        int loseRound = 0;
        std::string homeTown;
        // This hand, for the player's records: checks, calls, bets, raises and all-ins, and the street of
        // a fold (0: none).
        std::array<int, 5> actions{};
        int foldedOn = 0;
        bool arrived = false;    // an opponent who came to play (Config::arrivals)
        bool leftMatch = false;  // knockout: the player's place is paid, whatever the seat still shows
    };
    struct Player {
        int uid = 0;
        std::string name;
        int seat = -1;
        int giftId = 0;  // the gift of the table login, worn at the seat
    };

    void login(const SessionPtr& session, const std::string& body);
    void sitDown(const SessionPtr& session, const std::string& body);
    void standUp(int seat);
    void action(const SessionPtr& session, const std::string& body);
    void showHand(const SessionPtr& session);
    void relayGift(const std::string& body);
    void broadcast(const std::string& packet);
    std::string loginReply(int command, const Player& player) const;
    std::string seatedPacket(int seat) const;

    void dealHand();
    void postBlind(int seat, double amount, int operation);
    void apply(int seat, double add, bool fold);
    void nextTurn();
    void turnTo(int seat);
    void endStreet();
    void countChips();
    void finishHand();
    std::vector<std::pair<double, std::vector<int>>> pots() const;
    int nextSeat(int from, bool needsChips) const;
    int playersLeft() const;
    int playersToAct() const;
    bool streetDone() const;
    int draw();
    void later(int ms, std::function<void()> fn);

    Config config_;
    std::array<Seat, 9> seats_{};
    std::map<int, Player> players_;  // by session id
    std::vector<int> seenUids_;
    std::vector<int> deck_;
    std::vector<int> fixedDeck_;
    std::vector<int> board_;
    std::mt19937 random_;
    std::mt19937 pace_;  // the opponents' thinking times, apart from the deal
    int opponentThinkMs();
    int dealer_ = -1;
    int street_ = 0;  // 0 ready, 1 preflop … 4 river, 6 over
    int current_ = -1;
    double currentBet_ = 0;
    double minRaise_ = 0;
    int round_ = 0;
    bool allInSent_ = false;
    std::shared_ptr<asio::steady_timer> turnTimer_;
    std::vector<std::shared_ptr<asio::steady_timer>> timers_;
    std::atomic<bool> stall_{false};
    std::atomic<bool> ignoreLeave_{false};  // game room screen
    std::atomic<int> refuseCode_{0};
    std::atomic<int> tableLevel_{2};
    std::atomic<int> handsPlayed_{0};
    mutable std::mutex mutex_;
    std::vector<int> received_;
    std::vector<std::string> betBodies_;
    std::vector<double> chipCounts_;
    // Seating on request: a player's chips off the table are the account's money.
    std::shared_ptr<AccountStore> accounts_;
    double offTable(int uid) const;
    void addOffTable(int uid, double chips);
    void dressAsAccount(Seat& seat);
    std::atomic<int> sitDownRefusal_{0};
    std::vector<std::pair<int, double>> sitDowns_;
    void placeOpponent(const Opponent& opponent);

    // ---- whole-hand play: scripted hands, playing opponents, time-outs on request, hand pacing ----------
  public:
    // The next hand deals these hole cards to these seats (a seat left out gets cards nobody named) and
    // this board, whoever holds the button; it replaces a fixed deck for that hand.
    void setHand(std::map<int, std::array<int, 2>> holes, std::vector<int> board);
    // Opponents play simple rules (see opponentMove) instead of checking and calling.
    void setOpponentsPlay(bool play);
    // Turns time out on the server's clock after the login's turn time (a person playing); otherwise only
    // when a test asks.
    void setTimedTurns(bool timed);
    // The turn of the player to act times out now: a check when free, else a fold.
    void timeOutTurn();
    // An opponent's stack from the next hand on (an opponent between hands).
    void setOpponentChips(int seat, double chips);
    // What the table holds now, read on the server's thread: each seat's stack (0 when free), a player's
    // money off the table and the pots each uid has won (shares of a split count).
    std::array<double, 9> stacks();
    double money(int uid);
    int potsWon(int uid);
    // How long the client takes to end the last hand: its run-out and the pots' payment.
    int handEndMs();

  private:
    bool takeScriptedHand();
    // An opponent's move: the chips it adds and whether it folds. It raises the minimum once a street
    // holding a pair of tens or better before the flop (two pair or better after it) while nobody has
    // raised; facing a raise without a pair or an ace it folds; else it checks or calls.
    std::pair<double, bool> opponentMove(int seat) const;
    void notePotWon(int uid) { ++potsWon_[uid]; }
    template <typename T>
    T onServer(std::function<T()> fn);

    struct ScriptedHand {
        std::map<int, std::array<int, 2>> holes;
        std::vector<int> board;
    };
    std::optional<ScriptedHand> scripted_;
    bool opponentsPlay_ = false;
    bool timedTurns_ = false;
    int runOutFrom_ = 0;  // the first street the all-in run-out dealt (2 flop … 4 river), 0 without one
    int lastPotCount_ = 0;
    std::map<int, int> potsWon_;

    // ---- Knockout tables and the opponents' side records on request --------------------------------------
    //
    // A knockout server (Config::knockout) seats a player who logs in to table 0 at a new table of its own,
    // with the match stack, next to the configured opponents. The table waits until every seat of its size
    // is taken, then announces the start (28929, and 28931 with a running duration) and deals. After each
    // hand the seated players get their ranking (28932); a player left without chips is out (28933 with the
    // place, then the seat is stood up); when one player is left the match ends (28930) and closes (28936)
    // `matchCloseDelayMs` later. Blinds rise when a test asks (28934), applied from the next hand.
  public:
    struct KnockoutConfig {
        bool enabled = false;
        double matchChips = 2000;
        int matchCloseDelayMs = 3000;
        int blindRiseHands = 0;  // > 0: the small blind doubles after that many hands
        // What a seat in the match costs, as the match hall's card shows it: the buy-in and the fee come
        // off the player's chips at the login (a player who cannot pay is refused with 36874); leaving
        // before the start gives the buy-in back. The places 1, 2 and 3 are paid 50, 30 and 20 % of the
        // buy-ins of a full match; with no buy-in, the match stack times 3, 2 and 1.
        double buyIn = 0;
        double serviceCharge = 0;
    };
    static constexpr int REFUSED_NO_CHIPS = 36874;
    void setKnockout(const KnockoutConfig& knockout);
    // The table id the last table-0 login made (1, 2, …; 0 before any), and how many such logins came.
    int knockoutTableId() const { return knockoutTableId_; }
    int knockoutLogins() const { return knockoutLogins_; }
    void raiseBlinds(double smallBlind);
    // The player on `seat` is out in place `ranking`: 28933 to that player, then the seat is stood up.
    void knockOut(int seat, int ranking);
    void endMatch();
    void closeMatch();

    // Side records from a seat, broadcast to the table as the server would pass them on.
    void throwProp(int from, int to, int propId);                     // 8215
    void sendExpression(int seat, int expressionId);                  // 8210
    void sendGift(int from, int giftId, const std::vector<int>& to);  // 8213
    void giveChips(int from, int to, double amount);                  // 8214; to the dealer (9) 8231
    void requestFriend(int from, int to);                             // 8218
    void sayInChat(int seat, const std::string& line);                // 8209
    // A chat line as the server passes it on, from any seat number (-1: a player without a seat).
    void sayInChatAs(int seat, const std::string& name, const std::string& line);  // 8209
    // What an expression (4105) costs from now on: the sender's chips drop by it and 8210 carries it as
    // `minusMoney`; below 0 (the default) nothing is taken and 8210 carries -1.
    void setExpressionCost(double cost) { expressionCost_ = cost; }
    // Dealer tips (4116) answered so far, paid (8231) or refused (8232).
    int dealerTips() const { return dealerTips_; }

  private:
    void knockoutLogin(const SessionPtr& session, Player& player);
    bool knockoutDealAllowed();
    void checkMatchStart();
    void knockoutHandOver();
    // 28932 to each player of the match: the players left, the place and the chips to the place above.
    void tellRankings(int left);
    void eliminate(int seat, int ranking);
    void announceBlinds(double smallBlind);
    void matchEnd();
    void matchClose();
    void sendTo(int sessionId, const std::string& packet);
    void sendTableId(int duration);
    int seatedCount() const;
    bool knockoutWaiting() const { return knockout_.enabled && !matchStarted_; }

    KnockoutConfig knockout_;
    bool matchStarted_ = false;
    bool matchOver_ = false;
    double pendingSmallBlind_ = 0;
    int knockoutHands_ = 0;
    std::atomic<double> expressionCost_{-1};
    std::atomic<int> dealerTips_{0};
    std::atomic<int> knockoutTableId_{0};
    std::atomic<int> knockoutLogins_{0};

    // ---- A person's play: the records a hand leaves, the arrivals, the match's prices --------------------
    //
    // After each hand every player dealt into it has its records kept in the account store (experience,
    // hands won and lost, the largest pot share, the best hand, the statistics; see PlayerProgress) and,
    // at a cash table, the chips in front of the player noted as Account::tableChips. What the player
    // reached (a level, an achievement) goes to the progress listener once the client has ended the hand.
  public:
    using ProgressListener = std::function<void(int uid, const PlayerProgress::News& news)>;
    void setProgressListener(ProgressListener listener);
    // The time between two arrivals, drawn between these two, from the next arrival on.
    void setArrivalPace(int minMs, int maxMs);
    // The prize of a place of this knockout table (0 outside the first three).
    double prizeOf(int ranking) const;

  private:
    void keepRecords(const std::vector<std::pair<int, HandFacts>>& hands);
    HandFacts factsOf(int seat, bool showdown, const std::vector<double>& shares) const;
    void arriveNext();
    void sendArrivalsAway();
    bool knockoutEntry(const SessionPtr& session, const Player& player);
    void knockoutRefund(int uid);
    void payPlace(int sessionId, int uid, int ranking);
    bool watched() const;
    ProgressListener progressListener_;
    std::size_t nextArrival_ = 0;
    bool arriving_ = false;
    int arrivalGeneration_ = 0;      // a new knockout table or a table left empty ends the arrivals under way
    std::map<int, bool> entryPaid_;  // knockout: by uid, whether the entry was paid and not yet given back

    // ---- The stand-in hall's view of the table ------------------------------------------------------------
  public:
    struct SeatedPlayer {
        int seat = 0;
        int uid = 0;
        std::string name;
        std::string photoUrl;
        std::string gender;
    };
    // Who sits where now, read on the server's thread.
    std::vector<SeatedPlayer> seatedPlayers();
    int seatCount() const { return config_.seats; }
    // The seat ids a table of that size uses (2, 5 or 9 seats), in order.
    static std::vector<int> seatsOf(int seats);
    // The table id of every login received, in order.
    std::vector<int> loginTableIds() const;

  private:
    std::vector<int> loginTableIds_;  // guarded by mutex_

    // ---- Super lotto -------------------------------------------------------------------------------------
    //
    // A ticket costs the small blind. 4128 books one for the next hand, 4129 and 4131 turn automatic buying
    // on, 4130 off; 4128 and 4129 from a player without a seat are refused at once (8258 37939), while 4131
    // waits for a seat. At each hand start every seated buyer pays from the seat's chips: 8257 {seat, uid,
    // chips after} to the table, or 8258 37938 to a buyer short of chips, which ends his automatic buying.
    // After each hand the tickets it sold are reported to the listener (the broadcast stand-in's pool).
  public:
    // The next ticket sale is refused with this code (37937, a system error), once.
    void failNextLottoSale(int code) { lottoFailCode_ = code; }
    void setLottoSoldListener(std::function<void(double)> listener);
    // Tickets sold so far, in chips, read on the server's thread.
    double lottoSold();

  private:
    struct LottoBuyer {
        bool next = false;
        bool autoBuy = false;
    };
    void lottoRequest(const SessionPtr& session, int command);
    void sellLottoTickets();
    std::map<int, LottoBuyer> lottoBuyers_;  // by uid
    std::atomic<int> lottoFailCode_{0};
    double lottoSold_ = 0;
    double lottoSoldThisHand_ = 0;
    std::function<void(double)> lottoSoldListener_;

    // ---- The player popup's requests
    // ------------------------------------------------------------------------
    //
    // A prop thrown (4109) is passed on to the table as 8215 and a friend request (4111) as 8218, both with
    // the sender's seat. A chip gift (4108) moves the chips between the two stacks and is announced to the
    // whole table, the giver included (8214); the giver alone is refused (8216) with 37889 when the gift
    // would leave him under the small blind, 37890 once the table has taken `setChipGiftLimit` gifts from
    // him, and 37891 for more than 1000 chips.
  public:
    // The gifts one player may give at this table (none refused for their number until set).
    void setChipGiftLimit(int gifts) { chipGiftLimit_ = gifts; }
    // The chip gifts the table announced so far.
    int chipGiftsAnnounced() const { return chipGiftsAnnounced_; }

  private:
    void throwPropOf(const SessionPtr& session, const std::string& body);
    void askFriendOf(const SessionPtr& session, const std::string& body);
    void giveChipsOf(const SessionPtr& session, const std::string& body);
    std::atomic<int> chipGiftLimit_{-1};
    std::atomic<int> chipGiftsAnnounced_{0};
    std::map<int, int> chipGiftsBy_;  // by uid, on the server's thread
};

}  // namespace testsupport
