/*
 * Runs a hold'em table for tests: seating, dealing, betting, pots, side requests and knockout
 * matches. Packets, timers and posted tasks work on the table's state without a lock, so tests
 * change it through post and read it through onServer or from lists guarded by mutex_. A hand goes
 * from dealHand to turnTo, apply and nextTurn, which asks the next seat, ends the street or
 * finishes the hand. street_ is 0 before a first hand, 1 to 4 while one is played and 6 after it.
 */
#include "support/TableServer.h"

#include <algorithm>
#include <chrono>
#include <future>

#include "support/HandRanking.h"
#include "support/Wire.h"

namespace testsupport {
namespace {

// A card is suit * 256 + rank, so suit 3 with rank 14 is 782 and `card % 256` gives the rank back.
std::vector<int> freshDeck() {
    std::vector<int> deck;
    for (int suit = 1; suit <= 4; ++suit) {
        for (int rank = 2; rank <= 14; ++rank) {
            deck.push_back(suit * 256 + rank);
        }
    }
    return deck;
}

// The operation codes of the 8200 packet. Fold and all-in also serve as a seat's status in the
// login reply.
constexpr int kOpFold = 2, kOpAllIn = 3, kOpCall = 4, kOpSmallBlind = 5, kOpBigBlind = 6, kOpCheck = 7,
              kOpRaise = 8;

// A player this table sees first, when no shared store names the accounts: the configured chips.
AccountStore::Account newcomer(const TableServer::Config& config) {
    AccountStore::Account account;
    account.money = config.playerChips;
    return account;
}

}  // namespace

TableServer::TableServer() : TableServer(Config{}) {}

// The places used out of the nine a table has. A count other than 2 or 5 gives all nine.
std::vector<int> TableServer::seatsOf(int seats) {
    if (seats == 2) {
        return {2, 6};
    }
    if (seats == 5) {
        return {0, 2, 4, 6, 8};
    }
    return {0, 1, 2, 3, 4, 5, 6, 7, 8};
}

void TableServer::setAccounts(std::shared_ptr<AccountStore> accounts) {
    // Posted like the other setters, so the store changes between two pieces of table work, not at
    // the moment the call returns.
    post([this, accounts = std::move(accounts)] { accounts_ = accounts; });
}

// The account's money without the stack on the table: sitDown takes that stack off the account and
// standUp puts it back.
double TableServer::offTable(int uid) const {
    return accounts_->get(uid).money;
}

void TableServer::addOffTable(int uid, double chips) {
    accounts_->update(uid, [chips](AccountStore::Account& account) { account.money += chips; });
}

// Cards and thinking times use separate generators with the same seed, so drawing a thinking time
// does not change which cards a later hand gets.
TableServer::TableServer(Config config)
    : config_(config),
      random_(config.seed),
      pace_(config.seed),
      accounts_(std::make_shared<AccountStore>(newcomer(config))) {
    const auto list = seatsOf(config_.seats);
    post([this, list] {
        // A list of named opponents replaces the counted ones altogether.
        if (!config_.seated.empty()) {
            for (const Opponent& opponent : config_.seated) {
                placeOpponent(opponent);
            }
            return;
        }
        // One seat is left for a player, so five seats take four opponents at most. They fill the
        // list from its end: at five seats, places 8, 6, 4 and then 2.
        const int count = std::min<int>(config_.opponents, static_cast<int>(list.size()) - 1);
        for (int i = 0; i < count; ++i) {
            Seat& s = seats_[static_cast<std::size_t>(list[list.size() - 1 - static_cast<std::size_t>(i)])];
            s.taken = true;
            s.uid = 900 + i;
            s.name = "Bot " + std::to_string(i + 1);
            s.chips = config_.opponentChips;
        }
    });
}

TableServer::~TableServer() {
    // Stopped here, while the members that handlers and timers use still exist.
    stop();
}

void TableServer::setDeck(std::vector<int> cards) {
    // The cards are in dealing order and serve each following hand until replaced. An empty list
    // brings shuffled decks back, and a scripted hand uses the deck up.
    post([this, cards = std::move(cards)] { fixedDeck_ = cards; });
}

void TableServer::startHand() {
    post([this] { dealHand(); });
}

std::vector<int> TableServer::receivedCommands() const {
    std::lock_guard lock(mutex_);
    // Holds requests left without an answer too, since onPacket notes a command before it decides
    // what to do with it.
    return received_;
}

std::vector<std::string> TableServer::betBodies() const {
    std::lock_guard lock(mutex_);
    return betBodies_;
}

void TableServer::sendUserCrash(int times, double subsidizeChips) {
    sendToAll(Wire(8211).i8(times).i64(static_cast<std::int64_t>(subsidizeChips)).packetString());
}

std::vector<double> TableServer::chipCounts() const {
    std::lock_guard lock(mutex_);
    return chipCounts_;
}

// Adds the stacks of the seats dealt in and the chips each seat has put in, so a bet does not
// change the sum: a stack of 1000 and one of 990 with 10 put in both count 1000.
void TableServer::countChips() {
    double total = 0;
    for (const Seat& s : seats_) {
        total += (s.dealt ? s.chips : 0) + s.put;
    }
    std::lock_guard lock(mutex_);
    chipCounts_.push_back(total);
}

void TableServer::later(int ms, std::function<void()> fn) {
    auto timer = std::make_shared<asio::steady_timer>(context(), std::chrono::milliseconds(ms));
    // The timer is held by the list and by its own handler, so it lives until the handler has run.
    // A cancelled timer leaves the list without calling `fn`. Callers check the table's state
    // again inside `fn`, because it may have changed during the wait.
    timers_.push_back(timer);
    timer->async_wait([this, timer, fn = std::move(fn)](const asio::error_code& ec) {
        std::erase(timers_, timer);
        if (!ec) {
            fn();
        }
    });
}

void TableServer::broadcast(const std::string& packet) {
    // Counts are taken only while a hand is being played; between hands stacks may change for
    // other reasons.
    if (street_ >= 1 && street_ <= 4) {
        countChips();  // before the packet leaves, so that whoever reads it finds the count
    }
    for (const auto& s : sessions()) {
        send(s, packet);
    }
}

void TableServer::onPacket(const SessionPtr& session, int command, const std::string& body) {
    {
        // Noted before anything can drop the request. The block ends before the handlers run,
        // because login, sitDown and countChips take the same lock.
        std::lock_guard lock(mutex_);
        received_.push_back(command);
        if (command == 4100) {
            betBodies_.push_back(body);
        }
    }
    // A stalled server still records what comes in, but answers nothing.
    if (stall_) {
        return;
    }
    // Game room screen: the leave that is never closed.
    if (command == 4098 && ignoreLeave_) {
        return;
    }
    // A body that is too short makes the reader throw, which ends in closing that one connection.
    try {
        switch (command) {
            case 4097:
                login(session, body);
                break;
            case 4098:
                // The player stands up before the connection closes, so a leave frees the seat
                // even when dropped links keep theirs. standUp clears the player's seat number,
                // and onClosed then finds nothing more to do.
                if (players_.count(session->id) && players_[session->id].seat >= 0) {
                    standUp(players_[session->id].seat);
                }
                close(session);
                break;
            case 4099:
                sitDown(session, body);
                break;
            case 4100:
                action(session, body);
                break;
            case 4101:
                if (players_.count(session->id) && players_[session->id].seat >= 0) {
                    standUp(players_[session->id].seat);
                }
                break;
            case 4106:
                showHand(session);
                break;
            case 4102:
                break;  // automatic buy-in: accepted, nothing to answer
            case 4128:
            case 4129:
            case 4130:
            case 4131:
                lottoRequest(session, command);
                break;
            case 4108:
                giveChipsOf(session, body);
                break;
            case 4109:
                throwPropOf(session, body);
                break;
            case 4111:
                askFriendOf(session, body);
                break;
            case 4105: {
                WireReader in(body);
                const int type = in.i32();
                const int id = in.i32();
                const int seat = players_.count(session->id) ? players_[session->id].seat : -1;
                double total = seat >= 0 ? seats_[static_cast<std::size_t>(seat)].chips : 0;
                double taken = -1;
                // A negative cost means that nothing is charged, and -1 is sent as the amount.
                // Otherwise the stack limits it: a cost of 50 from a stack of 30 takes 30 and
                // leaves 0. Someone without a seat pays nothing.
                if (const double cost = expressionCost_; cost >= 0 && seat >= 0) {
                    taken = std::min(cost, total);
                    total -= taken;
                    seats_[static_cast<std::size_t>(seat)].chips = total;
                }
                broadcast(Wire(8210)
                              .i8(seat)
                              .i32(type)
                              .i32(id)
                              .i64(static_cast<std::int64_t>(taken))
                              .i64(static_cast<std::int64_t>(total))
                              .packetString());
                break;
            }
            case 4107:
                relayGift(body);
                break;
            case 4116: {
                // The dealer's tip at a cash table: the big blind from the tipper's chips off the table (the
                // stack in front of him stays in play), or a refusal when he cannot pay.
                ++dealerTips_;
                const int seat = players_.count(session->id) ? players_[session->id].seat : -1;
                const double tip = config_.smallBlind * 2;
                // The uid is 0 without a seat; the seat is tested first below, so no account is
                // asked for it.
                const int uid = seat >= 0 ? seats_[static_cast<std::size_t>(seat)].uid : 0;
                if (seat < 0 || knockout_.enabled || offTable(uid) < tip) {
                    sendTo(session->id, Wire(8232).packetString());
                    break;
                }
                // Taken before the packet is built, which carries what is left off the table. With
                // a small blind of 50 and 900 off the table, the tip is 100 and 800 is sent.
                addOffTable(uid, -tip);
                broadcast(Wire(8231)
                              .i8(seat)
                              .i64(static_cast<std::int64_t>(offTable(uid)))
                              .i64(static_cast<std::int64_t>(tip))
                              .i8(9)
                              .packetString());
                break;
            }
            case 4104: {
                WireReader in(body);
                const std::string line = in.text();
                const auto& p = players_[session->id];
                broadcast(Wire(8209).i8(p.seat).text(p.name).text(line).packetString());
                break;
            }
            default:
                break;
        }
    } catch (const std::exception&) {
        close(session);  // a request the server cannot read
    }
}

void TableServer::onClosed(const SessionPtr& session) {
    auto it = players_.find(session->id);
    if (it == players_.end()) {
        return;
    }
    const int seat = it->second.seat;
    // The entry goes first, so standUp does not meet the closed connection among the players. When
    // dropped links keep their seats, the seat holds its old session id until the same uid logs in
    // again.
    players_.erase(it);
    if (seat >= 0 && !config_.keepSeatOnDrop) {
        standUp(seat);
    }
}

// The fields are read in the order they are sent, including those not used, since leaving one out
// would shift the rest. The gift id at the end is optional and becomes 0 when fewer than four
// bytes remain.
void TableServer::login(const SessionPtr& session, const std::string& body) {
    WireReader in(body);
    const int tableId = in.i32();
    {
        std::lock_guard lock(mutex_);
        loginTableIds_.push_back(tableId);
    }
    Player p;
    p.uid = in.i32();
    in.text();  // session key: accepted as it is
    in.text();  // picture: the account's own is shown
    p.giftId = in.left() >= 4 ? in.i32() : 0;
    p.name = accounts_->get(p.uid).nick;
    // Refused before the uid is noted as seen, so the player's next accepted login still counts as
    // the first.
    if (refuseCode_) {
        send(session, Wire(8194).u16(static_cast<unsigned>(refuseCode_.load())).packetString());
        return;
    }
    const bool again = std::find(seenUids_.begin(), seenUids_.end(), p.uid) != seenUids_.end();
    if (!again) {
        seenUids_.push_back(p.uid);
    }
    if (knockout_.enabled && tableId == 0) {
        knockoutLogin(session, p);  // a new knockout table
        return;
    }
    if (config_.keepSeatOnDrop) {
        for (int i = 0; i < 9; ++i) {
            Seat& s = seats_[static_cast<std::size_t>(i)];
            // A session id other than 0 marks a seat as a player's; opponents have 0. The uid then
            // finds the player's own seat among them.
            if (s.taken && s.sessionId && s.uid == p.uid) {
                s.sessionId = session->id;  // back on the seat the dropped link left
                p.seat = i;
            }
        }
    }
    players_[session->id] = p;
    // The seat is settled before this reply is built, because loginReply sends hole cards only for
    // the seat the player has.
    send(session, loginReply(again ? 8207 : 8193, p));
    if (config_.dealWhileWatched && (street_ == 0 || street_ == 6)) {
        // The street is tested again after the wait, since another request may have started a hand
        // within the 50 ms.
        later(50, [this] {
            if (street_ == 0 || street_ == 6) {
                dealHand();  // the opponents play on while somebody watches
            }
        });
    }
}

// Describes the whole table to somebody who joins at any moment. The order of the fields is fixed,
// and the parts of varying length follow a count, the street or a flag that tells the reader how
// much to expect.
std::string TableServer::loginReply(int command, const Player& player) const {
    Wire w(command);
    // With a small blind of 50 the first three amounts are 50, 1000 and 20000. The second is the
    // least that sitDown accepts.
    w.i64(static_cast<std::int64_t>(config_.smallBlind))
        .i64(static_cast<std::int64_t>(config_.smallBlind * 20))
        .i64(static_cast<std::int64_t>(config_.smallBlind * 400))
        .text("Loopback table")
        .i32(knockout_.enabled ? 4 : 1)
        .i32(tableLevel_.load())
        .i64(static_cast<std::int64_t>(accounts_->get(player.uid).money))
        .i32(config_.turnTimeoutMs / 1000)
        .i8(street_)
        .i8(config_.seats)
        .u32(static_cast<std::uint32_t>(round_))
        .i8(dealer_);
    const auto potList = pots();
    w.i8(static_cast<int>(potList.size()));
    for (const auto& pot : potList) {
        w.i64(static_cast<std::int64_t>(pot.first));
    }
    // Street 2 sends three board cards, 3 sends four and 4 sends five. Before the flop and after
    // the hand none are sent.
    if (street_ >= 2 && street_ <= 4) {
        for (int i = 0; i < street_ + 1; ++i) {
            w.i16(board_[static_cast<std::size_t>(i)]);
        }
    }
    w.i8(current_);
    // Sent only while a seat is to act. With a bet of 200 to match, 50 already in and a least
    // raise of 100, the amounts are 150 and 250, followed by the stack.
    if (current_ >= 0) {
        const Seat& s = seats_[static_cast<std::size_t>(current_)];
        w.i64(static_cast<std::int64_t>(currentBet_ - s.bet))
            .i64(static_cast<std::int64_t>(currentBet_ - s.bet + minRaise_))
            .i64(static_cast<std::int64_t>(s.chips));
    }
    int count = 0;
    for (const Seat& s : seats_) {
        count += s.taken ? 1 : 0;
    }
    w.i8(count);
    for (int i = 0; i < 9; ++i) {
        const Seat& s = seats_[static_cast<std::size_t>(i)];
        if (!s.taken) {
            continue;
        }
        // Fold is tested before all-in, and 1 stands for a seat that is still in with chips
        // behind.
        const int status = !s.inHand ? 0 : s.folded ? kOpFold : s.allIn ? kOpAllIn : 1;
        // This amount adds what the seat has put in during the hand, while the later one is the
        // bare stack: 900 left and 100 in give 1000 and 900.
        w.i8(i)
            .i32(s.uid)
            .i64(static_cast<std::int64_t>(s.chips + s.put))
            .i32(s.exp)
            .i8(s.vip)
            .text(s.name)
            .text(s.gender);
        w.text(s.photoUrl)
            .i32(s.winRound)
            .i32(s.loseRound)
            .text("")
            .text(s.homeTown)
            .i32(s.giftId)
            .i64(static_cast<std::int64_t>(s.chips));
        w.i64(static_cast<std::int64_t>(s.bet)).i8(status);
    }
    // Hole cards go only to their owner, so someone who watches gets a 0 and no cards.
    const bool holding = player.seat >= 0 && seats_[static_cast<std::size_t>(player.seat)].inHand;
    w.i8(holding ? 1 : 0);
    if (holding) {
        w.i16(seats_[static_cast<std::size_t>(player.seat)].hole[0]);
        w.i16(seats_[static_cast<std::size_t>(player.seat)].hole[1]);
    }
    for (int i = 0; i < 9; ++i) {
        w.i32(seats_[static_cast<std::size_t>(i)].sessionId ? 1 : 0);
    }
    w.i32(0);
    return w.packetString();
}

std::string TableServer::seatedPacket(int seat) const {
    const Seat& s = seats_[static_cast<std::size_t>(seat)];
    // A player's total includes the money off the table. sitDown has already taken the stack from
    // it, so nothing counts twice: 5000 with 2000 brought along gives 3000 + 2000. An opponent's
    // total is the stack alone.
    const double total = s.sessionId ? offTable(s.uid) + s.chips : s.chips;
    return Wire(8197)
        .i8(seat)
        .i32(s.uid)
        .text(s.name)
        .text(s.gender)
        .i64(static_cast<std::int64_t>(total))
        .i32(s.exp)
        .i8(s.vip)
        .text(s.photoUrl)
        .i32(s.winRound)
        .i32(s.loseRound)
        .text("")
        .text(s.homeTown)
        .i32(s.giftId)
        .i64(static_cast<std::int64_t>(s.chips))
        .packetString();
}

// The checks run in a fixed order and the first one that fails sends its own code. Money moves
// only after the last of them, so a refusal leaves account and seat as they were. A connection
// that has not logged in gets no answer.
void TableServer::sitDown(const SessionPtr& session, const std::string& body) {
    WireReader in(body);
    const int seat = in.i8();
    const double chips = static_cast<double>(in.i64());
    auto it = players_.find(session->id);
    const auto valid = seatsOf(config_.seats);
    if (it == players_.end()) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // Refused attempts are kept too, as the seat and the chips asked for.
        sitDowns_.emplace_back(seat, chips);
    }
    if (sitDownRefusal_) {
        send(session, Wire(8196).u16(static_cast<unsigned>(sitDownRefusal_.load())).packetString());
        return;
    }
    // One seat for each connection: a seated player has to stand up before taking another.
    if (it->second.seat >= 0) {
        send(session, Wire(8196).u16(37124).packetString());
        return;
    }
    if (std::find(valid.begin(), valid.end(), seat) == valid.end()) {
        send(session, Wire(8196).u16(37126).packetString());
        return;
    }
    if (seats_[static_cast<std::size_t>(seat)].taken) {
        send(session, Wire(8196).u16(37127).packetString());
        return;
    }
    const double money = offTable(it->second.uid);
    // With a small blind of 50 the least is 1000 chips. Asking for more than the account holds has
    // its own code and comes first: 700 out of an account of 600 gets 37129, although it is also
    // below the least.
    if (chips < config_.smallBlind * 20 || chips > money) {
        send(session, Wire(8196).u16(chips > money ? 37129 : 37136).packetString());
        return;
    }
    // The stack leaves the account here and is given back in standUp; between the two it exists
    // only on the seat.
    addOffTable(it->second.uid, -chips);
    Seat& s = seats_[static_cast<std::size_t>(seat)];
    const double dead = s.put;  // what a player who left this seat during the hand put in stays in the pot
    // Everything the former player left on the seat is wiped, except for the chips already in the
    // pot.
    s = Seat{};
    s.put = dead;
    s.taken = true;
    s.uid = it->second.uid;
    s.name = it->second.name;
    s.chips = chips;
    s.sessionId = session->id;
    s.giftId = it->second.giftId;
    dressAsAccount(s);
    it->second.seat = seat;
    // The stack as brought to the table. It is not updated as hands are played and goes back to 0
    // when the player stands up.
    accounts_->update(s.uid, [chips](AccountStore::Account& account) { account.tableChips = chips; });
    // The table hears of the seat before checkMatchStart may announce a match that this seat
    // completes.
    broadcast(seatedPacket(seat));
    checkMatchStart();
    bool opponent = false;
    for (const Seat& other : seats_) {
        opponent = opponent || (other.taken && !other.sessionId);
    }
    // Newcomers are called only when no opponent sits here and none are already on their way.
    if (!opponent && !arriving_ && !config_.arrivals.empty()) {
        arriving_ = true;
        arriveNext();  // somebody comes to play with the player
    }
    if (config_.dealOnSitDown && (street_ == 0 || street_ == 6)) {
        later(50, [this] {
            if (street_ == 0 || street_ == 6) {
                dealHand();
            }
        });
    }
}

