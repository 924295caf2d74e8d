/*
 * Shows one message as a list row whose height follows its wrapped text. setData() and
 * setSelected() store their value and invalidate; draw() then refreshes what was invalidated and
 * lays the row out. The two buttons send the message over the context's bus, while a click
 * elsewhere on the row toggles its selection through the owning list. The dark background is
 * borrowed from a pool and goes back there in the destructor.
 */
#include "game/screens/component/message/MessageItemRenderer.h"

#include <cmath>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/localization/Localization.h"
#include "framework/util/Layout.h"
#include "game/events/CommandEventNames.h"
#include "game/screens/component/common/PoolManager.h"
#include "game/util/Formatter.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "game/util/TextFormatManager.h"
#include "game/util/TextFormats.h"
#include "platform/display/TouchEvent.h"
#include "platform/ui/List.h"
#include "platform/ui/Scale3Image.h"

namespace game {

namespace {

using framework::layoutScale;

constexpr double kPad = 16;
constexpr double kFrameSize = 60;

std::shared_ptr<platform::Scale3Image> skin(const char* name, double width, double height) {
    auto texture = MainAtlas::texture(name);
    // Each end takes at most a third of the texture, so a middle is left to stretch: at scale 1, a
    // width of 30 gives 10 + 10 + 10 and a width of 60 gives 16 + 28 + 16. Without a texture both
    // cuts are 0.
    const double edge = texture ? std::min(texture->width() / 3, 16 * layoutScale(1)) : 0;
    auto image =
        std::make_shared<platform::Scale3Image>(texture, edge, texture ? texture->width() - 2 * edge : 0);
    image->setSize(width, height);
    return image;
}

// Whether the touch began on one of the row's buttons (or directly inside one).
bool onButton(const platform::Touch& touch) {
    // The touch holds its target weakly; the lock keeps the object alive during the walk, and a
    // target that is already gone counts as no button. The target and its direct parent are looked
    // at, nothing higher.
    const auto held = touch.target.lock();
    const platform::DisplayObject* target = held.get();
    for (int level = 0; target && level < 2; ++level, target = target->parent()) {
        if (dynamic_cast<const platform::Button*>(target)) {
            return true;
        }
    }
    return false;
}

}  // namespace

MessageItemRenderer::MessageItemRenderer() {
    TouchHelper::listenTouches(*this, [this](platform::TouchEvent& touch) { onTouch(touch); });
}

MessageItemRenderer::~MessageItemRenderer() {
    highlight_.hide();
    // Null when the row was never initialized. The background is detached before it is recycled,
    // so the pool does not receive an object that still hangs in this row.
    if (dark_) {
        dark_->removeFromParent();
        PoolManager::commonRowBackgroundDarkPool().recycle(dark_);
    }
}

void MessageItemRenderer::initialize() {
    const double s = layoutScale(1);
    const auto& formats = TextFormatManager::instance();
    // Added before the other children so that they are drawn over it.
    dark_ = PoolManager::commonRowBackgroundDarkPool().retrive();
    addChild(dark_);

    delete_ = std::make_shared<platform::Button>();
    auto deleteUp = std::make_shared<platform::Image>(MainAtlas::texture("button_skin_delete_up"),
                                                      "button_skin_delete_up");
    auto deleteDown = std::make_shared<platform::Image>(MainAtlas::texture("button_skin_delete_down"),
                                                        "button_skin_delete_down");
    delete_->setUpSkin(deleteUp);
    delete_->setDownSkin(deleteDown);
    delete_->setSize(deleteUp->width(), deleteUp->height());
    // The touch area is the skin grown by 32 units each way.
    delete_->setMinTouchWidth(deleteUp->width() + 32 * s);
    delete_->setMinTouchHeight(deleteUp->height() + 32 * s);
    delete_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { onDelete(); }, this);
    addChild(delete_);

    frame_ = std::make_shared<platform::Image>(MainAtlas::texture("ranking_img_frame"), "ranking_img_frame");
    frame_->setTouchable(false);
    frame_->setSize(kFrameSize * s, kFrameSize * s);
    addChild(frame_);
    photo_ = std::make_shared<RankingImageLoader>();
    photo_->setImageWidth(static_cast<int>(PHOTO_SIZE));
    photo_->setImageHeight(static_cast<int>(PHOTO_SIZE));
    photo_->setTouchable(false);
    addChild(photo_);

