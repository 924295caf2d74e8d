/*
 * Answers the device utility calls with desktop values. With a store, the identity calls return
 * random values that are made once and kept; without one, they return values worked out from the
 * machine itself. The handlers choose between the two on each call, while the network check and
 * the dialog call do not use the store.
 */
#include "platform/extension/CommonUtilsDesktop.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <openssl/evp.h>
#include <sodium.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/storage/EncryptedLocalStore.h"
#include "platform/util/Log.h"

namespace platform {
namespace {

// Takes the first machine id file with a non-empty first line, else the host name. The MD5 digest
// has 16 bytes, and the same machine gives the same bytes each time.
std::vector<std::uint8_t> machineDigest() {
    std::string machine;
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(path);
        std::getline(in, machine);
        if (!machine.empty()) {
            break;
        }
    }
    if (machine.empty()) {
        machine = CommonUtilsDesktop::deviceName();
    }
    // Salted with the extension's id, so the value names this app's view of the machine only.
    std::string input = std::string(CommonUtilsDesktop::ID) + ":" + machine;
    std::vector<std::uint8_t> digest(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    EVP_Digest(input.data(), input.size(), digest.data(), &length, EVP_md5(), nullptr);
    digest.resize(length);
    return digest;
}

// Two digits a byte, with the separator only between bytes: 0x0A and 0xFF in upper case with ":"
// give "0A:FF". A null separator joins the pairs directly.
std::string hexOf(const std::vector<std::uint8_t>& bytes, bool upper, const char* separator) {
    std::string out;
    char pair[3];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(pair, sizeof pair, upper ? "%02X" : "%02x", bytes[i]);
        out += (i && separator) ? separator : "";
        out += pair;
    }
    return out;
}

std::vector<std::uint8_t> randomBytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    // sodium_init may be called repeatedly; only a negative result is a failure. The error reaches
    // the caller of the extension call.
    if (sodium_init() < 0) {
        throw ExtensionError("no random source");
    }
    randombytes_buf(bytes.data(), bytes.size());
    return bytes;
}

std::string generatedDeviceId() {
    // 16 bytes give 32 hex digits, the same length as the id that deviceId derives.
    return hexOf(randomBytes(16), false, nullptr);
}

std::string generatedDeviceName() {
    return "desktop-" + hexOf(randomBytes(3), false, nullptr);
}

std::string generatedMacAddress() {
    std::vector<std::uint8_t> d = randomBytes(6);
    // Sets bit 1 and clears bit 0 of the first byte: 0x41 becomes 0x43, then 0x42.
    d[0] = static_cast<std::uint8_t>((d[0] | 0x02) & 0xfe);  // locally administered, unicast
    return hexOf(d, true, ":");
}

}  // namespace

// Returns the stored text of the item, or makes and stores one when it is missing or empty. Needs
// a non-null store_, which the handlers test before calling. A failed write is only logged: the
// caller still gets the value, but a later call may make a different one.
std::string CommonUtilsDesktop::kept(const char* item, std::string (*make)()) {
    if (auto stored = store_->getItem(item); stored && !stored->empty()) {
        return std::string(stored->begin(), stored->end());
    }
    std::string value = make();
    if (!store_->setItem(item, std::vector<std::uint8_t>(value.begin(), value.end()))) {
        Log::warn("CommonUtils", "the generated device identity could not be stored");
    }
    return value;
}

// The store is held as a plain pointer, so it must outlive this context. A null store selects the
// derived identity.
CommonUtilsDesktop::CommonUtilsDesktop(EncryptedLocalStore* store) : ExtensionContext(ID), store_(store) {
    addCall("openNativeDialog", [this](const ExtensionArgs& args) -> ExtensionValue {
        Log::info("CommonUtils", "a native dialog was asked for: " + textArg(args, 0));
        // The report is only queued here, so listeners hear of it after this call has returned.
        postStatus(ERROR, "there is no native dialog on the desktop");
        return {};
    });
    addCall("isNetworkAvailable", [](const ExtensionArgs&) -> ExtensionValue { return networkAvailable(); });
    addCall("getMacAddress", [this](const ExtensionArgs&) -> ExtensionValue {
        return store_ ? kept(MAC_ADDRESS_ITEM, generatedMacAddress) : macAddress();
    });
    // Both spellings share one stored item and so give the same answer.
    for (const char* name : {"getDeviceName", "_getDeviceName"}) {
        addCall(name, [this](const ExtensionArgs&) -> ExtensionValue {
            return store_ ? kept(DEVICE_NAME_ITEM, generatedDeviceName) : deviceName();
        });
    }
    for (const char* name : {"getDeviceId", "_getDeviceID"}) {
        addCall(name, [this](const ExtensionArgs&) -> ExtensionValue {
            return store_ ? kept(DEVICE_ID_ITEM, generatedDeviceId) : deviceId();
        });
    }
}

bool CommonUtilsDesktop::networkAvailable() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        return false;
    }
    bool found = false;
    for (ifaddrs* a = list; a != nullptr && !found; a = a->ifa_next) {
        // An interface can be listed without an address, so the pointer is tested before its
        // family is read. Only IPv4 and IPv6 entries count; this says that an interface is ready,
        // not that a remote host can be reached.
        found = a->ifa_addr != nullptr && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) &&
                !(a->ifa_flags & IFF_LOOPBACK) &&
                (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6);
    }
    ::freeifaddrs(list);
    return found;
}

std::string CommonUtilsDesktop::deviceId() {
    std::string hex;
    char pair[3];
    for (std::uint8_t b : machineDigest()) {
        std::snprintf(pair, sizeof pair, "%02x", b);
        hex += pair;
    }
    return hex;
}

std::string CommonUtilsDesktop::macAddress() {
    std::vector<std::uint8_t> d = machineDigest();
    // Only the first six of the digest's 16 bytes are used.
    d[0] = static_cast<std::uint8_t>((d[0] | 0x02) & 0xfe);  // locally administered, unicast
    std::string mac;
    char pair[4];
    for (int i = 0; i < 6; ++i) {
        std::snprintf(pair, sizeof pair, i == 0 ? "%02X" : ":%02X", d[static_cast<std::size_t>(i)]);
        mac += pair;
    }
    return mac;
}

std::string CommonUtilsDesktop::deviceName() {
    // The zeroed buffer and the size of 255 passed below leave a final zero, so a host name that
    // is cut short still ends properly.
    char name[256] = {};
    return ::gethostname(name, sizeof name - 1) == 0 ? std::string(name) : std::string();
}

}  // namespace platform
