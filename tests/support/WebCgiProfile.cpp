// The web CGI stand-in's profile calls and its photo upload (see WebCgiServer.h).
#include <nlohmann/json.hpp>

#include "platform/media/ImageDecoder.h"
#include "support/PlayerProgress.h"
#include "support/WebCgiServer.h"

namespace testsupport {
namespace {

// Copies the bytes into the vector that the decoder takes and decodes the whole image, so a file
// with a picture's name or content type but other content gives false.
bool isPicture(const std::string& bytes) {
    const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    return platform::ImageDecoder::decodeBytes(data).has_value();
}

}  // namespace

// The text is kept unparsed until a "main" call for this uid is answered. Malformed JSON therefore
// throws there and not here, and a later call for the same uid replaces the text.
void WebCgiServer::setDetail(int uid, const std::string& json) {
    std::lock_guard lock(mutex_);
    details_[uid] = json;
}

void WebCgiServer::setGloryRecords(const std::string& json) {
    std::lock_guard lock(mutex_);
    gloryRecords_ = json;
}

void WebCgiServer::setPokerStat(const std::string& json) {
    std::lock_guard lock(mutex_);
    pokerStat_ = json;
}

// Queues the reply for the next uploads, one per POST to /photo-upload. A refused upload uses one
// up too, because the route takes it from the queue before checking the upload.
void WebCgiServer::scriptUpload(UploadReply reply, int times) {
    std::lock_guard lock(mutex_);
    for (int i = 0; i < times; ++i) {
        uploadScripts_.push_back(reply);
    }
}

// Refused uploads are in this list as well; they are the ones with an empty url.
std::vector<WebCgiServer::Upload> WebCgiServer::uploads() const {
    std::lock_guard lock(mutex_);
    return uploads_;
}

// Looks up the full address, as given in the upload's reply. An empty string stands for an unknown
// address, which the /uploaded route turns into a 404.
std::string WebCgiServer::uploadedPhoto(const std::string& photoUrl) const {
    std::lock_guard lock(mutex_);
    const auto it = photos_.find(photoUrl);
    return it == photos_.end() ? std::string() : it->second;
}

// Called with the lock held.
std::optional<WebCgiServer::Reply> WebCgiServer::answerProfile(const Call& call) {
    using nlohmann::json;
    // An empty result lets answer go on to its later handlers. A "user" call not known below, such
    // as getUserGift, leaves the same way at the end.
    if (call.mod != "user") {
        return std::nullopt;
    }
    const int uid = std::stoi(call.params.at("uid"));
    if (call.act == "main") {
        const AccountStore::Account account = accounts_->get(uid);
        // The records the tables keep: the most chips held, the largest pot share, the best hand, medals.
        json achi = json::array();
        for (const auto& a : PlayerProgress::achievements(account)) {
            if (a.attained) {
                achi.push_back({{"id", a.id}});
            }
        }
        // The casts make JSON write whole numbers, 1200 and not 1200.0.
        json detail = {{"maxmoney", static_cast<long long>(account.maxMoney)},
                       {"maxaward", static_cast<long long>(account.maxAward)},
                       {"win", account.win},
                       {"lose", account.lose},
                       {"bestpoker", account.bestPoker},
                       {"achi", achi},
                       {"gift", json::array()}};
        // The text from setDetail is merged over the computed values key by key: {"win":7}
        // replaces win and leaves the other keys as they are.
        if (const auto it = details_.find(uid); it != details_.end()) {
            detail.update(json::parse(it->second));
        }
        return body(detail.dump());
    }
    if (call.act == "modifyInfo") {
        // Changes just the fields whose parameter was sent. A parameter sent empty does overwrite
        // its field with an empty string.
        accounts_->update(uid, [&call](AccountStore::Account& account) {
            if (const auto it = call.params.find("nick"); it != call.params.end()) {
                account.nick = it->second;
            }
            if (const auto it = call.params.find("s"); it != call.params.end()) {
                account.sex = it->second;
            }
            if (const auto it = call.params.find("pic"); it != call.params.end()) {
                account.picture = it->second;
            }
        });
        return body("1");
    }
    if (call.act == "GetUserChengJiu") {
        return body(gloryRecords_);
    }
    if (call.act == "getUserAchiReward") {
        return body("0");
    }
    if (call.act == "getPokerStat") {
        return body(pokerStat_);
    }
    if (call.act == "uploadpic") {
        const auto url = call.params.find("url");
        const auto key = call.params.find("key");
        // The url and key must be a pair that /photo-upload stored together. The count comes
        // before at, which would throw for an address never issued. The pair is not used up, so
        // sending it again succeeds again.
        const bool issued = url != call.params.end() && key != call.params.end() &&
                            photoKeys_.count(url->second) && photoKeys_.at(url->second) == key->second;
        if (issued) {
            accounts_->update(uid, [&url](AccountStore::Account& account) { account.picture = url->second; });
        }
        return body(issued ? "1" : "0");
    }
    return std::nullopt;
}

void WebCgiServer::addProfileRoutes() {
    server().Get(R"(/uploaded/p[0-9]+\.jpg)", [this](const httplib::Request& req, httplib::Response& res) {
        // url builds the same full address that the upload stored as the key. uploadedPhoto takes
        // the lock itself, so this handler does not.
        const std::string bytes = uploadedPhoto(url(req.path));
        if (bytes.empty()) {
            res.status = 404;
            return;
        }
        res.set_content(bytes, "image/jpeg");
    });
    server().Post("/photo-upload", [this](const httplib::Request& req, httplib::Response& res) {
        Upload upload;
        // When a name is repeated, its last value stays.
        for (const auto& [name, value] : req.params) {
            upload.query[name] = value;
        }
        UploadReply script = UploadReply::Normal;
        bool accepted = false;
        {
            // One lock covers the session check, the new serial number and the upload's record, so
            // parallel uploads cannot get the same address.
            std::lock_guard lock(mutex_);
            if (!uploadScripts_.empty()) {
                script = uploadScripts_.front();
                uploadScripts_.pop_front();
            }
            const auto file = req.files.find("upload");
            int uid = 0;
            try {
                uid = std::stoi(upload.query["uid"]);
            } catch (const std::exception&) {
                uid = 0;
            }
            const auto session = sessions_.find(uid);
            const bool keys = session != sessions_.end() && session->second.mtkey == upload.query["mtkey"] &&
                              session->second.skey == upload.query["skey"];
            if (file != req.files.end()) {
                upload.fileName = file->second.filename;
                upload.contentType = file->second.content_type;
                // Keeps at most one byte over the limit, enough for a test to see that the file
                // was too large.
                upload.bytes = file->second.content.substr(0, MAX_PHOTO_BYTES + 1);
            }
            // The order matters: the file must exist before its fields are read, and the size is
            // checked first so that an oversized file is not decoded.
            accepted = keys && file != req.files.end() && !file->second.filename.empty() &&
                       file->second.content.size() <= MAX_PHOTO_BYTES && isPicture(file->second.content);
            if (accepted) {
                // With serial 7 the photo gets /uploaded/p7.jpg and the key pk-7.
                ++serial_;
                upload.url = url("/uploaded/p" + std::to_string(serial_) + ".jpg");
                photos_[upload.url] = file->second.content;
                photoKeys_[upload.url] = "pk-" + std::to_string(serial_);
            }
            uploads_.push_back(upload);
        }
        // Refusal comes before the script, so a scripted reply shapes the answer to an accepted
        // upload only.
        if (!accepted) {
            res.status = 400;
            res.set_content("refused", "text/plain");
            return;
        }
        // In each of these cases the photo and its key are already stored; just the reply differs.
        switch (script) {
            case UploadReply::PlainText:
                res.set_content("upload ok", "text/plain");
                return;
            case UploadReply::NoUrl:
                res.set_content(R"({"key":"pk-0"})", "application/json");
                return;
            case UploadReply::Drop:
                // Announces a body and closes the connection before any of it.
                res.set_content_provider(64, "application/json",
                                         [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
                return;
            case UploadReply::NoAnswer:
                // Waits outside the lock, so other calls are still answered meanwhile.
                sleepUnlessStopped(600000);
                return;
            case UploadReply::Normal:
                break;
        }
        // The lock was released before the replies above, so it is taken again to read photoKeys_.
        std::lock_guard lock(mutex_);
        res.set_content(nlohmann::json{{"url", upload.url}, {"key", photoKeys_[upload.url]}}.dump(),
                        "application/json");
    });
}

}  // namespace testsupport