// Frees a seat at any moment, for a leave, a dropped link or a knockout. The match is settled
// first, then the hand is folded, then the stack goes back to the account, and only then is the
// seat cleared and announced. A seat that is already empty is left alone.
void TableServer::standUp(int seat) {
    Seat& s = seats_[static_cast<std::size_t>(seat)];
    if (!s.taken) {
        return;
    }
    if (knockout_.enabled && s.sessionId) {
        // The match stack is not the player's money: before the start the buy-in goes back; a player who
        // leaves a running match is out in the place after those still playing.
        if (!matchStarted_) {
            knockoutRefund(s.uid);
        } else if (s.chips > 0 && !s.leftMatch) {
            // The leaver is still counted, as leftMatch is set only afterwards: with three in the
            // match, the one who leaves takes place 3.
            int inMatch = 0;
            for (const Seat& other : seats_) {
                inMatch += other.taken && !other.leftMatch && (other.chips > 0 || other.inHand) ? 1 : 0;
            }
            s.leftMatch = true;
            payPlace(s.sessionId, s.uid, inMatch);
        }
        // Emptied so that the step below, which returns a stack to the account, has no match chips
        // to return.
        s.chips = 0;
    }
    if (s.inHand && !s.folded && street_ >= 1 && street_ <= 4) {
        // When it was this seat's turn, apply also moves the turn on and may already finish the
        // hand. That is why the street is tested again before finishHand.
        apply(seat, 0, true);
        if (street_ >= 1 && street_ <= 4 && playersLeft() <= 1) {
            finishHand();  // the last opponent left while another seat was to act
        }
    }
    for (auto& [id, p] : players_) {
        if (p.seat == seat) {
            p.seat = -1;
        }
    }
    // A player takes the stack back off the table; an opponent's total is its stack.
    double total = s.chips;
    const bool player = s.sessionId != 0;
    if (player) {
        // Paid back before the announcement and before the total is read, so that both show the
        // full amount.
        addOffTable(s.uid, s.chips);
        accounts_->update(s.uid, [](AccountStore::Account& account) { account.tableChips = 0; });
        accounts_->announce(s.uid);  // the lobby hears it also when the player has already left the table
        total = offTable(s.uid);
    }
    // The chips put in stay on the empty seat, because pots() adds them up from there; clearing
    // them would take them out of the pot.
    s.taken = false;
    s.inHand = false;
    s.sessionId = 0;
    broadcast(Wire(8198).i8(seat).i64(static_cast<std::int64_t>(total)).packetString());
    if (player && (street_ < 1 || street_ > 4)) {
        sendArrivalsAway();
    }
}

