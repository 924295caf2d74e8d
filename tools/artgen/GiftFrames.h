#pragma once

#include <string>
#include <vector>

namespace artgen {

// The gift animations of the stand-in file server, in the client's data-only frame format ("GFRM", version
// 1, frames of x, y and a PNG): one file "flash/gift/<id>.swf" per catalogue gift under `folder`, each with
// frames of differing sizes (the one nearest to 100 × 100 is the one the client draws). Never shipped with
// the client.
class GiftFrames {
  public:
    static const std::vector<int>& catalogueIds();
    static bool write(const std::string& folder, std::string& error);
};

}  // namespace artgen
