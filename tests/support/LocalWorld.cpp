#include "support/LocalWorld.h"

#include <utility>

namespace testsupport {
namespace {

// The servers linked up before any route opens an account: the broadcast server over the web CGI's
// accounts, the lotto's login fields and pool, the store's key.
LoginCgiServer& linked(WebCgiServer& web, LoginCgiServer& login, BroadcastServer& broadcast,
                       SlotServer& slot) {
    broadcast.setAccounts(web.accounts());
    login.setBroadcast("127.0.0.1", broadcast.port());
    login.setTiger("127.0.0.1", slot.port());
    // These replace the login reply's own defaults, where `superLotto` is 0.
    login.setFields({{"superLotto", "1"}, {"superLottoSB", 50}});
    broadcast.setLottoPool(LocalWorld::LOTTO_POOL);
    return login;
}

TableWorld::Options withPhoto(TableWorld::Options options, const WebCgiServer& web) {
    if (options.photoUrl.empty()) {
        options.photoUrl = web.photoUrl("player");
    }
    return options;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that contains `from` is not
    // replaced again. `from` must not be empty, or the loop would not end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

LocalWorld::LocalWorld(WebCgiServer& web, LoginCgiServer& login, BroadcastServer& broadcast, SlotServer& slot,
                       TableWorld::Options tableOptions)
    : login_(linked(web, login, broadcast, slot)),
      broadcast_(broadcast),
      lotto(web),
      webSide(web, login),
      tables(web, broadcast, withPhoto(std::move(tableOptions), web)) {
    // The key exists only once `sandbox` is constructed, so this waits for the constructor's body.
    web.setPayPublicKey(sandbox.publicKey());
}

std::string LocalWorld::clientConfig(std::string shipped) const {
    replaceAll(shipped, "https://127.0.0.1/ulmaroen/mobile.php", login_.loginUrl());
    // Only the empty key and address elements match; ones already filled in stay as they are.
    replaceAll(shipped, "<PlayStorePublicKey></PlayStorePublicKey>",
               "<PlayStorePublicKey>" + sandbox.publicKey() + "</PlayStorePublicKey>");
    replaceAll(shipped, "<PlayStoreSandboxURL></PlayStoreSandboxURL>",
               "<PlayStoreSandboxURL>" + sandbox.url("") + "</PlayStoreSandboxURL>");
    // Inserting before the last closing tag keeps the added settings inside the root element.
    if (const auto end = shipped.rfind("</game_config>"); end != std::string::npos) {
        shipped.insert(end, std::string("    ") + TableWorld::CLIENT_CONFIG + "\n");
    }
    return shipped;
}

void LocalWorld::tick() {
    // The counter is read before it is raised, so the first call announces the pool at once, then
    // calls 51, 101 and so on: every 5 seconds at 100 ms a tick.
    if (ticks_++ % TICKS_PER_POOL == 0) {
        broadcast_.pushLottoPool();
    }
}

}  // namespace testsupport