int TableServer::opponentThinkMs() {
    // Without a range above the least delay, the delay is fixed and no random number is drawn.
    if (config_.opponentDelayMaxMs <= config_.opponentDelayMs) {
        return config_.opponentDelayMs;
    }
    return std::uniform_int_distribution<int>(config_.opponentDelayMs, config_.opponentDelayMaxMs)(pace_);
}

// Copies what the account shows into the seat. Later changes to the account appear only when the
// player sits down again.
void TableServer::dressAsAccount(Seat& seat) {
    const AccountStore::Account account = accounts_->get(seat.uid);
    seat.photoUrl = account.picture;
    seat.gender = account.sex;
    seat.vip = account.vip;
    seat.exp = account.experience;
    seat.winRound = account.win;
    seat.loseRound = account.lose;
    seat.homeTown = account.homeTown;
}

int TableServer::draw() {
    if (deck_.empty()) {
        deck_ = freshDeck();  // never reached: every deck holds all 52 cards
    }
    const int card = deck_.back();
    deck_.pop_back();
    return card;
}

// Looks at all nine places clockwise and comes to `from` last, so a lone fitting seat can find
// itself. A start of -1, as before the first hand, begins at seat 0: (-1 + 1 + 9) % 9. With
// `needsAction`, seats that are all in are passed over; -1 means that none fits.
int TableServer::nextSeat(int from, bool needsAction) const {
    for (int step = 1; step <= 9; ++step) {
        const int i = (from + step + 9) % 9;
        const Seat& s = seats_[static_cast<std::size_t>(i)];
        if (s.taken && s.inHand && !s.folded && (!needsAction || !s.allIn)) {
            return i;
        }
    }
    return -1;
}

// Counts the seats that can still win, including those all in. playersToAct leaves the latter out.
int TableServer::playersLeft() const {
    int n = 0;
    for (const Seat& s : seats_) {
        n += s.taken && s.inHand && !s.folded ? 1 : 0;
    }
    return n;
}

int TableServer::playersToAct() const {
    int n = 0;
    for (const Seat& s : seats_) {
        n += s.taken && s.inHand && !s.folded && !s.allIn ? 1 : 0;
    }
    return n;
}

// A street ends when everyone able to bet has acted and matched the highest bet. Blinds do not
// count as acting, so the big blind still gets a turn when the others only call.
bool TableServer::streetDone() const {
    for (const Seat& s : seats_) {
        if (s.taken && s.inHand && !s.folded && !s.allIn && (!s.acted || s.bet < currentBet_)) {
            return false;
        }
    }
    return true;
}

void TableServer::dealHand() {
    if (street_ >= 1 && street_ <= 4) {
        return;  // a hand is being played
    }
    if (!knockoutDealAllowed()) {
        return;
    }
    int ready = 0;
    for (Seat& s : seats_) {
        // `dealt` keeps its value after the hand, when inHand is cleared, so that showHand knows
        // later who held cards.
        s.inHand = s.dealt = s.taken && s.chips > 0;
        s.folded = s.allIn = s.acted = false;
        s.bet = s.put = 0;
        s.actions = {};
        s.foldedOn = 0;
        ready += s.inHand ? 1 : 0;
    }
    // A hand needs two seats with chips. Otherwise the table goes back to waiting, and no round
    // number is used.
    if (ready < 2) {
        for (Seat& s : seats_) {
            s.inHand = false;
        }
        street_ = 0;
        return;
    }
    ++round_;
    board_.clear();
    allInSent_ = false;
    runOutFrom_ = 0;
    // Has to run after the inHand flags are set and before the button moves, since it works out
    // both the seats and the coming button from them. What it builds goes into fixedDeck_, used
    // just below.
    const bool scripted = takeScriptedHand();
    // The deck is drawn from the back: a fixed deck is given in dealing order, and the cards it leaves out
    // follow it, shuffled, so that a short one still deals a whole hand.
    if (!fixedDeck_.empty()) {
        std::vector<int> rest;
        for (int card : freshDeck()) {
            if (std::find(fixedDeck_.begin(), fixedDeck_.end(), card) == fixedDeck_.end()) {
                rest.push_back(card);
            }
        }
        std::shuffle(rest.begin(), rest.end(), random_);
        // Both parts are laid down backwards because draw takes from the back: a fixed deck A, B
        // ends as ... B, A and is dealt A first, then B.
        deck_.assign(rest.rbegin(), rest.rend());
        deck_.insert(deck_.end(), fixedDeck_.rbegin(), fixedDeck_.rend());
    } else {
        deck_ = freshDeck();
        std::shuffle(deck_.begin(), deck_.end(), random_);
    }
    if (scripted) {
        fixedDeck_.clear();  // a scripted hand is dealt once
    }
    dealer_ = nextSeat(dealer_, false);
    // One card to each seat in turn from the one after the button, then a second round.
    // takeScriptedHand follows the same order.
    for (int k = 0; k < 2; ++k) {
        for (int step = 1; step <= 9; ++step) {
            Seat& s = seats_[static_cast<std::size_t>((dealer_ + step) % 9)];
            if (s.inHand) {
                s.hole[static_cast<std::size_t>(k)] = draw();
            }
        }
    }
    // Set before the blinds are posted, since broadcast counts chips only from street 1 on.
    street_ = 1;
    {
        std::lock_guard lock(mutex_);
        chipCounts_.clear();
    }
    // Counted here by hand, because the deal goes out through send and not through broadcast.
    countChips();
    // Each connection gets its own packet, as it carries that player's hole cards. Watchers and
    // seats not dealt in get zeros in their place.
    for (const auto& session : sessions()) {
        const auto p = players_.find(session->id);
        const int own = p == players_.end() ? -1 : p->second.seat;
        Wire w(8199);
        w.i32(round_).i8(dealer_).i8(ready);
        for (int i = 0; i < 9; ++i) {
            const Seat& s = seats_[static_cast<std::size_t>(i)];
            if (s.inHand) {
                w.i8(i).i32(s.uid).i64(static_cast<std::int64_t>(s.chips));
            }
        }
        const bool holds = own >= 0 && seats_[static_cast<std::size_t>(own)].inHand;
        w.i16(holds ? seats_[static_cast<std::size_t>(own)].hole[0] : 0);
        w.i16(holds ? seats_[static_cast<std::size_t>(own)].hole[1] : 0);
        w.i64(static_cast<std::int64_t>(config_.playerChips));
        send(session, w.packetString());
    }
    // Tickets are sold once the hand has started, so a client sees them after its own reset of the table.
    sellLottoTickets();
    // With two players the button posts the small blind: with seats 2 and 6 and the button on 2,
    // seat 2 is small and seat 6 big. With more players the small blind is the seat after the
    // button.
    const int small = ready == 2 ? dealer_ : nextSeat(dealer_, false);
    const int big = nextSeat(small, false);
    postBlind(small, config_.smallBlind, kOpSmallBlind);
    postBlind(big, config_.smallBlind * 2, kOpBigBlind);
    // The bet to match is the full big blind even when its poster had less: with a blind of 100
    // and a stack of 60, the poster is all in for 60 and the others still owe 100.
    currentBet_ = config_.smallBlind * 2;
    minRaise_ = config_.smallBlind * 2;
    // nextTurn looks for the seat after current_, so the first turn goes to the seat after the big
    // blind.
    current_ = big;
    nextTurn();
}

