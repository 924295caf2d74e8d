#include "platform/extension/CommonUtilsDesktop.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/util/Log.h"

namespace platform {
namespace {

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

}  // namespace

CommonUtilsDesktop::CommonUtilsDesktop() : ExtensionContext(ID) {
    addCall("openNativeDialog", [this](const ExtensionArgs& args) -> ExtensionValue {
        Log::info("CommonUtils", "a native dialog was asked for: " + textArg(args, 0));
        postStatus(ERROR, "there is no native dialog on the desktop");
        return {};
    });
    addCall("isNetworkAvailable", [](const ExtensionArgs&) -> ExtensionValue { return networkAvailable(); });
    addCall("getMacAddress", [](const ExtensionArgs&) -> ExtensionValue { return macAddress(); });
    for (const char* name : {"getDeviceName", "_getDeviceName"}) {
        addCall(name, [](const ExtensionArgs&) -> ExtensionValue { return deviceName(); });
    }
    for (const char* name : {"getDeviceId", "_getDeviceID"}) {
        addCall(name, [](const ExtensionArgs&) -> ExtensionValue { return deviceId(); });
    }
}

bool CommonUtilsDesktop::networkAvailable() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        return false;
    }
    bool found = false;
    for (ifaddrs* a = list; a != nullptr && !found; a = a->ifa_next) {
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
    char name[256] = {};
    return ::gethostname(name, sizeof name - 1) == 0 ? std::string(name) : std::string();
}

}  // namespace platform
