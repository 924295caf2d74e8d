#pragma once

#include <memory>
#include <string>

#include "framework/core/BusEvent.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/Scale3Image.h"
#include "platform/ui/Scale9Image.h"

namespace game {

// The frame of most modal popups: an outer and an inner layer, a close button on the top-right corner, and
// the common behaviour: it keeps "HAS_POP_UP" and removes itself when the table is left passively.
class DefaultPopUp : public platform::Control {
  public:
    static constexpr double DEFAULT_HEADER_HEIGHT = 68;

    // Sizes in design units; a header or bottom height that is not given (negative) becomes the border.
    explicit DefaultPopUp(double popUpWidth = 640, double popUpHeight = 420, double headerHeight = -1,
                          double bottomHeight = -1);
    ~DefaultPopUp() override;

    // Builds the shared button skins from the main atlas (once, by the game root).
    static void init();
    // The eighteen shared skins: textures named by colour and state.
    struct ButtonSkin {
        platform::TexturePtr texture;
        double firstRegion = 0, secondRegion = 0;  // three-slice cut
        platform::Rectangle grid;                  // nine-slice centre
    };
    static ButtonSkin greenUpScale3Textures, greyUpScale3Textures, blueUpScale3Textures,
        orangeUpScale3Textures, greenDownScale3Textures, greyDownScale3Textures, blueDownScale3Textures,
        orangeDownScale3Textures, disabledScale3Textures;
    static ButtonSkin greenUpScale9Textures, greyUpScale9Textures, blueUpScale9Textures,
        orangeUpScale9Textures, greenDownScale9Textures, greyDownScale9Textures, blueDownScale9Textures,
        orangeDownScale9Textures, disabledScale9Textures;

    // A nine-slice button skin of one of the shared textures (the skins of init, or the same cut of the atlas
    // picture before init has run).
    static platform::Scale9ImagePtr nineSliceSkin(const std::string& textureName);
    // A three-slice button skin of one of the shared skins, or of the atlas picture `fallback` cut the same
    // way before init has run.
    static std::shared_ptr<platform::Scale3Image> threeSliceSkin(const ButtonSkin& skin,
                                                                 const std::string& fallback);
    // Resizes both frame layers to the popup's current size (for a popup whose height follows its content).
    void resizeFrame(int height);

    int popUpWidth() const { return POPUP_WIDTH; }
    int popUpHeight() const { return POPUP_HEIGHT; }
    double headerHeight() const { return HEADER_HEIGHT; }
    double bottomHeight() const { return BOTTOM_HEIGHT; }
    const DynamicHitAreaButtonPtr& closeButtonControl() const { return closeButton; }
    // The inner panel's rectangle (position and size).
    platform::Rectangle innerPanelBounds() const;

  protected:
    void initialize() override;
    virtual void removeFromStageHandler(platform::Event& e);
    virtual void addToStageHandler(platform::Event& e);
    virtual void closeButtonHandler(platform::Event& e);
    virtual void onPassiveLeaveRoom();
    // A title in the shared title format, not touchable, added to the popup.
    std::shared_ptr<platform::Label> addTitleLabel(const std::string& text);

    static double EDGE_DISTANCE;
    static double CLOSE_BUTTON_WIDTH, CLOSE_BUTTON_HEIGHT;

    int POPUP_WIDTH = 0;
    int POPUP_HEIGHT = 0;
    double HEADER_HEIGHT = 0;
    double BOTTOM_HEIGHT = 0;
    std::shared_ptr<platform::Sprite> background;
    platform::Scale9ImagePtr backgroundBack, backgroundUp;
    DynamicHitAreaButtonPtr closeButton;

  private:
    void onPassiveLeaveEvent(const framework::BusEvent& event);
    platform::ListenerId closeListener_ = 0;
};

}  // namespace game