void TableServer::postBlind(int seat, double amount, int operation) {
    Seat& s = seats_[static_cast<std::size_t>(seat)];
    // A stack smaller than the blind is put in whole, and the packet then says all-in instead of
    // the blind. `acted` stays false, so posting is not taken for a turn.
    const double paid = std::min(amount, s.chips);
    s.chips -= paid;
    s.bet += paid;
    s.put += paid;
    s.allIn = s.chips == 0;
    broadcast(Wire(8200)
                  .i8(seat)
                  .i8(s.allIn ? kOpAllIn : operation)
                  .i64(static_cast<std::int64_t>(s.bet))
                  .packetString());
}

// Gives the turn to a seat, tells the table what it may do, and starts the wait for its move: a
// thinking time for an opponent, a time-out for a player.
void TableServer::turnTo(int seat) {
    current_ = seat;
    Seat& s = seats_[static_cast<std::size_t>(seat)];
    // The amounts sent are cut to the stack: with 300 to call, a least raise of 200 and 250 chips,
    // both become 250.
    const double toCall = std::max(0.0, currentBet_ - s.bet);
    broadcast(Wire(8204)
                  .i8(seat)
                  .i64(static_cast<std::int64_t>(std::min(toCall, s.chips)))
                  .i64(static_cast<std::int64_t>(std::min(toCall + minRaise_, s.chips)))
                  .i64(static_cast<std::int64_t>(s.chips))
                  .packetString());
    // The round is remembered with the seat, so a callback left over from an earlier turn or hand
    // does not act on the present one.
    const int round = round_;
    if (!s.sessionId) {
        later(opponentThinkMs(), [this, seat, round] {
            if (round_ == round && current_ == seat) {
                if (opponentsPlay_) {
                    const auto [add, fold] = opponentMove(seat);
                    apply(seat, add, fold);
                } else {
                    const Seat& me = seats_[static_cast<std::size_t>(seat)];
                    // An opponent told not to play goes along with any bet: it checks when nothing
                    // is owed and otherwise calls.
                    apply(seat, std::max(0.0, currentBet_ - me.bet), false);
                }
            }
        });
        return;
    }
    // Cancelled before the test below, so that no time-out of an earlier turn is left when turns
    // are untimed.
    if (turnTimer_) {
        turnTimer_->cancel();
    }
    if (!timedTurns_) {
        return;  // the turn times out when a test asks (timeOutTurn)
    }
    turnTimer_ =
        std::make_shared<asio::steady_timer>(context(), std::chrono::milliseconds(config_.turnTimeoutMs));
    turnTimer_->async_wait([this, seat, round](const asio::error_code& ec) {
        if (!ec && round_ == round && current_ == seat) {
            const Seat& me = seats_[static_cast<std::size_t>(seat)];
            apply(seat, 0, me.bet < currentBet_);  // check when free, else fold
        }
    });
}

void TableServer::action(const SessionPtr& session, const std::string& body) {
    WireReader in(body);
    const int type = in.i8();
    const double amount = static_cast<double>(in.i64());
    auto it = players_.find(session->id);
    // The test for a negative seat matters between hands: current_ is -1 then, and a watcher's
    // seat of -1 would match it.
    if (it == players_.end() || it->second.seat < 0 || it->second.seat != current_) {
        return;  // not this player's turn
    }
    const Seat& s = seats_[static_cast<std::size_t>(current_)];
    if (type < 1 || type > 3 || (type == 2 && s.bet < currentBet_)) {
        return;  // no such action, or a check facing a bet: the turn goes on
    }
    // Cancelled only once the action is accepted, so the time-out keeps running after a move that
    // was turned down.
    if (turnTimer_) {
        turnTimer_->cancel();
    }
    // Type 1 folds, 2 checks and 3 bets. The amount is what is added now, not the whole bet of the
    // street.
    apply(current_, type == 3 ? std::max(0.0, amount) : 0, type == 1);
}

// Carries out one move, whoever made it: a player, an opponent, a time-out or a seat being left.
// It corrects the amount to an allowed one, names the operation, tells the table and moves the
// turn on.
void TableServer::apply(int seat, double add, bool fold) {
    Seat& s = seats_[static_cast<std::size_t>(seat)];
    int op = kOpCheck;
    // Read before currentBet_ changes below, because it decides later whether the move is counted
    // as a bet or a raise.
    const bool opening = currentBet_ == 0;  // a bet, not a raise
    if (fold) {
        s.folded = true;
        s.foldedOn = street_;
        op = kOpFold;
    } else {
        const double toCall = std::max(0.0, currentBet_ - s.bet);
        // With 200 to match, 50 already in and a least raise of 100, 150 is a call. Adding 80 is
        // lifted to 150, adding 200 falls back to 150, and 250 stands as a raise. A whole stack of
        // 220 also stands, although it is less than a full raise.
        add = std::min(std::max(add, toCall), s.chips);  // never less than a call, never more than the stack
        if (add > toCall && add < toCall + minRaise_ && add < s.chips) {
            add = toCall;  // a raise below the minimum is a call
        }
        s.chips -= add;
        s.bet += add;
        s.put += add;
        // An empty stack is reported as all-in, whether the chips made a call or a raise.
        if (s.chips == 0) {
            s.allIn = true;
            op = kOpAllIn;
        } else if (add == 0) {
            op = kOpCheck;
        } else if (s.bet > currentBet_) {
            op = kOpRaise;
        } else {
            op = kOpCall;
        }
        if (s.bet > currentBet_) {
            // The least raise follows the largest one of the street: going from 200 to 500 makes
            // it 300. A short all-in that raises by 50 does not lower it.
            minRaise_ = std::max(minRaise_, s.bet - currentBet_);
            currentBet_ = s.bet;
        }
    }
    s.acted = true;
    // The counters hold checks, calls, first bets, raises and all-ins, in that order. A fold is
    // kept as its street instead.
    if (op == kOpCheck) {
        ++s.actions[0];
    } else if (op == kOpCall) {
        ++s.actions[1];
    } else if (op == kOpRaise) {
        ++s.actions[opening ? 2 : 3];
    } else if (op == kOpAllIn) {
        ++s.actions[4];
    }
    broadcast(Wire(8200).i8(seat).i8(op).i64(static_cast<std::int64_t>(s.bet)).packetString());
    // A seat can also fold out of turn when its player leaves. The turn then stays where it is.
    if (seat == current_) {
        nextTurn();
    }
}

// The order of the tests matters: a lone player wins at once without being asked, and a finished
// street is closed before anyone else gets a turn.
void TableServer::nextTurn() {
    if (playersLeft() <= 1) {
        finishHand();
        return;
    }
    if (streetDone()) {
        endStreet();
        return;
    }
    turnTo(nextSeat(current_, true));
}

// Works the pots out afresh from what each seat has put in during the hand, so it needs no stored
// pots. Empty and folded seats still add their chips, but only seats left in the hand can win
// them.
std::vector<std::pair<double, std::vector<int>>> TableServer::pots() const {
    const auto live = [](const Seat& s) { return s.taken && s.inHand && !s.folded; };
    // A pot for each level that a player still in the hand put in, the chips of everyone up to that level,
    // for the players who reached it.
    std::vector<double> levels;
    double total = 0;
    for (const Seat& s : seats_) {
        total += s.put;
        if (live(s) && s.put > 0) {
            levels.push_back(s.put);
        }
    }
    std::vector<std::pair<double, std::vector<int>>> result;
    if (levels.empty()) {
        // Nobody still in has put anything (the others left before acting): what lies there is theirs.
        std::vector<int> eligible;
        for (int i = 0; i < 9; ++i) {
            if (live(seats_[static_cast<std::size_t>(i)])) {
                eligible.push_back(i);
            }
        }
        if (total > 0 && !eligible.empty()) {
            result.emplace_back(total, eligible);
        }
        return result;
    }
    std::sort(levels.begin(), levels.end());
    // Equal levels are merged, so that each step makes one pot.
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    double previous = 0;
    for (std::size_t l = 0; l < levels.size(); ++l) {
        // The last pot also takes what players who folded put in above every level.
        const bool last = l + 1 == levels.size();
        double amount = 0;
        std::vector<int> eligible;
        for (int i = 0; i < 9; ++i) {
            const Seat& s = seats_[static_cast<std::size_t>(i)];
            const double upTo = last ? s.put : std::min(s.put, levels[l]);
            // Takes the slice of each seat's chips between the level before and this one. With 100
            // all in, two seats at 300 and a fold at 50, the first pot is 100 + 100 + 100 + 50 =
            // 350 for three seats and the second 200 + 200 = 400 for two.
            amount += std::max(0.0, upTo - std::min(s.put, previous));
            if (live(s) && s.put >= levels[l]) {
                eligible.push_back(i);
            }
        }
        if (amount > 0) {
            result.emplace_back(amount, eligible);
        }
        previous = levels[l];
    }
    return result;
}

void TableServer::showHand(const SessionPtr& session) {
    const auto it = players_.find(session->id);
    const int seat = it == players_.end() ? -1 : it->second.seat;
    if (seat < 0 || street_ != 6 || !seats_[static_cast<std::size_t>(seat)].dealt) {
        return;  // only a player dealt into the hand just over may show it
    }
    const Seat& s = seats_[static_cast<std::size_t>(seat)];
    broadcast(Wire(8212).i8(seat).i16(s.hole[0]).i16(s.hole[1]).packetString());
}

