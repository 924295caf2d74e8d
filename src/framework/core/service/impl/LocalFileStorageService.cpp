/*
 * Turns relative paths into files under two roots and converts their bytes to and from AMF3 values
 * and XML documents. Reads pass through resolve, which picks the root, then isFileTarget, then a
 * decoder; writes pass through prepareWrite, which removes what stands at the path before the new
 * bytes are handed over. A refused, absent or unreadable file gives the caller a default Value or
 * a null document, and the log holds the reason for a refusal or failure. Asynchronous completions
 * capture this, so the service has to outlive the reads and writes it has started.
 */
#include "framework/core/service/impl/LocalFileStorageService.h"

#include <sstream>

#include "framework/core/service/impl/PlatformServices.h"
#include "framework/util/Logger.h"
#include "framework/util/amf/Amf3Reader.h"
#include "framework/util/amf/Amf3Writer.h"
#include "platform/util/Guard.h"

namespace framework {
namespace {

using Root = platform::FileSystem::Root;

// load_buffer works on its own copy, so data need only live for this call. The encoding is fixed
// to UTF-8 instead of being detected from the bytes. Null stands for markup that does not parse or
// has no root element.
LocalFileStorageService::XmlPtr parseXml(const char* data, std::size_t size) {
    auto doc = std::make_shared<pugi::xml_document>();
    if (!doc->load_buffer(data, size, pugi::parse_default, pugi::encoding_utf8) || !doc->document_element()) {
        return nullptr;
    }
    return doc;
}

}  // namespace

LocalFileStorageService::LocalFileStorageService(PlatformServices& platform)
    : platform_(platform), logger_(Logger::getLogger<LocalFileStorageService>()) {}

LocalFileStorageService::~LocalFileStorageService() = default;

// An allow-list, so separators, colons, spaces and non-ASCII bytes all fail without being named.
// The explicit ranges keep the answer independent of the locale. The dot is an allowed character,
// which is why "." and ".." are turned away first; "a..b" passes because it does not step up a
// folder.
bool LocalFileStorageService::isSafeToken(const std::string& text) {
    if (text.empty() || text == "." || text == "..") {
        return false;
    }
    for (unsigned char c : text) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.';
        if (!ok) {
            return false;
        }
    }
    return true;
}

// Splits at either kind of slash and joins the parts again with "/": "xmlcache\ab.xml" becomes
// "xmlcache/ab.xml". A leading or doubled slash produces an empty component, which isSafeToken
// refuses, so absolute paths never get through.
std::optional<std::string> LocalFileStorageService::normalizedPath(const std::string& path) {
    std::string joined;
    std::string component;
    std::istringstream parts([&] {
        std::string p = path;
        for (char& c : p) {
            c = c == '\\' ? '/' : c;
        }
        return p;
    }());
    bool any = false;
    while (std::getline(parts, component, '/')) {
        if (!isSafeToken(component)) {
            return std::nullopt;
        }
        joined += (any ? "/" : "") + component;
        any = true;
    }
    // getline yields no empty last component for "a/", so a trailing slash needs its own check.
    // Testing any first matters: an empty path has no components, and back() on an empty string is
    // undefined.
    if (!any || path.back() == '/' || path.back() == '\\') {
        return std::nullopt;
    }
    return joined;
}

// A target does not mean that the file exists: a path absent from the application folder leads to
// the storage folder whether or not anything is there, so readers check isFileTarget next. Even a
// mere existence test can create the parent folder.
std::optional<LocalFileStorageService::Target> LocalFileStorageService::resolve(const std::string& path) {
    const auto normal = normalizedPath(path);
    if (!normal) {
        logger_->error("refused a path that is not made of safe names:", path);
        return std::nullopt;
    }
    platform::FileSystem& files = platform_.files();
    if (files.isFile(Root::Application, *normal)) {
        return Target{Root::Application, *normal};
    }
    // For "xmlcache/ab" the last slash is at 8 and the parent is "xmlcache"; a bare file name has
    // no parent to create. A folder that cannot be made is only logged, and the later file
    // operation reports its own failure.
    if (const auto slash = normal->rfind('/'); slash != std::string::npos) {
        const std::string parent = normal->substr(0, slash);
        if (!files.isFolder(Root::Storage, parent)) {
            if (auto made = files.createFolder(parent); !made.ok) {
                logger_->error("could not create the folder", parent, made.error);
            }
        }
    }
    return Target{Root::Storage, *normal};
}

