/*
 * Builds one long scrolling help page from localized XML: hand ranks with pictured cards, a worked
 * comparison of two players' hands, and plain entries. build() goes through the sections from top
 * to bottom, handing a running y to the add methods and taking back where the next part starts.
 * Pictures, texts and headers go to three layers in the scroller's content coordinates. tops_
 * records where each section begins; updateView() uses it on scrolling and redraws to hold the
 * current header at the top and hide what lies outside the view.
 */
#include "game/screens/component/system/HelpPage.h"

#include <algorithm>
#include <cmath>

#include <pugixml.hpp>

#include "framework/core/localization/Localization.h"
#include "framework/core/localization/XmlResource.h"
#include "framework/util/Layout.h"
#include "framework/util/Logger.h"
#include "game/screens/component/common/PoolManager.h"
#include "game/screens/component/common/TabHeaderRenderer.h"
#include "game/screens/component/room/PokerCard.h"
#include "game/util/TextFormatManager.h"
#include "game/util/ViewParts.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/ui/Label.h"
#include "platform/ui/Scale9Image.h"
#include "platform/ui/ScrollContainer.h"

namespace game {

namespace {

double units(double value) {
    return framework::layoutScale(value);
}

// The five cards beside each hand rank, from the royal flush down (suit × 256 + rank).
const std::array<std::vector<int>, HelpPage::HAND_PICTURES> kHandCards = {{
    {782, 781, 780, 779, 778},
    {781, 780, 779, 778, 777},
    {782, 270, 1038, 526, 1037},
    {782, 270, 1038, 525, 1037},
    {781, 780, 778, 777, 776},
    {782, 269, 1036, 267, 1034},
    {782, 270, 1038, 781, 1036},
    {782, 270, 1037, 525, 780},
    {782, 270, 1037, 524, 267},
    {782, 525, 268, 1035, 777},
}};
// The example, coded like the table above: the community cards have ranks 3, 6, 14, 5 and 14 (771
// = 3 × 256 + 3). A adds 14 and 4 for three aces; B adds 4 and 2 for the straight from 6 down to 2
// and wins. Each best hand must stay five cards out of the community cards and that player's own.
const std::vector<int> kCommunityCards = {771, 518, 270, 1029, 1038};
const std::vector<int> kHoleCardsA = {782, 1028};
const std::vector<int> kHoleCardsB = {516, 258};
const std::vector<int> kBestHandA = {782, 270, 1038, 518, 1029};
const std::vector<int> kBestHandB = {518, 1029, 516, 771, 258};

// Steps run from one card's left edge to the next; like the padding and the gap, they are unscaled
// and go through units() where used.
constexpr double kHandStep = 44, kCommunityStep = 48, kHoleStep = 36, kBestStep = 40;
constexpr double kPad = 16, kGap = 12;

// An example caption: the text of its first element, the two-character breaks "\n" and "\r" made real.
std::string exampleText(const pugi::xml_node& content, const char* name) {
    std::string text = content.child(name).text().get();
    // In a\nb the search stops at 1, the two characters become one line break, and it goes on at
    // 2. Any other backslash stays and is stepped over, so the loop ends.
    for (std::size_t at = 0; (at = text.find('\\', at)) != std::string::npos;) {
        if (at + 1 < text.size() && (text[at + 1] == 'n' || text[at + 1] == 'r')) {
            text.replace(at, 2, "\n");
        }
        ++at;
    }
    return text;
}

}  // namespace

HelpPage::HelpPage() : Panel(0, false) {}

HelpPage::~HelpPage() = default;

// built_ is set last, so that draw() leaves the view alone until the layout is complete.
void HelpPage::initialize() {
    Panel::initialize();
    build();
    built_ = true;
}

void HelpPage::build() {
    PokerCard::init();
    const double margin = units(8);
    auto viewport = createRectViewportBackground();
    viewport->setPosition(margin, margin);
    viewport->setSize(width() - 2 * margin, height() - 2 * margin);
    viewport->setTouchable(false);
    viewport_ = viewport;
    addChild(viewport_);
    scroller_ = std::make_shared<platform::ScrollContainer>();
    scroller_->setName("helpScroller");
    scroller_->setPosition(margin, margin);
    scroller_->setSize(width() - 2 * margin, height() - 2 * margin);
    scroller_->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    scroller_->setVerticalScrollPolicy(platform::ScrollPolicy::On);
    scroller_->addEventListener(
        platform::Scroller::SCROLL, [this](platform::Event&) { updateView(); }, this);
    addChild(scroller_);
    contentWidth_ = scroller_->width() - units(12);  // room for the scroll bar
    pictures_ = std::make_shared<platform::Sprite>();
    textLayer_ = std::make_shared<platform::Sprite>();
    headerLayer_ = std::make_shared<platform::Sprite>();
    // Added back to front: texts lie over pictures and headers over both, so a header held at the
    // top covers what scrolls beneath it.
    for (const auto& layer : {pictures_, textLayer_, headerLayer_}) {
        layer->setTouchable(false);
        scroller_->addContent(layer);
    }

    // The page nodes collected below are handles into this document, so it has to stay alive until
    // the layout is done.
    const auto help = framework::Localization::getXml("SETTING.HELP_CONTENT");
    std::vector<pugi::xml_node> pages;
    if (help) {
        for (pugi::xml_node page : help->xml().children("page")) {
            pages.push_back(page);
        }
    }
    // Too few pages are logged but don't stop the build: a section without a page still gets its
    // header. Pages beyond SECTION_COUNT are not used.
    if (pages.size() < SECTION_COUNT) {
        framework::Logger::getLogger<HelpPage>()->error("the help content has", pages.size(), "of its",
                                                        SECTION_COUNT, "pages");
    }
    double y = 0;
    for (int section = 0; section < SECTION_COUNT; ++section) {
        tops_[static_cast<std::size_t>(section)] = y;
        y = addHeader(section, y);
        if (static_cast<std::size_t>(section) >= pages.size()) {
            continue;
        }
        const pugi::xml_node page = pages[static_cast<std::size_t>(section)];
        y += units(kPad);
        if (section == 0) {
            if (const pugi::xml_node caption = page.child("caption")) {
                auto band = PoolManager::commonRowBackgroundLightPool().retrive();
                band->setTouchable(false);
                // The band gets its size once the text on it has been measured. At scale 1 and y =
                // 100, a text 30 high runs from 112 to 142, the band is 142 - 100 + 12 = 54 high,
                // and the entries start at 142 + 12 + 16 = 170.
                pictures_->addChild(band);
                const double textTop = y + units(kGap);
                const double bottom =
                    addText(caption.text().get(), TextFormatManager::instance().helpTitleFmt, units(kPad) * 2,
                            textTop, contentWidth_ - units(kPad) * 4);
                band->setPosition(units(kPad), y);
                band->setSize(contentWidth_ - units(kPad) * 2, bottom - y + units(kGap));
                y = bottom + units(kGap) + units(kPad);
            }
        }
        int entry = 0;
        for (pugi::xml_node item : page.children("section")) {
            if (section == 0) {
                y = addHandEntry(entry++, item, y);
            } else if (section == 1 && item.child("content").child("winner")) {
                // In section 1 an item whose content has a winner element is the worked
                // comparison: its title is set here and addExample() draws the rest.
                y = addText(item.child("title").text().get(), TextFormatManager::instance().helpTitleFmt,
                            units(kPad), y, contentWidth_ - 2 * units(kPad));
                y = addExample(item.child("content"), y + units(kGap));
            } else {
                y = addPlainEntry(item, y);
            }
        }
    }
    // The end of the content closes the last section, so that updateView() can read tops_[i + 1]
    // for it too.
    tops_[SECTION_COUNT] = y;
    // The content's extent, kept while the parts outside the view are hidden.
    auto extent = std::make_shared<platform::Quad>(std::max(1.0, contentWidth_), std::max(1.0, y), 0);
    extent->setAlpha(0);
    extent->setTouchable(false);
    scroller_->content().addChildAt(extent, 0);
    updateView();
}

// Returns the y under the header. The localization keys count from 1, so section 0 reads
// SETTING.HELPCONTENTMENU1.
double HelpPage::addHeader(int section, double y) {
    auto header = std::make_shared<TabHeaderRenderer>();
    header->setData(std::any(ViewParts::text("SETTING.HELPCONTENTMENU" + std::to_string(section + 1))));
    header->setWidth(contentWidth_);
    headerLayer_->addChild(header);  // on the stage first, so that it can measure itself
    header->validate();
    header->setPosition(0, y);
    headers_[static_cast<std::size_t>(section)] = header;
    return y + header->height();
}

// Makes a label without word wrap and leaves its position to the caller, which works it out from
// the measured size.
std::shared_ptr<platform::Label> HelpPage::caption(const std::string& text, const TextFormatPtr& format) {
    auto label = ViewParts::label(format);
    label->setText(text);
    textLayer_->addChild(label);  // measured on the stage
    label->validate();
    texts_.push_back(label);
    return label;
}

// Lays a wrapped paragraph and returns the y of its lower edge. The width is set before validate()
// because the line count, and so the height, depends on it; 40 units is the least when a column
// leaves little room.
double HelpPage::addText(const std::string& text, const TextFormatPtr& format, double x, double y,
                         double width) {
    auto label = ViewParts::label(format);
    label->setWordWrap(true);
    label->setWidth(std::max(units(40), width));
    label->setText(text);
    textLayer_->addChild(label);  // measured on the stage
    label->validate();
    label->setPosition(x, y);
    texts_.push_back(label);
    return y + label->height();
}

// Puts the text to the right of the cards and returns the y below the taller of the two, plus
// padding. At scale 1 the text starts at 16 + (4 × 44 + 40) + 16 = 248: four steps and 40 for the
// last card, padded on both sides.
double HelpPage::addHandEntry(int entry, const pugi::xml_node& section, double y) {
    const auto& formats = TextFormatManager::instance();
    double textLeft = units(kPad);
    double pictureBottom = y;
    if (entry < HAND_PICTURES) {
        auto row = cardRow(kHandCards[static_cast<std::size_t>(entry)], kHandStep);
        row->setPosition(units(kPad), y);
        pictures_->addChild(row);
        pictureBottom = y + row->height();
        textLeft = units(kPad) + units(kHandStep * 4 + 40) + units(kPad);
    }
    // Entries past the pictured ten stand as text alone.
    const double width = contentWidth_ - textLeft - units(kPad);
    double bottom = addText(section.child("title").text().get(), formats.helpTitleFmt, textLeft, y, width);
    for (pugi::xml_node content : section.children("content")) {
        bottom = addText(content.text().get(), formats.helpContentFmt, textLeft, bottom, width);
    }
    return std::max(bottom, pictureBottom) + units(kPad);
}

double HelpPage::addPlainEntry(const pugi::xml_node& section, double y) {
    const auto& formats = TextFormatManager::instance();
    const double width = contentWidth_ - 2 * units(kPad);
    y = addText(section.child("title").text().get(), formats.helpTitleFmt, units(kPad), y, width);
    // Each content is one paragraph.
    for (pugi::xml_node content : section.children("content")) {
        y = addText(content.text().get(), formats.helpContentFmt, units(kPad), y, width) + units(kGap) / 2;
    }
    return y + units(kPad);
}

// Lines up half-size cards, a later one lying over the one before where they overlap. The row is
// flattened once its cards are in, and callers move it as a whole.
std::shared_ptr<platform::Sprite> HelpPage::cardRow(const std::vector<int>& codes, double step) {
    auto row = std::make_shared<platform::Sprite>();
    double x = 0;
    for (int code : codes) {
        auto card = std::make_shared<PokerCard>();
        card->setCard(static_cast<std::uint16_t>(code));
        card->setScale(0.5);
        card->setX(x);
        row->addChild(card);
        x += units(step);
    }
    row->setTouchable(false);
    row->flatten();
    return row;
}

// Draws rows (a) to (f) downward, top moving on after each, and returns the y under them. Pictures
// go into example_, captions into textLayer_. example_ stays at the origin, so both share the same
// coordinates and updateView() can compare its children with the scroll position.
double HelpPage::addExample(const pugi::xml_node& content, double y) {
    const auto& formats = TextFormatManager::instance();
    example_ = std::make_shared<platform::Sprite>();
    example_->setTouchable(false);
    pictures_->addChild(example_);
    const double mid = std::floor(contentWidth_ / 2);
    const double gap = units(kGap);
    auto place = [&](const std::shared_ptr<platform::DisplayObject>& object, double x, double top) {
        object->setPosition(std::floor(x), std::floor(top));
        example_->addChild(object);
    };

    // (a) The community cards, centred, with their caption at the left.
    auto community = cardRow(kCommunityCards, kCommunityStep);
    // This edge and communityRight align the rows down to the hole cards. With mid = 400 and cards
    // 232 wide they are 400 - 116 = 284 and 516.
    const double communityLeft = mid - std::floor(community->width() / 2);
    place(community, communityLeft, y);
    auto pub = caption(exampleText(content, "pub-poker"), formats.helpContentFmt);
    // Stops at 0 when the caption is wider than the space left of the cards.
    pub->setPosition(std::max(0.0, communityLeft - gap - pub->width()),
                     y + (community->height() - pub->height()) / 2);
    double top = y + community->height() + gap;
    const double communityRight = communityLeft + community->width();

    // (b) and (d) Arrows down from both ends, each with "plus" beside it on the outer side.
    auto arrows = [&](double at) {
        double arrowHeight = 0;
        for (int side = 0; side < 2; ++side) {
            auto arrow = ViewParts::picture("help_arrow");
            // Each arrow is flush with its end of the community row, in line with the hole cards
            // placed at the same ends.
            const double x = side == 0 ? communityLeft : communityRight - arrow->width();
            place(arrow, x, at);
            auto plus = caption(exampleText(content, "plus"), formats.helpContentFmt);
            plus->setPosition(side == 0 ? x - gap - plus->width() : x + arrow->width() + gap,
                              at + (arrow->height() - plus->height()) / 2);
            arrowHeight = arrow->height();
        }
        return at + arrowHeight + gap;
    };
    top = arrows(top);

    // (c) The hole cards under the ends, the players beside them, their names under the players.
    auto holeA = cardRow(kHoleCardsA, kHoleStep);
    auto holeB = cardRow(kHoleCardsB, kHoleStep);
    place(holeA, communityLeft, top);
    place(holeB, communityRight - holeB->width(), top);
    auto playerA = ViewParts::picture("help_player_a");
    auto playerB = ViewParts::picture("help_player_b");
    auto nameA = caption(exampleText(content, "a-poker"), formats.helpCompareTitleFmt);
    auto nameB = caption(exampleText(content, "b-poker"), formats.helpCompareTitleFmt);
    // A caption wider than its picture moves picture and caption outward, clear of the arrow.
    double ax = communityLeft - gap - playerA->width();
    // With communityLeft 284, gap 12, a picture 60 wide and a name 100 wide, ax is 284 - 12 - 60 -
    // 20 = 192. The centred name then runs from 172 to 272, still a gap away from the cards.
    ax -= std::max(0.0, (nameA->width() - playerA->width()) / 2);
    double bx = communityRight + gap + std::max(0.0, (nameB->width() - playerB->width()) / 2);
    place(playerA, ax, top);
    place(playerB, bx, top);
    nameA->setPosition(ax + (playerA->width() - nameA->width()) / 2, top + playerA->height());
    nameB->setPosition(bx + (playerB->width() - nameB->width()) / 2, top + playerB->height());
    top += std::max(holeA->height(), playerA->height() + nameA->height()) + gap;
    top = arrows(top);

    // (e) The best hands either side of the middle: players beside them, loser and winner further out.
    auto bestA = cardRow(kBestHandA, kBestStep);
    auto bestB = cardRow(kBestHandB, kBestStep);
    auto playerA2 = ViewParts::picture("help_player_a");
    auto playerB2 = ViewParts::picture("help_player_b");
    auto loser = ViewParts::picture("help_loser");
    auto winner = ViewParts::picture("help_winner");
    // The six gaps lie on both sides of the middle, between cards and players, and between players
    // and loser or winner. A's pictures are counted twice to cover B's side.
    const double needed =
        bestA->width() + bestB->width() + 2 * (playerA2->width() + loser->width()) + 6 * gap;
    // On a narrow page the pictures beside the cards shrink so that the row fits.
    const double room = contentWidth_ - bestA->width() - bestB->width() - 6 * gap;
    // With 600 of width, hands of 200, a player of 60, a loser of 50 and gaps of 12, needed is
    // 692, room is 128 and the scale 128 / 220, about 0.58. Below the floor of 0.3 the pictures
    // shrink no further, and the row may exceed the page.
    const double pictureScale =
        needed > contentWidth_ ? std::max(0.3, room / (2 * (playerA2->width() + loser->width()))) : 1.0;
    // Scaled before anything is placed, because the positions below are computed from the
    // pictures' sizes.
    for (const auto& picture : {playerA2, playerB2, loser, winner}) {
        picture->setScale(pictureScale);
    }
    const double leftCards = mid - gap - bestA->width();
    place(bestA, leftCards, top);
    place(bestB, mid + gap, top);
    place(playerA2, leftCards - gap - playerA2->width(), top);
    place(playerB2, mid + gap + bestB->width() + gap, top);
    // Reads the player's x, so the player has to be placed first; half the height difference
    // centres one picture on the other.
    place(loser, playerA2->x() - gap - loser->width(), top + (playerA2->height() - loser->height()) / 2);
    place(winner, playerB2->x() + playerB2->width() + gap, top + (playerB2->height() - winner->height()) / 2);
    auto loserText = caption(exampleText(content, "loser"), formats.helpCompareLabelFmt);
    auto winnerText = caption(exampleText(content, "winner"), formats.helpCompareLabelFmt);
    // The captions keep their size when the pictures shrink, so they can stick out evenly on both
    // sides.
    loserText->setPosition(loser->x() + (loser->width() - loserText->width()) / 2,
                           loser->y() + (loser->height() - loserText->height()) / 2);
    winnerText->setPosition(winner->x() + (winner->width() - winnerText->width()) / 2,
                            winner->y() + (winner->height() - winnerText->height()) / 2);
    top += std::max(bestA->height(), playerA2->height()) + gap;

    // (f) What each best hand is, with the players' captions outside them.
    auto handA = caption(exampleText(content, "poker-1"), formats.helpContentFmt);
    auto handB = caption(exampleText(content, "poker-2"), formats.helpContentFmt);
    handA->setPosition(leftCards + (bestA->width() - handA->width()) / 2, top);
    handB->setPosition(mid + gap + (bestB->width() - handB->width()) / 2, top);
    auto bestNameA = caption(exampleText(content, "a-best-poker"), formats.helpCompareTitleFmt);
    auto bestNameB = caption(exampleText(content, "b-best-poker"), formats.helpCompareTitleFmt);
    bestNameA->setPosition(std::max(0.0, handA->x() - gap - bestNameA->width()), top);
    bestNameB->setPosition(handB->x() + handB->width() + gap, top);
    // Captions can contain line breaks, so the tallest of the four decides where the next part
    // begins.
    top += std::max({handA->height(), handB->height(), bestNameA->height(), bestNameB->height()});
    return top + units(kPad);
}

void HelpPage::draw() {
    Panel::draw();
    if (built_) {
        updateView();
    }
}

// s and b are the view's top and bottom in content coordinates, in which tops_ and the children's
// y are also kept.
void HelpPage::updateView() {
    if (!scroller_) {
        return;
    }
    const double s = scroller_->verticalScrollPosition();
    const double b = s + scroller_->height();
    for (int i = 0; i < SECTION_COUNT; ++i) {
        const auto& header = headers_[static_cast<std::size_t>(i)];
        if (!header) {
            continue;
        }
        const double top = tops_[static_cast<std::size_t>(i)];
        const double next = tops_[static_cast<std::size_t>(i) + 1];
        const bool shown = i == 0 ? s < next : s < next && b > top;
        header->setVisible(shown);
        if (shown) {
            // The header rests at its section's top, follows the view once that has scrolled past,
            // and stops units(HEADER_PUSH) short of the next section, which then pushes it out.
            // With top 500, next 900 and a push of, say, 40, it is at 500 for s = 450, at 600 for
            // s = 600 and at 860 for s = 880.
            header->setY(std::min(std::max(s, top), next - units(HEADER_PUSH)));
        }
    }
    // Only what the view shows is drawn.
    auto cull = [s, b](platform::DisplayObject& object) {
        // Merely touching the edge does not count: in a view from 100 to 500, an object from 80 to
        // 100 is hidden and one from 80 to 101 is shown.
        const double top = object.y();
        const double bottom = top + object.height();
        object.setVisible(bottom > s && top < b);
    };
    for (const auto& child : textLayer_->children()) {
        cull(*child);
    }
    // example_ is left out because it holds several rows; its children are tested one by one
    // below, so that they appear and vanish separately.
    for (const auto& child : pictures_->children()) {
        if (child.get() != example_.get()) {
            cull(*child);
        }
    }
    if (example_) {
        for (const auto& child : example_->children()) {
            cull(*child);
        }
    }
}

}  // namespace game
