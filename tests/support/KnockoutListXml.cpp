// The match hall's part of the stand-in web CGI: the knockout list as XML.
#include <sstream>

#include <pugixml.hpp>

#include "support/WebCgiServer.h"

namespace testsupport {

void WebCgiServer::setKnockoutMatches(std::vector<KnockoutMatch> matches) {
    std::lock_guard<std::mutex> lock(mutex_);
    knockoutMatches_ = std::move(matches);
}

std::string WebCgiServer::knockoutListXml() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // The overload taking a list does no locking itself, so the mutex is held here while it reads
    // the member.
    return knockoutListXml(knockoutMatches_);
}

std::string WebCgiServer::knockoutListXml(const std::vector<KnockoutMatch>& matches) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("knockout");
    for (const KnockoutMatch& match : matches) {
        pugi::xml_node node = root.append_child("match");
        // The pairs point at the strings inside `match`, so nothing is copied, and their order is
        // the order of the child elements.
        const std::pair<const char*, const std::string*> fields[] = {
            {"field", &match.field},
            {"name", &match.name},
            {"service_charge", &match.serviceCharge},
            {"min_buyin", &match.minBuyin},
            {"max_num", &match.maxNum},
            {"num", &match.num},
            {"ip", &match.ip},
            {"port", &match.port},
        };
        for (const auto& [name, value] : fields) {
            // An empty field gets no element at all, which lets a caller produce a match with a
            // field left out.
            if (!value->empty()) {
                node.append_child(name).text().set(value->c_str());
            }
        }
    }
    std::ostringstream out;
    // Raw format writes no indentation or line breaks. An empty match list still yields the root
    // element.
    document.save(out, "", pugi::format_raw);
    return out.str();
}

}  // namespace testsupport
