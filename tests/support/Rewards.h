#pragma once

#include <string>

#include "support/AccountStore.h"

namespace testsupport {

class WebCgiServer;

// What the stand-ins pay out: chips and experience added to a player's account in the shared store, then
// announced by the web CGI after its reply (so that the broadcast stand-in tells the player the new
// balance). Call it from a route of the web CGI, which holds the server's lock.
AccountStore::Account credit(WebCgiServer& web, AccountStore& accounts, int uid, double chips,
                             int experience = 0);

// A whole amount with its thousands grouped by commas, as the stand-ins write amounts in texts: 12,500.
std::string grouped(long long amount);

// The first whole amount in a text, its thousands grouped by commas or not ("VIP bonus: 12,500 chips" gives
// 12500); 0 when the text holds no digit.
long long firstAmount(const std::string& text);

}  // namespace testsupport
