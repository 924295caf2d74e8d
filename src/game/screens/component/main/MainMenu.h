#pragma once

#include <array>
#include <memory>
#include <vector>

#include "game/screens/component/main/MenuItem.h"
#include "platform/app/Timer.h"
#include "platform/display/Sprite.h"
#include "platform/geom/Point.h"

namespace platform {
class Image;
class Tween;
class TouchEvent;
struct Touch;
}  // namespace platform

namespace game {

// The main screen's page menu: seven items on the left half of an ellipse at the menu's right edge. The item
// at the leftmost point (90 degrees) is the selected one. The player drags the wheel vertically, flings it
// so that it coasts and slows down, or taps an item to bring it to the middle; each selection that comes to
// rest raises "MENU_CHANGE" on the menu with the item's page id (int).
class MainMenu : public platform::Sprite {
  public:
    static constexpr const char* MENU_CHANGE = "MENU_CHANGE";
    static constexpr int ITEM_NUM = 7;
    static constexpr double ITEM_DEGREE = 25.7;
    static constexpr int TABLE_SIZE = 181;

    // Width and height in whole pixels.
    MainMenu(unsigned width, unsigned height);
    ~MainMenu() override;

    // Turns the wheel to the item of that page id and then raises "MENU_CHANGE".
    void selectMenuById(int menuId);
    double selectedItemRotation() const;
    void setSelectedItemRotation(double value);
    // Turns every item by that many degrees and places it.
    void rotateMenuItem(double rotationDegree);

    // Coasting speed in degrees per frame, animated during a fling.
    double _speed = 0;

    const MenuItemPtr& item(int id) const { return _itemVector[static_cast<std::size_t>(id)]; }
    MenuItem* selectedItem() const { return _selectedItem; }
    // The table entries of a whole angle 0..180.
    platform::Point positionAt(int degree) const { return _itemPosVector[static_cast<std::size_t>(degree)]; }
    double alphaAt(int degree) const { return _itemAlphaVector[static_cast<std::size_t>(degree)]; }
    double scaleAt(int degree) const { return _itemScaleVector[static_cast<std::size_t>(degree)]; }
    bool isAnimating() const;

  private:
    void computeTables();
    void moveToDegrees(MenuItem& item, double degrees);
    void onTouch(platform::TouchEvent& event);
    void touchBegan(const platform::Touch& touch);
    void touchMoved(const platform::Touch& touch);
    void touchEnded(const platform::Touch& touch);
    MenuItem* itemOf(const platform::DisplayObject* target) const;
    double releaseSpeed() const;
    void allNormal();
    void stopAnimation();
    void stopSampling();
    // Turns the selected item to 90 over 0.2 s and then comes to rest.
    void turnSelectedToMiddle(bool easeOut, bool report);
    void fling(double speed);
    MenuItem* seletectNearestItem();
    void reportAnalysis();
    void comeToRest();
    double pixelsToDegrees(double pixels) const;

    unsigned _width, _height;
    std::array<platform::Point, TABLE_SIZE> _itemPosVector{};
    std::array<double, TABLE_SIZE> _itemAlphaVector{};
    std::array<double, TABLE_SIZE> _itemScaleVector{};
    std::vector<MenuItemPtr> _itemVector;
    MenuItem* _selectedItem = nullptr;
    std::shared_ptr<platform::Tween> _tween;
    std::shared_ptr<platform::Image> _hitArea;
    double _touchBeginY = 0, _touchLastY = 0, _touchLastTime = 0;
    double _pointerY = 0;
    int _touchBeginDegree = 0;
    std::vector<double> _distanceVector;
    platform::Timer speedInterval;
};

}  // namespace game