    text_ = std::make_shared<platform::Label>();
    text_->setTouchable(false);
    formats.tryUseTextField(*text_, formats.messageContentFmt);
    // Wrapping makes the label's height depend on its width, which layoutRow() relies on to find
    // the row's height.
    text_->setWordWrap(true);
    date_ = std::make_shared<platform::Label>();
    date_->setTouchable(false);
    formats.tryUseTextField(*date_, formats.messageDateFmt);
    addChild(text_);
    addChild(date_);

    accept_ = std::make_shared<platform::Button>();
    accept_->setUpSkin(skin("button_skin_yellow_up", 120 * s, 48 * s));
    accept_->setDownSkin(skin("button_skin_yellow_down", 120 * s, 48 * s));
    accept_->setSize(120 * s, 48 * s);
    accept_->setLabel(framework::Localization::getText("COMMON.KNOW").value_or(""));
    if (formats.defaultButtonYellowLabelFmt) {
        accept_->setDefaultLabelFormat(toPlatformFormat(*formats.defaultButtonYellowLabelFmt));
    }
    accept_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { onAccept(); }, this);
    addChild(accept_);
}

void MessageItemRenderer::setData(std::any data) {
    // The pointer form of any_cast gives null instead of throwing, so empty data or another type
    // ends up as a row without a message. It has to be read before `data` is moved away below.
    const MessageVOPtr* message = std::any_cast<MessageVOPtr>(&data);
    message_ = message ? *message : nullptr;
    ListItemRenderer::setData(std::move(data));
    invalidate(INVALIDATION_FLAG_DATA);
}

void MessageItemRenderer::setSelected(bool selected) {
    // An unchanged value does not trigger a redraw.
    if (selected_ != selected) {
        selected_ = selected;
        invalidate(INVALIDATION_FLAG_SELECTED);
    }
}

// Fills the children from message_ and decides which of them are visible. layoutRow() reads those
// visibilities, so this must run before it. Without a message the texts are emptied and the photo,
// frame and both buttons are hidden.
void MessageItemRenderer::drawMessage() {
    const bool friendMessage = message_ && message_->type == MessageVO::TYPE_FRIEND;
    frame_->setVisible(friendMessage);
    photo_->setVisible(friendMessage);
    if (!message_) {
        photo_->setSource(std::monostate{});
    } else if (friendMessage) {
        const std::string& img = message_->img;
        // An image made of digits alone names a picture in the atlas: "7" becomes "imgface_7". Any
        // other string, the empty one included, is handed to the loader as it is.
        if (!img.empty() && img.find_first_not_of("0123456789") == std::string::npos) {
            photo_->setSource(MainAtlas::texture("imgface_" + img));
        } else {
            photo_->setSource(img);
        }
    }
    text_->setText(message_ ? message_->message : "");
    std::optional<std::string> date;
    // The date is in milliseconds and formatDate takes seconds: 86400500 becomes 86400. A value
    // that is not finite is skipped, because converting it to time_t would be undefined; the label
    // is then empty.
    if (message_ && message_->date && std::isfinite(*message_->date)) {
        date =
            Formatter::formatDate(static_cast<std::time_t>(std::floor(*message_->date / 1000)), "yyyy-MM-dd");
    }
    date_->setText(date.value_or(""));
    const bool read = message_ && message_->hasReaded;
    // An unread message offers the accept button and a read one the delete button, never both.
    delete_->setVisible(message_ && read);
    accept_->setVisible(message_ && !read);
}

void MessageItemRenderer::drawSelection() {
    if (selected_) {
        highlight_.show(*this, *dark_);
    } else {
        highlight_.hide();
    }
}

double MessageItemRenderer::rowWidth() const {
    // An explicit width that is NaN or not positive counts as unset; the row then takes the list's
    // width, or 0 while it has no list.
    if (!std::isnan(explicitWidth()) && explicitWidth() > 0) {
        return explicitWidth();
    }
    const platform::List* list = owner();
    return list ? list->actualWidth() : 0;
}

