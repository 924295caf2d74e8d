/*
 * Builds the tables of local play in a fixed order: the play-now tables if wanted, then the hall's
 * rooms, then the knockout matches. Each table built here gets a listener that passes a player's
 * news on to the broadcast server. Tables given by port are only listed for play-now and get no
 * listener.
 */
#include "support/TableWorld.h"

namespace testsupport {

TableWorld::TableWorld(WebCgiServer& web, BroadcastServer& broadcast, const Options& options)
    : web_(web), broadcast_(broadcast), records_(web) {
    if (options.playNow) {
        PlayTables::Options tables;
        tables.photoUrl = options.photoUrl;
        tables.seats = options.seats;
        tables.opponents = options.opponents;
        tables.pace = options.pace;
        playNow_ = std::make_unique<PlayTables>(tables, web.accounts());
        // Registering in index order keeps playNowPorts() in step with the order of the tables.
        for (std::size_t i = 0; i < playNow_->size(); ++i) {
            tell(playNow_->table(i));
            addPlayNowTable(playNow_->table(i).port());
        }
    }
    hall_ = std::make_unique<RoomListRoute>(web, RoomListRoute::playRooms(), options.pace);
    for (TableServer* table : hall_->tables()) {
        tell(*table);
    }
    hall_->offerQuickIn();
    matches_ = std::make_unique<KnockoutMatches>(KnockoutMatches::standard(), options.pace);
    matches_->setAccounts(web.accounts());
    for (std::size_t i = 0; i < matches_->size(); ++i) {
        tell(matches_->table(i));
    }
    web.setKnockoutMatches(matches_->listing());
}

TableWorld::~TableWorld() = default;

void TableWorld::addPlayNowTable(int port) {
    // Ids run on from 1 across the world's own tables and those added later.
    web_.addQuickInTable(nextTid_++, "127.0.0.1", port);
    playNowPorts_.push_back(port);
}

void TableWorld::tell(TableServer& table) {
    table.setProgressListener(
        [this](int uid, const PlayerProgress::News& news) { broadcast_.pushProgress(uid, news); });
}

}  // namespace testsupport