// Closes the betting of a street, announces the pots and deals the next board cards. The bets of
// the street are cleared, but `put` is kept because the pots are built from the whole hand.
void TableServer::endStreet() {
    for (Seat& s : seats_) {
        s.bet = 0;
        s.acted = false;
    }
    currentBet_ = 0;
    minRaise_ = config_.smallBlind * 2;
    const auto potList = pots();
    Wire potPacket(8205);
    potPacket.i8(static_cast<int>(potList.size()));
    for (const auto& pot : potList) {
        potPacket.i64(static_cast<std::int64_t>(pot.first));
    }
    broadcast(potPacket.packetString());
    // After the river no card is left to come, so the hands are compared.
    if (street_ == 4) {
        finishHand();
        return;
    }
    // Told once in a hand, when one seat at most can still bet. The street dealt next is
    // remembered, as handEndMs needs to know how much of the board is run out: everyone all in
    // before the flop gives 2.
    if (playersToAct() <= 1 && !allInSent_) {
        allInSent_ = true;
        runOutFrom_ = street_ + 1;
        broadcast(Wire(12289).packetString());
    }
    ++street_;
    if (street_ == 2) {
        // A braced list is evaluated from left to right, so the flop keeps the order of the deck.
        board_ = {draw(), draw(), draw()};
        broadcast(Wire(8201).i16(board_[0]).i16(board_[1]).i16(board_[2]).packetString());
    } else {
        board_.push_back(draw());
        broadcast(Wire(street_ == 3 ? 8202 : 8203).i16(board_.back()).packetString());
    }
    if (playersToAct() <= 1) {
        // Calls itself once for each street left and stops at street 4 above.
        endStreet();  // nobody left to bet: run the board out
        return;
    }
    current_ = dealer_;
    // After the flop the first turn goes to the first seat after the button that can still bet.
    turnTo(nextSeat(dealer_, true));
}

// Ranks the hands, pays the pots, sends the result and prepares what follows. The order is strict:
// pots are read before the bets are cleared, and winners are paid before the result goes out.
void TableServer::finishHand() {
    if (turnTimer_) {
        turnTimer_->cancel();
    }
    // With no current seat, a thinking opponent's callback that is still waiting finds nothing to
    // do.
    current_ = -1;
    // With one player left there is nothing to compare: no hand is ranked or shown, and that
    // player is the only one who can win the pots.
    const bool showdown = playersLeft() > 1;
    std::array<HandRanking::Rank, 9> ranks{};
    std::vector<int> shown;
    for (int i = 0; i < 9; ++i) {
        const Seat& s = seats_[static_cast<std::size_t>(i)];
        if (showdown && s.taken && s.inHand && !s.folded) {
            std::vector<int> cards(board_.begin(), board_.end());
            cards.push_back(s.hole[0]);
            cards.push_back(s.hole[1]);
            ranks[static_cast<std::size_t>(i)] = HandRanking::best(cards);
            shown.push_back(i);
        }
    }
    struct PotResult {
        double amount;
        double share;
        std::vector<int> winners;
    };
    std::vector<PotResult> results;
    std::vector<double> shares(9, 0.0);  // each seat's largest pot share
    // Worked out before the loop below clears `put`, from which the pots are made.
    const auto potList = pots();
    for (Seat& s : seats_) {
        s.put = s.bet = 0;  // all of it is in the pots, which go to their winners now
    }
    for (const auto& [amount, unordered] : potList) {
        // Winners in turn from the seat after the button, which takes the odd chip of a split.
        std::vector<int> eligible = unordered;
        // With the button on 4, seat 5 sorts as 0, seat 2 as 6 and seat 4 itself as 8, so the
        // button comes last.
        std::sort(eligible.begin(), eligible.end(),
                  [this](int a, int b) { return (a - dealer_ + 8) % 9 < (b - dealer_ + 8) % 9; });
        std::vector<int> winners;
        for (int seat : eligible) {
            // A better hand starts the list anew, and an equal one joins it in seat order.
            if (winners.empty() ||
                ranks[static_cast<std::size_t>(winners[0])] < ranks[static_cast<std::size_t>(seat)]) {
                winners = {seat};
            } else if (ranks[static_cast<std::size_t>(winners[0])] == ranks[static_cast<std::size_t>(seat)]) {
                winners.push_back(seat);
            }
        }
        // Chips are whole numbers: 101 shared by two is 50 each, and the first winner gets 50 + 1.
        const double share = std::floor(amount / static_cast<double>(winners.size()));
        for (std::size_t w = 0; w < winners.size(); ++w) {
            const double paid = share + (w == 0 ? amount - share * static_cast<double>(winners.size()) : 0);
            seats_[static_cast<std::size_t>(winners[w])].chips += paid;
            double& most = shares[static_cast<std::size_t>(winners[w])];
            most = std::max(most, paid);
        }
        results.push_back({amount, share, winners});
    }
    Wire over(8206);
    std::vector<std::pair<int, HandFacts>> records;
    // All nine places are sent in order, empty ones with zeros, so the seat number itself need not
    // be. Side records are made only for seats held by players.
    for (int i = 0; i < 9; ++i) {
        const Seat& s = seats_[static_cast<std::size_t>(i)];
        over.i32(s.taken && s.inHand && !s.folded ? config_.expPerHand : 0)  // for a hand played to its end
            .i64(static_cast<std::int64_t>(s.taken ? s.chips : 0));
        if (s.taken && s.inHand && s.sessionId) {
            records.emplace_back(i, factsOf(i, showdown, shares));
        }
    }
    over.i8(showdown ? static_cast<int>(shown.size()) : 0);
    if (showdown) {
        for (int seat : shown) {
            const Seat& s = seats_[static_cast<std::size_t>(seat)];
            over.i8(seat).i16(s.hole[0]).i16(s.hole[1]).i8(ranks[static_cast<std::size_t>(seat)].cardType);
        }
    }
    over.i8(static_cast<int>(results.size()));
    for (const PotResult& r : results) {
        over.i8(static_cast<int>(r.winners.size()))
            .i64(static_cast<std::int64_t>(r.amount))
            .i64(static_cast<std::int64_t>(r.share));
        for (int seat : r.winners) {
            const auto& rank = ranks[static_cast<std::size_t>(seat)];
            over.i8(seat).i32(seats_[static_cast<std::size_t>(seat)].uid).i8(showdown ? rank.cardType : 0);
            for (int c : rank.best) {
                over.i16(showdown ? c : 0);
            }
        }
    }
    // Kept for handEndMs, which allows time for each pot to be paid out.
    lastPotCount_ = static_cast<int>(results.size());
    keepRecords(records);  // before the result leaves, so that whoever reads it finds the records
    // Sent while street_ still names the last street, so broadcast counts the chips once more, now
    // with the pots paid into the stacks.
    broadcast(over.packetString());
    for (Seat& s : seats_) {
        s.inHand = false;
        s.put = s.bet = 0;
        // In a knockout an empty stack has to stay empty, as it is what puts a seat out of the
        // match.
        if (s.taken && !s.sessionId && s.chips <= 0 && !knockout_.enabled) {
            s.chips = config_.opponentChips;  // opponents buy in again
        }
    }
    street_ = 6;
    ++handsPlayed_;
    if (lottoSoldListener_) {
        lottoSoldListener_(lottoSoldThisHand_);
    }
    lottoSoldThisHand_ = 0;
    // Counted for each pot, so a player who takes the main pot and a side pot gains two.
    for (const PotResult& r : results) {
        for (int seat : r.winners) {
            notePotWon(seats_[static_cast<std::size_t>(seat)].uid);
        }
    }
    // Called after street_ has become 6, so the seats it empties are not folded into the finished
    // hand.
    if (knockout_.enabled) {
        knockoutHandOver();
    }
    sendArrivalsAway();
    // A negative delay means that the next hand starts only on request. Otherwise the table waits
    // for the client to finish showing this one. When dealing depends on watchers, they are looked
    // for at the end of the wait.
    if (config_.nextHandDelayMs >= 0) {
        later(handEndMs() + config_.nextHandDelayMs, [this] {
            if (!config_.dealWhileWatched || watched()) {
                dealHand();
            }
        });
    }
}

// ---- seating on request and the tables of one machine --------------------------------------------

void TableServer::placeOpponent(const Opponent& opponent) {
    // Puts an opponent on a seat without telling anyone, whatever was there before; seatOpponent
    // makes sure that the seat is free and announces it. A place outside 0 to 8 is ignored.
    if (opponent.seat < 0 || opponent.seat > 8) {
        return;
    }
    Seat& s = seats_[static_cast<std::size_t>(opponent.seat)];
    s = Seat{};
    s.taken = true;
    // Left-out details are filled in from the seat: seat 4 without uid and name becomes 904 and
    // "Bot 5".
    s.uid = opponent.uid != 0 ? opponent.uid : 900 + opponent.seat;
    s.name = opponent.name.empty() ? "Bot " + std::to_string(opponent.seat + 1) : opponent.name;
    s.chips = opponent.chips;
    s.photoUrl = opponent.photoUrl;
    s.vip = opponent.vip;
    s.giftId = opponent.giftId;
    s.gender = opponent.gender;
    const auto profile = config_.profiles.find(opponent.seat);
    // An opponent without an entry among the profiles gets the default one.
    const OpponentProfile dressed = profile == config_.profiles.end() ? OpponentProfile{} : profile->second;
    s.exp = dressed.exp;
    s.winRound = dressed.winRound;
    s.loseRound = dressed.loseRound;
    s.homeTown = dressed.homeTown;
}

void TableServer::seatOpponent(const Opponent& opponent) {
    post([this, opponent] {
        if (opponent.seat < 0 || opponent.seat > 8 || seats_[static_cast<std::size_t>(opponent.seat)].taken) {
            return;
        }
        placeOpponent(opponent);
        broadcast(seatedPacket(opponent.seat));
        // This opponent may fill the last free seat of a knockout table, which starts the match.
        checkMatchStart();
    });
}