bool LocalFileStorageService::isFileTarget(const Target& target) {
    return platform_.files().isFile(target.root, target.path);
}

bool LocalFileStorageService::isLocalFileExists(const std::string& path) {
    const auto target = resolve(path);
    return target && isFileTarget(*target);
}

bool LocalFileStorageService::encodeObject(const Value& object, std::vector<std::uint8_t>& bytes,
                                           std::string* error) {
    return Amf3Writer::write(object, bytes, error);
}

// The reader's success flag is dropped, so a caller that has to tell a bad file from a stored
// empty value must pass error. The reading methods of this class call Amf3Reader directly for that
// reason.
Value LocalFileStorageService::decodeObject(const std::vector<std::uint8_t>& bytes, std::string* error) {
    Value value;
    Amf3Reader::read(bytes, value, error);
    return value;
}

// Bytes 0x01 0x2C give (1 << 8) | 44 = 300, so at least 302 bytes must be present; fewer give
// null, and bytes past the stated length are ignored. The check for two bytes comes first because
// it also keeps size() - 2 from wrapping around.
LocalFileStorageService::XmlPtr LocalFileStorageService::decodeXmlCache(
    const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 2) {
        return nullptr;
    }
    const std::size_t length = (static_cast<std::size_t>(bytes[0]) << 8) | bytes[1];
    if (bytes.size() - 2 < length) {
        return nullptr;
    }
    return parseXml(reinterpret_cast<const char*>(bytes.data()) + 2, length);
}

// The callback runs inside this call when the path is refused or no file is there, and otherwise
// from the completion of the read, so callers must have their state ready before calling.
void LocalFileStorageService::readObjectFromLocalFile(const std::string& path, ObjectCallback callback) {
    const auto target = resolve(path);
    if (!target || !isFileTarget(*target)) {
        platform::guarded(
            "a file callback", [&] { callback(Value()); }, Logger::failureReport(*logger_));
        return;
    }
    platform_.files().readFileAsync(
        target->root, target->path,
        [this, path, callback = std::move(callback)](const platform::FileResult& r) {
            // A failed read or decode still reaches the callback, so the requester is not left
            // waiting; it sees the failure only through the value.
            Value value;
            if (!r.ok) {
                logger_->error("could not read", path, r.error);
            } else {
                std::string error;
                if (!Amf3Reader::read(r.bytes, value, &error)) {
                    logger_->error("could not decode the object file", path, error);
                }
            }
            platform::guarded(
                "a file callback", [&] { callback(value); }, Logger::failureReport(*logger_));
        });
}

// Expects the length-prefixed form that writeXmlToLocalFile produces. As with object files, the
// callback may run before this method returns, and it must accept null.
void LocalFileStorageService::readXmlFromLocalFile(const std::string& path, XmlCallback callback) {
    const auto target = resolve(path);
    if (!target || !isFileTarget(*target)) {
        platform::guarded(
            "a file callback", [&] { callback(nullptr); }, Logger::failureReport(*logger_));
        return;
    }
    platform_.files().readFileAsync(
        target->root, target->path,
        [this, path, callback = std::move(callback)](const platform::FileResult& r) {
            XmlPtr xml;
            if (!r.ok) {
                logger_->error("could not read", path, r.error);
            } else if (!(xml = decodeXmlCache(r.bytes))) {
                logger_->error("could not decode the XML cache file", path);
            }
            platform::guarded(
                "a file callback", [&] { callback(xml); }, Logger::failureReport(*logger_));
        });
}

Value LocalFileStorageService::syncReadObjectFromLocalFile(const std::string& path) {
    const auto target = resolve(path);
    if (!target || !isFileTarget(*target)) {
        return {};
    }
    const platform::FileResult r = platform_.files().readFile(target->root, target->path);
    if (!r.ok) {
        logger_->error("could not read", path, r.error);
        return {};
    }
    std::string error;
    Value value;
    if (!Amf3Reader::read(r.bytes, value, &error)) {
        logger_->error("could not decode the object file", path, error);
    }
    return value;
}

