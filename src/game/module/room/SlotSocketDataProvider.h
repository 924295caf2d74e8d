#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/core/BusEvent.h"
#include "framework/core/Value.h"
#include "framework/util/ILogger.h"
#include "game/module/room/ServerLink.h"
#include "platform/app/Timer.h"

namespace platform {
class Application;
}

namespace game {

// The slot and calculator client: one connection, opened when a table is entered and kept open, that asks
// the server for the chances of finishing with each of eight hand types and publishes them, one second
// after the last of a burst of answers, under "ROOM_CALCULATOR_DATA" as eight percent texts.
class SlotSocketDataProvider final {
  public:
    static constexpr double REDIAL_DELAY_MS = 300;
    static constexpr int MAX_REDIALS = 10;
    static constexpr double PUBLISH_DELAY_MS = 1000;

    explicit SlotSocketDataProvider(platform::Application& app);
    ~SlotSocketDataProvider();
    SlotSocketDataProvider(const SlotSocketDataProvider&) = delete;
    SlotSocketDataProvider& operator=(const SlotSocketDataProvider&) = delete;

    // Dials the server of USER_DATA (through its proxy when it names one).
    void startConnect();
    void socketConnHandler(const framework::BusEvent& event);
    void socketInputHandler(const framework::BusEvent& event);
    void socketCloseHandler(const framework::BusEvent& event);
    // Sends the first `cardNum` card codes (at most as many as given); dropped when not connected.
    void requestCalculate(int cardNum, const std::vector<int>& cards);
    bool connected() const;
    // Dialling the server: the name is being resolved or the connection being made.
    bool connecting() const;

  private:
    void listenToSocket();
    void socketErrorHandler(const framework::BusEvent& event);

    platform::Application& app_;
    ServerLink link_;
    platform::Timer _timeout;
    // One list of eight texts, refilled by every answer and published itself.
    std::shared_ptr<framework::List> _typeProbability;
    std::unique_ptr<framework::ILogger> logger_;
};

}  // namespace game