void TableServer::standOpponent(int seat) {
    post([this, seat] {
        // A seat held by a player is left alone. An opponent who leaves during a hand folds
        // through standUp.
        if (seat >= 0 && seat <= 8 && !seats_[static_cast<std::size_t>(seat)].sessionId) {
            standUp(seat);
        }
    });
}

std::vector<std::pair<int, double>> TableServer::sitDowns() const {
    std::lock_guard lock(mutex_);
    return sitDowns_;
}

// Leaves seats 1, 3, 4, 6 and 8 free. Seat 7 has no profile, so placeOpponent gives it the default
// one.
TableServer::Config TableServer::nineSeatTable(const std::string& photoUrl) {
    Config c;
    c.seats = 9;
    c.seated = {
        {0, "Ana", "3", 0, 0, "f", 8000},
        {2, "Ben", photoUrl, 0, 0, "m", 12500},
        {5, "Cleo", "6", 1, 0, "f", 45000},
        {7, "Dario", "11", 0, 105, "m", 3400},  // wears the gift list's star
    };
    c.profiles = {{0, {650, 14, 20, "Lyon"}}, {2, {2400, 30, 12, "Porto"}}, {5, {5200, 120, 80, ""}}};
    return c;
}

// Opponents on 2 and 6 leave seats 0, 4 and 8 free.
TableServer::Config TableServer::fiveSeatTable() {
    Config c;
    c.seats = 5;
    c.seated = {{2, "Eva", "8", 0, 0, "f", 9000}, {6, "Finn", "5", 0, 0, "m", 15000}};
    return c;
}

TableServer::Config TableServer::twoSeatTable() {
    Config c;
    c.seats = 2;
    c.seated = {{6, "Gus", "9", 0, 0, "m", 20000}};
    return c;
}

// No seat is free here. The names are left empty, so placeOpponent calls them "Bot 1" to "Bot 9".
TableServer::Config TableServer::fullTable() {
    Config c;
    c.seats = 9;
    for (int seat = 0; seat < 9; ++seat) {
        c.seated.push_back({seat, "", std::to_string(seat + 1), 0, 0, seat % 2 ? "f" : "m", 5000});
    }
    return c;
}

// ---- whole-hand play: scripted hands, playing opponents, time-outs on request, hand pacing ----------

template <typename T>
T TableServer::onServer(std::function<T()> fn) {
    // Shared because a std::function has to be copyable and a promise is not. The caller waits
    // until the task has run, so this is for other threads: a task of the server itself would wait
    // for one queued behind it.
    auto done = std::make_shared<std::promise<T>>();
    auto result = done->get_future();
    post([fn = std::move(fn), done] { done->set_value(fn()); });
    return result.get();
}

void TableServer::setHand(std::map<int, std::array<int, 2>> holes, std::vector<int> board) {
    // Serves the next hand dealt and is then dropped. Seats it does not name get cards that it
    // does not use.
    post([this, script = ScriptedHand{std::move(holes), std::move(board)}] { scripted_ = script; });
}

void TableServer::setOpponentsPlay(bool play) {
    post([this, play] { opponentsPlay_ = play; });
}

void TableServer::setTimedTurns(bool timed) {
    // Looked at when a turn begins, so a time-out already running is not stopped by it.
    post([this, timed] { timedTurns_ = timed; });
}

void TableServer::timeOutTurn() {
    post([this] {
        // Does what the timer would do, check when nothing is owed and otherwise fold, but only
        // when a player is to act; an opponent's turn is left to its own delay.
        if (street_ < 1 || street_ > 4 || current_ < 0) {
            return;
        }
        const Seat& s = seats_[static_cast<std::size_t>(current_)];
        if (s.sessionId) {
            if (turnTimer_) {
                turnTimer_->cancel();
            }
            apply(current_, 0, s.bet < currentBet_);
        }
    });
}

void TableServer::setOpponentChips(int seat, double chips) {
    post([this, seat, chips] {
        // Not during a hand, where a new stack would upset the bets and the chip count.
        if (seat < 0 || seat > 8 || (street_ >= 1 && street_ <= 4)) {
            return;
        }
        Seat& s = seats_[static_cast<std::size_t>(seat)];
        if (s.taken && !s.sessionId && chips > 0) {
            s.chips = chips;
        }
    });
}

std::array<double, 9> TableServer::stacks() {
    return onServer<std::array<double, 9>>([this] {
        std::array<double, 9> chips{};
        for (std::size_t i = 0; i < 9; ++i) {
            chips[i] = seats_[i].taken ? seats_[i].chips : 0;
        }
        return chips;
    });
}

std::vector<TableServer::SeatedPlayer> TableServer::seatedPlayers() {
    return onServer<std::vector<SeatedPlayer>>([this] {
        std::vector<SeatedPlayer> players;
        for (int i = 0; i < 9; ++i) {
            const Seat& s = seats_[static_cast<std::size_t>(i)];
            if (s.taken) {
                players.push_back({i, s.uid, s.name, s.photoUrl, s.gender});
            }
        }
        return players;
    });
}

std::vector<int> TableServer::loginTableIds() const {
    std::lock_guard lock(mutex_);
    return loginTableIds_;
}

double TableServer::money(int uid) {
    // `find` comes first, so that a uid the store does not know gives 0.
    return onServer<double>([this, uid] { return accounts_->find(uid) ? offTable(uid) : 0.0; });
}

int TableServer::potsWon(int uid) {
    return onServer<int>([this, uid] { return potsWon_.count(uid) ? potsWon_.at(uid) : 0; });
}

// Works out how long the client needs to show the end of a hand, so that the next deal does not
// cut into it.
int TableServer::handEndMs() {
    // The client runs the board out at 1500 ms, then waits 2000 after the flop, 2500 after the turn and
    // 1500 after the river; the pots' payment ends pots × 2000 + 2000 ms after that (or the game over).
    int runOut = 0;
    if (runOutFrom_ == 2) {
        runOut = 1500 + 2000 + 2500 + 1500;
    } else if (runOutFrom_ == 3) {
        runOut = 1500 + 2500 + 1500;
    } else if (runOutFrom_ == 4) {
        runOut = 1500 + 1500;
    }
    // Everyone all in before the flop with one pot makes 7500 + 2000 + 2000 = 11500 ms at 100
    // percent and 5750 at 50.
    return (runOut + lastPotCount_ * 2000 + 2000) * config_.clientPercent / 100;
}

// Turns a script of hole cards by seat into a deck in dealing order and leaves it in fixedDeck_,
// replacing one set before. Returns false, with the deck untouched, when there is no script.
bool TableServer::takeScriptedHand() {
    if (!scripted_) {
        return false;
    }
    const ScriptedHand script = std::move(*scripted_);
    scripted_.reset();
    // All cards the script names are kept out of the spare ones, even those for a seat that is not
    // dealt in, so no card appears twice by filling up.
    std::vector<int> named = script.board;
    for (const auto& [seat, pair] : script.holes) {
        named.insert(named.end(), pair.begin(), pair.end());
    }
    std::vector<int> spare;
    for (int card : freshDeck()) {
        if (std::find(named.begin(), named.end(), card) == named.end()) {
            spare.push_back(card);
        }
    }
    // In dealing order from the seat after the coming button: every first card, then every second card.
    const int dealer = nextSeat(dealer_, false);
    std::vector<int> deck;
    for (std::size_t k = 0; k < 2; ++k) {
        for (int step = 1; step <= 9; ++step) {
            const int seat = (dealer + step) % 9;
            if (!seats_[static_cast<std::size_t>(seat)].inHand) {
                continue;
            }
            const auto given = script.holes.find(seat);
            if (given != script.holes.end()) {
                deck.push_back(given->second[k]);
            } else {
                // Spare cards are taken from the end of an unshuffled deck, so the first one is 4
                // * 256 + 14 = 1038 unless the script names it.
                deck.push_back(spare.back());
                spare.pop_back();
            }
        }
    }
    // The board follows the hole cards directly, as nothing is burned. When it is short, dealHand
    // supplies the rest from shuffled cards.
    deck.insert(deck.end(), script.board.begin(), script.board.end());
    fixedDeck_ = deck;
    return true;
}

// Chooses an opponent's move by simple rules without chance: the chips to add and whether to fold.
// A premium hand raises if nobody has, a free look is taken, a weak hand gives way to a raise, and
// the rest call. apply then fits the amount to the stack.
std::pair<double, bool> TableServer::opponentMove(int seat) const {
    const Seat& s = seats_[static_cast<std::size_t>(seat)];
    const double bigBlind = config_.smallBlind * 2;
    const double toCall = std::max(0.0, currentBet_ - s.bet);
    const bool preflop = street_ == 1;
    std::vector<int> cards(board_.begin(), board_.end());
    cards.push_back(s.hole[0]);
    cards.push_back(s.hole[1]);
    // Before the flop this ranks two cards only, and the tests below do not use it then.
    const int cardType = HandRanking::best(cards).cardType;
    const int high = std::max(s.hole[0] % 256, s.hole[1] % 256);
    const bool pocketPair = s.hole[0] % 256 == s.hole[1] % 256;
    constexpr int kOnePair = 3, kTwoPairs = 4;
    // Before the flop that is a pair of tens or better, after it two pairs or better.
    const bool premium = preflop ? pocketPair && high >= 10 : cardType >= kTwoPairs;
    const bool strong = preflop ? pocketPair || high == 14 : cardType >= kOnePair || high == 14;
    // The big blind itself is no raise: with blinds of 50 and 100, a bet of 100 to match is
    // unraised and 200 is raised.
    const bool raised = preflop ? currentBet_ > bigBlind : currentBet_ > 0;
    if (premium && !raised) {
        // With 100 to match, nothing in yet and a least raise of 100, this adds 200.
        return {toCall + minRaise_, false};
    }
    if (toCall == 0) {
        return {0, false};
    }
    if (raised && !strong) {
        return {0, true};
    }
    return {toCall, false};
}

// ---- Knockout tables and the opponents' side records on request ------------------------------------

void TableServer::setKnockout(const KnockoutConfig& knockout) {
    post([this, knockout] { knockout_ = knockout; });
}