LocalFileStorageService::XmlPtr LocalFileStorageService::syncReadXmlFromLocalFile(const std::string& path) {
    const auto target = resolve(path);
    if (!target || !isFileTarget(*target)) {
        return nullptr;
    }
    const platform::FileResult r = platform_.files().readFile(target->root, target->path);
    if (!r.ok) {
        logger_->error("could not read", path, r.error);
        return nullptr;
    }
    // The whole file is taken as markup, without the two-byte length that the asynchronous read
    // expects.
    XmlPtr xml = parseXml(reinterpret_cast<const char*>(r.bytes.data()), r.bytes.size());
    if (!xml) {
        logger_->error("could not parse the XML file", path);
    }
    return xml;
}

// Returns the normalized path inside the storage folder. The application folder is never written:
// a file of the same path there stays, and resolve keeps finding it first on reads.
std::optional<std::string> LocalFileStorageService::prepareWrite(const std::string& path) {
    const auto normal = normalizedPath(path);
    if (!normal) {
        logger_->error("refused to write a path that is not made of safe names:", path);
        return std::nullopt;
    }
    resolve(*normal);  // makes the parent folder
    platform::FileSystem& files = platform_.files();
    std::string error;
    // The file system's own check of the path comes before the removal below, so a path it refuses
    // never gets anything deleted.
    if (!files.resolve(Root::Storage, *normal, &error)) {
        logger_->error("refused to write", path, error);
        return std::nullopt;
    }
    // A folder at the path is cleared as well as a file. If the removal fails, the write is still
    // attempted.
    if (files.isFile(Root::Storage, *normal) || files.isFolder(Root::Storage, *normal)) {
        if (auto removed = files.remove(*normal); !removed.ok) {
            logger_->error("could not remove what stands at", path, removed.error);
        }
    }
    return normal;
}

// The object is encoded before this method returns, so later changes to it do not reach the file.
// A refused path or a failed encoding calls back with false inside this call.
void LocalFileStorageService::writeObjectToLocalFile(const Value& object, const std::string& path,
                                                     WriteCallback callback) {
    // Holds its own copies of the callback and the object, because the write may finish after the
    // arguments are gone. Handing the object back lets a caller release what it holds once the
    // write is over.
    auto finish = [this, callback, object](bool ok) {
        if (callback) {
            platform::guarded(
                "a file callback", [&] { callback(ok, object); }, Logger::failureReport(*logger_));
        }
    };
    const auto target = prepareWrite(path);
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!target) {
        finish(false);
        return;
    }
    if (!encodeObject(object, bytes, &error)) {
        logger_->error("could not encode the object for", path, error);
        finish(false);
        return;
    }
    platform_.files().writeFileAsync(*target, std::move(bytes),
                                     [this, path, finish](const platform::FileResult& r) {
                                         if (!r.ok) {
                                             logger_->error("could not write", path, r.error);
                                         }
                                         finish(r.ok);
                                     });
}

void LocalFileStorageService::writeXmlToLocalFile(const pugi::xml_node& xml, const std::string& path) {
    const auto target = prepareWrite(path);
    if (!target) {
        return;
    }
    std::ostringstream markup;
    // Raw format adds no indentation or line breaks, which keeps the markup small against the
    // length limit.
    xml.print(markup, "", pugi::format_raw);
    const std::string text = markup.str();
    // The length has to fit the two-byte prefix: 65535 bytes are still stored, while 65536 would
    // wrap to a prefix of 0.
    if (text.size() > MAX_XML_CACHE_BYTES) {
        logger_->error("an XML document of", static_cast<long>(text.size()),
                       "bytes is too long for the cache:", path);
        return;
    }
    // High byte first, as decodeXmlCache reads it: 300 is stored as 0x01 0x2C.
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(text.size() >> 8),
                                    static_cast<std::uint8_t>(text.size() & 0xff)};
    bytes.insert(bytes.end(), text.begin(), text.end());
    platform_.files().writeFileAsync(*target, std::move(bytes), [this, path](const platform::FileResult& r) {
        if (!r.ok) {
            logger_->error("could not write", path, r.error);
        }
    });
}

}  // namespace framework
