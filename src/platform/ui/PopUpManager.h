#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"

namespace platform {

// The popup layer: popups go on top of the root (the running application's stage unless set), a modal one
// behind an overlay stretched over the whole root that takes every touch meant for what lies below. A tap on
// an overlay raises OVERLAY_TAP on its popup. Centred popups are centred again when they change size.
class PopUpManager {
  public:
    using OverlayFactory = std::function<DisplayObjectPtr()>;
    static constexpr const char* OVERLAY_TAP = "overlayTap";

    static DisplayObject* addPopUp(DisplayObjectPtr popUp, bool isModal = true, bool isCentered = true,
                                   OverlayFactory overlayFactory = nullptr);
    // Takes the popup (and its overlay) off at once; the popup is kept unless disposed.
    static void removePopUp(DisplayObject* popUp, bool dispose = false);
    static void removeAllPopUps(bool dispose = false);
    static bool isPopUp(const DisplayObject* object);
    // A popup with no modal overlay above it.
    static bool isTopLevelPopUp(const DisplayObject* popUp);
    // The top-most popup that has a modal overlay, with that overlay; nullptrs when there is none.
    static std::pair<DisplayObject*, DisplayObject*> topModalPopUp();
    static DisplayObject* overlayOf(const DisplayObject* popUp);
    static void centerPopUp(DisplayObject* popUp);
    static int popUpCount();

    // The overlay every modal popup gets when addPopUp names none (a clear quad by default).
    static void setOverlayFactory(OverlayFactory factory);
    static OverlayFactory overlayFactory();
    static void setRoot(std::weak_ptr<DisplayObjectContainer> root);

  private:
    struct Entry {
        DisplayObjectPtr popUp;
        DisplayObjectPtr overlay;
        bool centered;
    };
    static std::vector<Entry>& entries();
    static DisplayObjectContainer* root();
    static void forget(const DisplayObject* popUp, bool dispose);
    static void stretch(DisplayObject& overlay);
};

}  // namespace platform
