#include "game/screens/component/WebWindow.h"

#include "game/util/PopUpAnimation.h"
#include "platform/ui/PopUpManager.h"

namespace game {

WebWindow::WebWindow(std::string url) : url_(std::move(url)) {}

void WebWindow::show() {
    platform::PopUpManager::addPopUp(shared_from_this(), true, true);
}

void WebWindow::close() {
    PopUpAnimation::shrinkAndRemove(*this);
}

}  // namespace game
