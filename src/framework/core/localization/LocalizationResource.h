#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/core/localization/TextResource.h"
#include "framework/core/localization/XmlResource.h"

namespace framework {

using TextResourceList = std::vector<TextResource>;
using TextResourceMap = std::map<std::string, TextResource>;

// The loaded language: four independent tables keyed by the full key (bundle, a point, entry name).
struct LocalizationResource {
    std::unordered_map<std::string, std::shared_ptr<TextResourceList>> arrayPool;
    std::unordered_map<std::string, std::shared_ptr<TextResourceMap>> mapPool;
    std::unordered_map<std::string, TextResource> textPool;
    std::unordered_map<std::string, std::shared_ptr<XmlResource>> xmlPool;
};

}  // namespace framework