void MessageItemRenderer::draw() {
    if (isInvalid(INVALIDATION_FLAG_DATA)) {
        drawMessage();
    }
    if (isInvalid(INVALIDATION_FLAG_SELECTED)) {
        drawSelection();
    }
    // Runs on every draw, whichever flag was set, since a mere change of width also moves the
    // right edge and rewraps the text.
    layoutRow();
}

void MessageItemRenderer::layoutRow() {
    const double s = layoutScale(1);
    const double w = rowWidth();
    double x = kPad * s;
    delete_->setX(x);  // its place stays while it is hidden
    x += delete_->width() + 12 * s;
    if (frame_->visible()) {
        frame_->setX(x);
        x += kFrameSize * s + 12 * s;
    }
    accept_->setPosition(w - accept_->width() - kPad * s, kPad * s);
    // The text ends before the accept button, or at the padding when that is hidden. At scale 1
    // and a width of 600 the button lies at 464, so the text ends at 452, or at 584 without it.
    const double right = accept_->visible() ? accept_->x() - 12 * s : w - kPad * s;
    text_->setX(x);
    text_->setY(kPad * s);
    // A row too narrow for its parts would give a negative width, hence the lower limit of 0.
    text_->setWidth(std::max(0.0, right - x));
    // Wraps the text at its new width now, because the date's position and the row's height are
    // taken from its height.
    text_->validate();
    date_->setPosition(x, text_->y() + text_->height());
    date_->validate();
    // Text and date alone set the height: 60 and 20 at scale 1 give 16 + 60 + 20 + 16 = 112. The
    // delete button and the frame are centred in it, the frame at (112 - 60) / 2 = 26, which is
    // why their y is set only now.
    const double h = kPad * s + text_->height() + date_->height() + kPad * s;
    delete_->setY((h - delete_->height()) / 2);
    frame_->setY((h - kFrameSize * s) / 2);
    // Half the difference in size on each side centres the photo in its frame, so the frame's x
    // and y must be final here.
    photo_->setPosition(frame_->x() + (kFrameSize - PHOTO_SIZE) * s / 2,
                        frame_->y() + (kFrameSize - PHOTO_SIZE) * s / 2);
    dark_->setSize(w, h);
    highlight_.setSize(w, h);
    setSizeInternal(w, h, false);
}

void MessageItemRenderer::onAccept() {
    SoundManager::playButtonClickSound();
    if (auto* bus = framework::FrameworkGlobal::context(); bus && message_) {
        bus->dispatchEventWith(CommandEventNames::MESSAGE_I_KNOW, false, framework::Value(message_));
    }
    // Asks for the message to be drawn again after the event, so that a hasReaded set by then
    // swaps the accept button for the delete button.
    invalidate(INVALIDATION_FLAG_DATA);
}

void MessageItemRenderer::onDelete() {
    SoundManager::playButtonClickSound();
    // The page takes the row out of its list (which forgets the row's measured height) when the controller
    // announces the shortened list.
    if (auto* bus = framework::FrameworkGlobal::context(); bus && message_) {
        bus->dispatchEventWith(CommandEventNames::MESSAGE_DELETE, false, framework::Value(message_));
    }
}

void MessageItemRenderer::onTouch(platform::TouchEvent& event) {
    // Where the touch began is noted here, since whether it was a click is known only later, in
    // the callback below.
    if (const auto began = event.getTouch(this, platform::TouchPhase::Began)) {
        touchOnButton_ = onButton(*began);
    }
    touch_.delayCheck(
        event, this, [] {},
        [this](bool isClick) {
            // Copied and cleared before the early return, so that one touch's answer cannot carry
            // over to the next. A press that began on a button leaves the selection alone.
            const bool button = touchOnButton_;
            touchOnButton_ = false;
            if (!isClick || button) {
                return;
            }
            SoundManager::playButtonClickSound();
            if (platform::List* list = owner()) {
                // A click on the selected row sets the list's index to -1; on any other row it
                // sets that row's index.
                list->setSelectedIndex(selected_ ? -1 : index());
            }
        });
}

}  // namespace game
