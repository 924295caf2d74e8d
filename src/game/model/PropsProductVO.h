#pragma once

#include <string>

#include "game/model/ProductVO.h"

namespace game {

// A prop product of the store: its description as bullet lines and the player's remaining count of it.
class PropsProductVO : public ProductVO {
  public:
    // The fields of every product, then the description: the first `desc` split at each "◆", each piece
    // trimmed, empty pieces dropped, each line "◆ " and the piece, lines joined by a carriage return.
    void fromXML(const pugi::xml_node& element) override;
    static std::string bulletLines(const std::string& desc);

    std::string description;
    // The remaining count text, written by the store controller for the interactive props.
    std::string ownInfo;
};

}  // namespace game
