#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/display/Texture.h"

namespace game {

// Dealer ids as the server and the dealer list use them, turned into the picture drawn for that dealer:
// the id map of the language file ("COMMON.DEALER_ID_MAP", pairs "dealer:picture"), the player's default
// dealer and where each picture stands above the table.
class DealerUtil {
  public:
    // What the dealer rules read from outside: a language text by key (none when absent) and a texture of
    // the atlas "main-texture" by name (none when absent).
    struct Wiring {
        std::function<std::optional<std::string>(const std::string& key)> text;
        std::function<platform::TexturePtr(const std::string& name)> texture;
    };

    // Parses the id map once for the whole run (the first getImageId does it when not yet done).
    static void initialize();
    // The map of "1:4,2:5" (spaces anywhere ignored); a text that is not such a list gives an empty map.
    static std::map<int, int> parseDealerIdMap(std::string_view text);
    // The picture id of a dealer: the map's value, else the id itself.
    static int getImageId(int actualId);
    // "room-dealer-" and the picture id in "main-texture"; with `useDefault`, the default dealer's picture
    // when this one has none. None when neither exists.
    static platform::TexturePtr getDealerTexture(int actualId, bool useDefault = false);
    // USER_DATA.defaultHeguan (a number or numeric text) when at least 1, else the whole number of
    // "COMMON.DEALER_ID".
    static int deafaultId();
    // The picture's offset above the table in the game room and in the hall's table view, in pixels.
    static double getRoomDealerY(int actualId);
    static double getHallDealerY(int actualId);
    // The same offsets in design units, by picture id.
    static int roomDealerOffset(int pictureId);
    static int hallDealerOffset(int pictureId);

    static void setWiring(Wiring wiring);

  private:
    struct State {
        bool parsed = false;
        std::map<int, int> idMap;
    };
    static State& state();
};

}  // namespace game