// Starts a new match for a player who logs in without naming a table. The old table is wiped,
// opponents are placed and the player is put on the first free seat; then come the login reply and
// the match details. The match begins when the seats are full, at once or after more players have
// come.
void TableServer::knockoutLogin(const SessionPtr& session, Player& player) {
    // A table of its own: the configured opponents and this player with the match stack, no hand yet.
    for (const Seat& s : seats_) {
        // Has to happen before the seats are wiped, since they are the only record used here of
        // who is owed a buy-in.
        if (s.taken && s.sessionId && !matchStarted_) {
            knockoutRefund(s.uid);  // a match that never started, left behind without a leave
        }
    }
    // Without an accepted entry the player gets no seat, and the table is not set up again.
    if (!knockoutEntry(session, player)) {
        return;
    }
    ++knockoutLogins_;
    knockoutTableId_ = knockoutTableId_ + 1;
    ++arrivalGeneration_;
    arriving_ = false;
    nextArrival_ = 0;
    if (turnTimer_) {
        turnTimer_->cancel();
    }
    for (Seat& s : seats_) {
        s = Seat{};
    }
    for (auto& [id, other] : players_) {
        other.seat = -1;  // whoever watched the last table is not at this one
    }
    const auto list = seatsOf(config_.seats);
    if (!config_.seated.empty()) {
        for (const Opponent& opponent : config_.seated) {
            placeOpponent(opponent);
        }
    } else {
        const int count = std::min<int>(config_.opponents, static_cast<int>(list.size()) - 1);
        for (int i = 0; i < count; ++i) {
            placeOpponent({list[list.size() - 1 - static_cast<std::size_t>(i)],
                           "Bot " + std::to_string(i + 1), "", 0, 0, "m", config_.opponentChips});
        }
    }
    street_ = 0;
    dealer_ = -1;
    // No seat is to act any more, so a callback left from the old table's last hand does not
    // match. The next hand then has a new round number.
    current_ = -1;
    board_.clear();
    matchStarted_ = matchOver_ = false;
    pendingSmallBlind_ = 0;
    knockoutHands_ = 0;
    for (int seat : list) {
        Seat& s = seats_[static_cast<std::size_t>(seat)];
        if (!s.taken) {
            s.taken = true;
            s.uid = player.uid;
            s.name = player.name;
            // The stack is made of match chips, which are not taken from the account here and are
            // not paid into it later.
            s.chips = knockout_.matchChips;
            s.sessionId = session->id;
            dressAsAccount(s);
            player.seat = seat;
            break;
        }
    }
    players_[session->id] = player;
    // The login reply goes out before the match packets, which refer to the table it describes.
    send(session, loginReply(8193, player));
    sendTo(session->id, Wire(28931).i32(knockoutTableId_).i64(0).i32(-1).packetString());
    Wire info(28937);
    info.i64(static_cast<std::int64_t>(knockout_.buyIn))
        .i64(static_cast<std::int64_t>(knockout_.serviceCharge));
    for (int place = 1; place <= 3; ++place) {
        info.i64(static_cast<std::int64_t>(prizeOf(place))).i32(0).i32(0);
    }
    sendTo(session->id, info.packetString());
    tellRankings(seatedCount());
    checkMatchStart();
    if (!matchStarted_ && !config_.arrivals.empty()) {
        arriving_ = true;
        arriveNext();  // the missing players come, one after another
    }
}

// Called by dealHand before it changes anything. It also puts an announced blind into force, which
// keeps the blinds the same from the first card of a hand to the last.
bool TableServer::knockoutDealAllowed() {
    if (!knockout_.enabled) {
        return true;
    }
    if (!matchStarted_ || matchOver_) {
        return false;  // waiting for the seats, or the match is over
    }
    if (!watched()) {
        return false;  // the player has gone: nobody watches the rest
    }
    if (pendingSmallBlind_ > 0) {
        config_.smallBlind = pendingSmallBlind_;
        pendingSmallBlind_ = 0;
    }
    return true;
}

int TableServer::seatedCount() const {
    int n = 0;
    for (const Seat& s : seats_) {
        n += s.taken ? 1 : 0;
    }
    return n;
}

void TableServer::checkMatchStart() {
    // The match needs all seats of the table's size, so five seats wait for five. The flags keep
    // it from starting twice.
    if (!knockout_.enabled || matchStarted_ || matchOver_ ||
        seatedCount() < static_cast<int>(seatsOf(config_.seats).size())) {
        return;
    }
    matchStarted_ = true;
    broadcast(Wire(28929).i64(0).packetString());
    broadcast(Wire(28931).i32(knockoutTableId_).i64(0).i32(0).packetString());
    tellRankings(seatedCount());  // everyone's place from the first hand on
    if (config_.dealOnSitDown) {
        // dealHand checks again after the wait whether a hand may be dealt.
        later(50, [this] { dealHand(); });
    }
}

// Takes the seats without chips out of the match, tells the others their places, and ends the
// match or raises the blinds.
void TableServer::knockoutHandOver() {
    ++knockoutHands_;
    // Collected first and put out afterwards, because the place they share depends on how many are
    // left in all.
    std::vector<int> out;
    int left = 0;
    for (int i = 0; i < 9; ++i) {
        const Seat& s = seats_[static_cast<std::size_t>(i)];
        if (s.taken && !s.leftMatch) {
            if (s.chips <= 0) {
                out.push_back(i);
            } else {
                ++left;
            }
        }
    }
    for (int seat : out) {
        // With three in the match and two losing everything in one hand, one is left and both take
        // place 2.
        eliminate(seat, left + 1);  // everyone out in the same hand shares the place after those left
    }
    tellRankings(left);
    if (left <= 1 && !matchOver_) {
        for (int i = 0; i < 9; ++i) {
            Seat& s = seats_[static_cast<std::size_t>(i)];
            if (s.taken && s.sessionId && !s.leftMatch) {
                // The winner is paid, and the seat of a match that is over is free: no question of
                // leaving the match comes when the player goes.
                s.leftMatch = true;
                payPlace(s.sessionId, s.uid, 1);
                // With leftMatch set and no chips, standUp neither pays a place a second time nor
                // moves match chips to the account.
                s.chips = 0;
                standUp(i);
            }
        }
        // Comes after the winner has stood up: matchEnd clears matchStarted_, and standUp returns
        // the buy-in while that is false.
        matchEnd();
        later(knockout_.matchCloseDelayMs, [this] { matchClose(); });
        return;
    }
    // With a rise every 5 hands and a small blind of 50, 100 is announced after hand 5 and played
    // from hand 6. A rise already announced is doubled in turn.
    if (knockout_.blindRiseHands > 0 && knockoutHands_ % knockout_.blindRiseHands == 0) {
        announceBlinds((pendingSmallBlind_ > 0 ? pendingSmallBlind_ : config_.smallBlind) * 2);
    }
}

// Tells each player in the match his place and how far the next larger stack is ahead. Equal
// stacks share a place: with 5000, 3000 and 3000 both smaller ones are second, 2000 behind. The
// leader gets a distance of 0.
void TableServer::tellRankings(int left) {
    for (int i = 0; i < 9; ++i) {
        const Seat& s = seats_[static_cast<std::size_t>(i)];
        if (!s.taken || !s.sessionId || s.leftMatch) {
            continue;
        }
        int ranking = 1;
        double above = 0;
        for (const Seat& other : seats_) {
            if (other.taken && !other.leftMatch && other.chips > s.chips) {
                ++ranking;
                above = above == 0 ? other.chips : std::min(above, other.chips);
            }
        }
        sendTo(s.sessionId, Wire(28932)
                                .i8(left)
                                .i8(ranking)
                                .i64(static_cast<std::int64_t>(s.chips))
                                .i64(static_cast<std::int64_t>(above > 0 ? above - s.chips : 0))
                                .packetString());
    }
}

void TableServer::eliminate(int seat, int ranking) {
    if (seat < 0 || seat > 8 || !seats_[static_cast<std::size_t>(seat)].taken) {
        return;
    }
    Seat& s = seats_[static_cast<std::size_t>(seat)];
    // Marked as out before being paid, so the place is not paid again when standUp runs below. An
    // opponent just leaves the seat.
    if (s.sessionId && !s.leftMatch) {
        s.leftMatch = true;
        payPlace(s.sessionId, s.uid, ranking);
    }
    s.chips = 0;  // the match stack is not the player's money
    standUp(seat);
}

void TableServer::announceBlinds(double smallBlind) {
    if (smallBlind <= 0) {
        return;
    }
    // Only announced here; knockoutDealAllowed makes it the blind when the next hand is dealt.
    pendingSmallBlind_ = smallBlind;
    broadcast(Wire(28934).i64(static_cast<std::int64_t>(smallBlind)).packetString());
}

void TableServer::matchEnd() {
    // Either flag alone stops further hands: dealing needs a match that has started and is not
    // over.
    matchOver_ = true;
    matchStarted_ = false;
    broadcast(Wire(28930).packetString());
}

void TableServer::matchClose() {
    broadcast(Wire(28936).packetString());
}

void TableServer::raiseBlinds(double smallBlind) {
    post([this, smallBlind] { announceBlinds(smallBlind); });
}

void TableServer::knockOut(int seat, int ranking) {
    // Lets a test put a seat out with a place of its choice, without a hand being lost.
    post([this, seat, ranking] { eliminate(seat, ranking); });
}

void TableServer::endMatch() {
    post([this] { matchEnd(); });
}

void TableServer::closeMatch() {
    post([this] { matchClose(); });
}

// Sends to one connection, and to nobody when it has closed. Unlike broadcast, it takes no chip
// count.
void TableServer::sendTo(int sessionId, const std::string& packet) {
    for (const auto& s : sessions()) {
        if (s->id == sessionId) {
            send(s, packet);
        }
    }
}

void TableServer::throwProp(int from, int to, int propId) {
    post([this, from, to, propId] {
        if (from < 0 || from > 8 || to < 0 || to > 8) {
            return;
        }
        // The packet that throwPropOf sends, here without a player's request.
        broadcast(Wire(8215)
                      .i8(from)
                      .i32(propId)
                      .i8(to)
                      .i32(seats_[static_cast<std::size_t>(from)].uid)
                      .packetString());
    });
}

