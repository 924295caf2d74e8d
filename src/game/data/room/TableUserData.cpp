/*
 * Tells whether a seated player is the local one.
 */
#include "game/data/room/TableUserData.h"
#include "game/model/ModelKeys.h"

#include "framework/core/model/Model.h"

namespace game {

bool TableUserData::isSelf() const {
    const framework::Value user = framework::Model::instance().getData(ModelKeys::USER_DATA);
    const framework::Value& own = user["uid"];
    if (own.isNumber()) {
        // The fallback -2 differs from the default uid of -1.
        return own.asInteger(-2) == uid;
    }
    // Text must match exactly: "007" is not 7.
    return own.isText() && !own.asText().empty() && own.asText() == std::to_string(uid);
}

}  // namespace game
