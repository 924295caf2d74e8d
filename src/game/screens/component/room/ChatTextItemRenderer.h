#pragma once

#include <memory>

#include "game/screens/component/room/ChatTextRow.h"

namespace platform {
class Quad;
}

namespace game {

// A line of the chat history: the sender's name and the text joined by " : ", wrapped to the list's width
// less its side margins, with a thin separator 16 design units below the text. The data is a history entry
// (a framework::Value record {name, message}). A tap raises ITEM_SELECTED, which sends nothing.
class ChatTextItemRenderer : public ChatTextRow {
  public:
    static constexpr double SIDE_MARGIN = 10;
    static constexpr double SEPARATOR_HEIGHT = 2;
    static constexpr double SEPARATOR_GAP = 16;

    // `listWidth` in design units.
    explicit ChatTextItemRenderer(double listWidth);

    // "name : message" of a history entry; "" for anything else.
    static std::string lineOf(const std::any& data);

  protected:
    std::string textOf(const std::any& data) const override { return lineOf(data); }
    void placeDecoration(double width, double height, bool pressed) override;

  private:
    std::shared_ptr<platform::Quad> separator_;
};

}  // namespace game