void TableServer::sendExpression(int seat, int expressionId) {
    post([this, seat, expressionId] {
        if (seat < 0 || seat > 8) {
            return;
        }
        // Nothing is charged, so -1 goes out as the price together with the unchanged stack.
        const double total = seats_[static_cast<std::size_t>(seat)].chips;
        broadcast(Wire(8210)
                      .i8(seat)
                      .i32(1)
                      .i32(expressionId)
                      .i64(-1)
                      .i64(static_cast<std::int64_t>(total))
                      .packetString());
    });
}

void TableServer::sendGift(int from, int giftId, const std::vector<int>& to) {
    post([this, from, giftId, to] {
        if (from < 0 || from > 8) {
            return;
        }
        Wire w(8213);
        w.i8(from).i32(giftId);
        // Sorted out first because their number stands before them in the packet: of seats 2, 5
        // and 12, with 5 empty, only 2 is left and the count is 1.
        std::vector<int> receivers;
        for (int seat : to) {
            if (seat >= 0 && seat <= 8 && seats_[static_cast<std::size_t>(seat)].taken) {
                receivers.push_back(seat);
            }
        }
        w.i8(static_cast<int>(receivers.size()));
        for (int seat : receivers) {
            Seat& s = seats_[static_cast<std::size_t>(seat)];
            s.giftId = giftId;  // worn from now on, also in later table logins
            w.i8(seat).i32(s.uid);
        }
        broadcast(w.packetString());
    });
}

// A gift a player gave: the receivers wear it from now on, and the whole table hears the same body.
void TableServer::relayGift(const std::string& body) {
    WireReader in(body);
    in.i8();  // the giver's seat
    const int giftId = in.i32();
    const int count = in.i8();
    for (int i = 0; i < count; ++i) {
        const int seat = in.i8();
        const int uid = in.i32();
        // The uid has to match as well, so a gift meant for somebody who has left does not go to
        // whoever sits there now.
        if (seat >= 0 && seat <= 8 && seats_[static_cast<std::size_t>(seat)].taken &&
            seats_[static_cast<std::size_t>(seat)].uid == uid) {
            seats_[static_cast<std::size_t>(seat)].giftId = giftId;
        }
    }
    Wire w(8213);
    w.raw(body);
    broadcast(w.packetString());
}

void TableServer::giveChips(int from, int to, double amount) {
    post([this, from, to, amount] {
        if (from < 0 || from > 8 || to < 0 || to > 9 || amount <= 0) {
            return;
        }
        Seat& giver = seats_[static_cast<std::size_t>(from)];
        if (!giver.taken || giver.chips < amount) {
            return;
        }
        // Place 9 stands for the dealer. The tip comes from the stack here, while a player's own
        // request to tip is paid from the money off the table.
        if (to == 9) {
            giver.chips -= amount;  // the dealer's tip
            broadcast(Wire(8231)
                          .i8(from)
                          .i64(static_cast<std::int64_t>(giver.chips))
                          .i64(static_cast<std::int64_t>(amount))
                          .i8(9)
                          .packetString());
            return;
        }
        Seat& receiver = seats_[static_cast<std::size_t>(to)];
        if (!receiver.taken) {
            return;
        }
        // Both stacks change before the packet leaves, so a chip count taken during a hand stays
        // the same.
        giver.chips -= amount;
        receiver.chips += amount;
        broadcast(Wire(8214).i8(from).i64(static_cast<std::int64_t>(amount)).i8(to).packetString());
    });
}

void TableServer::requestFriend(int from, int to) {
    post([this, from, to] {
        if (from >= 0 && from <= 8 && to >= 0 && to <= 8) {
            broadcast(Wire(8218).i8(from).i8(to).packetString());
        }
    });
}

void TableServer::sayInChatAs(int seat, const std::string& name, const std::string& line) {
    // The seat is not used as an index, and the name is given, so the speaker need not sit at the
    // table.
    post([this, seat, name, line] { broadcast(Wire(8209).i8(seat).text(name).text(line).packetString()); });
}

void TableServer::sayInChat(int seat, const std::string& line) {
    post([this, seat, line] {
        if (seat < 0 || seat > 8) {
            return;
        }
        broadcast(
            Wire(8209).i8(seat).text(seats_[static_cast<std::size_t>(seat)].name).text(line).packetString());
    });
}

// ---- The player popup's requests ----------------------------------------------------------------------

void TableServer::throwPropOf(const SessionPtr& session, const std::string& body) {
    WireReader in(body);
    const int from = in.i8();
    const int propId = in.i32();
    const int to = in.i8();
    const auto player = players_.find(session->id);
    // The seat in the request has to be the sender's own, so nobody throws in another player's
    // name. Other requests are dropped without an answer.
    if (player == players_.end() || player->second.seat != from || to < 0 || to > 8) {
        return;
    }
    broadcast(Wire(8215).i8(from).i32(propId).i8(to).i32(player->second.uid).packetString());
}

void TableServer::askFriendOf(const SessionPtr& session, const std::string& body) {
    WireReader in(body);
    const int from = in.i8();
    const int to = in.i8();
    const auto player = players_.find(session->id);
    if (player == players_.end() || player->second.seat != from || to < 0 || to > 8) {
        return;
    }
    broadcast(Wire(8218).i8(from).i8(to).packetString());
}

// Moves chips from the sender's stack to another taken seat. A request that makes no sense is
// dropped silently, while one that breaks a limit is refused with a code of its own.
void TableServer::giveChipsOf(const SessionPtr& session, const std::string& body) {
    WireReader in(body);
    const int from = in.i8();
    const double amount = static_cast<double>(in.i64());
    const int to = in.i8();
    const auto player = players_.find(session->id);
    // A watcher's stored seat is -1, so a sender without a seat needs the separate test for a
    // negative one.
    if (player == players_.end() || player->second.seat != from || from < 0 || to < 0 || to > 8 ||
        !seats_[static_cast<std::size_t>(to)].taken || to == from || amount <= 0) {
        return;
    }
    const auto refuse = [&](unsigned code) { send(session, Wire(8216).u16(code).packetString()); };
    Seat& giver = seats_[static_cast<std::size_t>(from)];
    const int uid = player->second.uid;
    if (amount > 1000) {
        refuse(37891);
        return;
    }
    // The giver has to keep at least a small blind: with 500 chips and a small blind of 50, 450
    // may be given and 451 is refused.
    if (giver.chips - amount < config_.smallBlind) {
        refuse(37889);
        return;
    }
    // A negative limit means no limit. With a limit of 2 the third gift is refused. Refused gifts
    // do not count, and the count belongs to the uid, so it outlasts a change of seat.
    if (chipGiftLimit_ >= 0 && chipGiftsBy_[uid] >= chipGiftLimit_) {
        refuse(37890);
        return;
    }
    ++chipGiftsBy_[uid];
    giver.chips -= amount;
    seats_[static_cast<std::size_t>(to)].chips += amount;
    // Raised before the packet leaves, so that whoever reads the packet finds it counted.
    ++chipGiftsAnnounced_;
    broadcast(Wire(8214).i8(from).i64(static_cast<std::int64_t>(amount)).i8(to).packetString());
}

}  // namespace testsupport

namespace testsupport {

void TableServer::setLottoSoldListener(std::function<void(double)> listener) {
    // The listener is called from finishHand with the sales of that hand alone, including a 0 when
    // none were sold.
    post([this, listener = std::move(listener)] { lottoSoldListener_ = listener; });
}

double TableServer::lottoSold() {
    return onServer<double>([this] { return lottoSold_; });
}

void TableServer::lottoRequest(const SessionPtr& session, int command) {
    const auto player = players_.find(session->id);
    if (player == players_.end()) {
        return;
    }
    // Kept by uid and not by connection, so the wish to buy outlasts a new login.
    LottoBuyer& buyer = lottoBuyers_[player->second.uid];
    const bool seated = player->second.seat >= 0;
    // 4128 asks for one ticket and 4129 for one in each hand; both need a seat. 4131 also turns
    // automatic buying on, but without that condition, and 4130 turns it off.
    if ((command == 4128 || command == 4129) && !seated) {
        send(session, Wire(8258).u16(37939).packetString());
        return;
    }
    if (command == 4128) {
        buyer.next = true;
    } else if (command == 4130) {
        buyer.autoBuy = false;
    } else {
        buyer.autoBuy = true;
    }
}

// Sells tickets at one small blind each at the start of a hand, before the blinds are posted. Only
// players on a seat who asked for one are looked at.
void TableServer::sellLottoTickets() {
    const double price = config_.smallBlind;
    for (int i = 0; i < 9; ++i) {
        Seat& seat = seats_[static_cast<std::size_t>(i)];
        const auto it = lottoBuyers_.find(seat.uid);
        if (!seat.taken || seat.sessionId == 0 || it == lottoBuyers_.end()) {
            continue;
        }
        LottoBuyer& buyer = it->second;
        if (!buyer.next && !buyer.autoBuy) {
            continue;
        }
        // Cleared before the sale is tried, so a single ticket that fails is not tried again in
        // the next hand.
        buyer.next = false;
        // Reading the code also resets it, so a failure set by a test hits one buyer only.
        const int failure = lottoFailCode_.exchange(0);
        if (failure != 0 || seat.chips < price) {
            // A failed sale also ends automatic buying; the player has to turn it on again.
            buyer.autoBuy = false;
            sendTo(seat.sessionId, Wire(8258).u16(failure != 0 ? failure : 37938).packetString());
            continue;
        }
        // The price leaves the table for good, so for a seat dealt in the chip count drops by it
        // with this packet.
        seat.chips -= price;
        lottoSold_ += price;
        lottoSoldThisHand_ += price;
        broadcast(Wire(8257).i8(i).i32(seat.uid).i64(static_cast<std::int64_t>(seat.chips)).packetString());
    }
}

}  // namespace testsupport
