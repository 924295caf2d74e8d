#pragma once

#include <functional>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "framework/core/Value.h"
#include "framework/core/service/IService.h"

namespace framework {

// The contract of object files and XML files by relative path: looked up in the application folder first,
// else in the storage folder, where every write lands. Failures never raise: readers answer none.
class ILocalFileStorageService : public IService {
  public:
    using XmlPtr = std::shared_ptr<pugi::xml_document>;
    using ObjectCallback = std::function<void(const Value& object)>;
    using XmlCallback = std::function<void(const XmlPtr& xml)>;
    using WriteCallback = std::function<void(bool ok, const Value& object)>;

    virtual bool isLocalFileExists(const std::string& path) = 0;
    // For a missing file the callback runs with none before the call returns; otherwise in a later frame.
    virtual void readObjectFromLocalFile(const std::string& path, ObjectCallback callback) = 0;
    // Reads the length-prefixed XML cache form only.
    virtual void readXmlFromLocalFile(const std::string& path, XmlCallback callback) = 0;
    virtual Value syncReadObjectFromLocalFile(const std::string& path) = 0;
    // Reads a plain XML file (no length field) at once; none when it cannot.
    virtual XmlPtr syncReadXmlFromLocalFile(const std::string& path) = 0;
    virtual void writeObjectToLocalFile(const Value& object, const std::string& path,
                                        WriteCallback callback = {}) = 0;
    // Writes the XML cache form: a 2-byte length and the markup.
    virtual void writeXmlToLocalFile(const pugi::xml_node& xml, const std::string& path) = 0;
};

}  // namespace framework
