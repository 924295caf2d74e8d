/*
 * Keeps the accounts in a map by uid behind one mutex. The public methods take the lock, and those
 * that create accounts on demand go through `open`, which expects it to be held already. Accounts
 * are handed out as copies, so no reference into the map leaves the lock.
 */
#include "support/AccountStore.h"

#include <algorithm>
#include <vector>

namespace testsupport {

AccountStore::Account& AccountStore::open(int uid) {
    // The newcomer record is copied only when the uid is new; an existing account is left as it
    // is.
    auto [at, inserted] = accounts_.try_emplace(uid, newcomer_);
    if (inserted) {
        // The copy carries the newcomer's uid, so it gets its own.
        at->second.uid = uid;
        keepRecords(at->second);
    }
    return at->second;
}

void AccountStore::setNewcomer(Account newcomer) {
    std::lock_guard lock(mutex_);
    newcomer_ = std::move(newcomer);
}

void AccountStore::keepRecords(Account& account) {
    // Only ever raises the record. Chips at the table count too, so a buy-in that moves 20000 from
    // `money` to `tableChips` changes nothing here.
    account.maxMoney = std::max(account.maxMoney, account.money + account.tableChips);
}

AccountStore::Account AccountStore::get(int uid) {
    std::lock_guard lock(mutex_);
    return open(uid);
}

std::optional<AccountStore::Account> AccountStore::find(int uid) const {
    std::lock_guard lock(mutex_);
    const auto it = accounts_.find(uid);
    return it == accounts_.end() ? std::nullopt : std::optional<Account>(it->second);
}

void AccountStore::put(Account account) {
    std::lock_guard lock(mutex_);
    keepRecords(account);
    accounts_[account.uid] = std::move(account);
}

AccountStore::Account AccountStore::update(int uid, const std::function<void(Account&)>& change) {
    std::lock_guard lock(mutex_);
    Account& account = open(uid);
    // The mutex is not recursive, so `change` must not call back into the store.
    change(account);
    // Restored in case `change` replaced the whole account; the uid must match the map key.
    account.uid = uid;
    keepRecords(account);
    return account;
}

void AccountStore::announce(int uid) {
    std::vector<Listener> listeners;
    Account account;
    {
        std::lock_guard lock(mutex_);
        account = open(uid);
        for (const auto& [id, listener] : listeners_) {
            listeners.push_back(listener);
        }
    }
    // Listeners run on copies after the lock is released, so they may use the store themselves
    // without a deadlock.
    for (const Listener& listener : listeners) {
        listener(account);
    }
}

int AccountStore::listen(Listener listener) {
    std::lock_guard lock(mutex_);
    const int id = nextListener_++;
    listeners_[id] = std::move(listener);
    return id;
}

void AccountStore::unlisten(int id) {
    std::lock_guard lock(mutex_);
    listeners_.erase(id);
}

std::vector<AccountStore::Account> AccountStore::all() const {
    std::lock_guard lock(mutex_);
    std::vector<Account> accounts;
    accounts.reserve(accounts_.size());
    for (const auto& [uid, account] : accounts_) {
        accounts.push_back(account);
    }
    return accounts;
}

}  // namespace testsupport
