/*
 * Shows ready phrases or the table's chat history under two tabs, with an input row below, and
 * sends lines by dispatching them on the framework bus. The contents are built once, on the first
 * arrival on the stage or the first accessor call that needs them. Each arrival resets the input
 * and, on the history tab, reads the history again from the model, because chat lines that come
 * while the panel is off the stage are not loaded. The input's hint is ordinary text in the field,
 * so focus handling and sending both compare against it.
 */
#include "game/screens/component/room/ChatPanel.h"

#include "framework/core/DetachOwner.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/util/Layout.h"
#include "game/events/CommandEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/module/room/ChatHistory.h"
#include "game/screens/component/common/DefaultPopUp.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/room/ChatTextItemRenderer.h"
#include "game/screens/component/room/QuickChatTextItemRenderer.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "game/util/TextFormatManager.h"
#include "platform/display/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/List.h"
#include "platform/ui/ListCollection.h"
#include "platform/ui/Scale9Image.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/ToggleButton.h"
#include "platform/ui/ToggleGroup.h"

namespace game {
namespace {

using framework::layoutScale;

// Design units of the panel's layout.
constexpr double kEdge = 12;
constexpr double kTabHeight = 56;
// 12 + 56 + 12 = 80: the edge, the tabs and the space below them.
constexpr double kListTop = kEdge + kTabHeight + 12;
constexpr double kRowHeight = 56;
constexpr double kSendWidth = 130;
constexpr double kGap = 8;
constexpr double kPhraseGap = 20;
constexpr double kInputPadding = 14;  // clear of the field's rounded ends
constexpr double kInputTextSize = 24;
constexpr std::uint32_t kPlaceholderColor = 0x9E9E9E;
constexpr std::uint32_t kTypedColor = 0x000000;
// The stretchable middles of the pane and the input pictures, in their own pixels.
const platform::Rectangle kPaneGrid{16, 16, 8, 16};
const platform::Rectangle kInputGrid{20, 12, 20, 16};

// A missing translation gives an empty string, so labels stay blank and building goes on.
std::string text(const char* key) {
    return framework::Localization::getText(key).value_or("");
}

// Strips blanks at both ends: in "  hi " the first kept index is 2 and the last 3, so substr(2, 2)
// gives "hi". Text made only of blanks returns early, which also guarantees that the second search
// finds something.
std::string trimmed(const std::string& s) {
    const char* blanks = " \t\r\n\f\v";
    const auto first = s.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// The lists and the input row are both placed from this height, so they stay in step with the
// background.
double panelHeight() {
    return framework::RuntimeInfo::currentStageHeight() - layoutScale(ChatPanel::BELOW_STAGE_HEIGHT);
}

platform::TextFormat inputFormat(std::uint32_t color) {
    platform::TextFormat format;
    format.font = TextFormatManager::instance().fontNames;
    format.size = layoutScale(kInputTextSize);
    format.color = color;
    return format;
}

}  // namespace

ChatPanel::ChatPanel() {
    setName("ChatPanel");
    // Fetched once and kept, since telling the hint from typed text depends on comparing with the
    // very string that was put in the field.
    placeholder_ = text("ROOM.CLICK_INPUT_CHAT_MESSAGE");
    addEventListener(
        platform::Event::ADDED_TO_STAGE, [this](platform::Event&) { onAddedToStage(); }, this);
}

ChatPanel::~ChatPanel() {
    // The model's watch and the listeners name this panel as owner; a later chat line would
    // otherwise be delivered to a destroyed object.
    framework::detachOwner(this);
}

void ChatPanel::watchChatData() {
    framework::Model::instance().watchData(ModelKeys::ROOM_CHAT_DATA, {this, &ChatPanel::onChatData}, false);
}

// ---- building -----------------------------------------------------------------------------------------

void ChatPanel::build() {
    if (built_) {
        return;
    }
    // Set before the work starts, so a nested call returns at once and nothing is built twice.
    built_ = true;
    background_ =
        std::make_shared<platform::Scale9Image>(MainAtlas::texture("interactive-pane-background"), kPaneGrid);
    background_->setWidth(layoutScale(PANEL_WIDTH));
    background_->setHeight(panelHeight());
    addChild(background_);
    // Without a phrase array in the localization the quick tab simply shows an empty list.
    phrases_ =
        framework::Localization::getStringArray("ROOM.PHRASE_ARRAY").value_or(std::vector<std::string>{});
    // The lists must exist before the tabs, because buildTabs ends with onTabChange, which uses
    // both lists and the history collection.
    buildLists();
    buildTabs();
    buildInputRow();
}

void ChatPanel::buildTabs() {
    toggleGroup_ = std::make_unique<platform::ToggleGroup>();
    // Half the panel without its edges: a panel 424 units wide gives tabs of (424 - 24) / 2 = 200,
    // placed at 12 and 212.
    const double width = (layoutScale(PANEL_WIDTH) - layoutScale(2 * kEdge)) / 2;
    const TextFormatManager& formats = TextFormatManager::instance();
    // The order must agree with QUICK_TAB and HISTORY_TAB, because a tab's position in this loop
    // becomes its index in the toggle group and in tabs_.
    const char* labels[] = {"ROOM.QUICK_CHAT", "ROOM.CHAT_HISTORY"};
    for (int i = 0; i < 2; ++i) {
        auto tab = std::make_shared<platform::ToggleButton>();
        tab->setName(i == QUICK_TAB ? "quickChatTab" : "chatHistoryTab");
        tab->setDefaultSkin(std::make_shared<platform::Image>(MainAtlas::texture("common-transparent-skin"),
                                                              "common-transparent-skin"));
        tab->setDefaultSelectedSkin(std::make_shared<platform::Image>(
            MainAtlas::texture("chat-tab-btn-selected"), "chat-tab-btn-selected"));
        tab->setLabel(text(labels[i]));
        formats.tryUseTextField(*tab, formats.roomChatTopTabNormalFmt);
        if (auto selected = formats.toTextFormat(formats.roomChatTopTabSelectedFmt)) {
            tab->setLabelFormat(std::nullopt, true, toPlatformFormat(*selected));
        }
        tab->setSize(width, layoutScale(kTabHeight));
        tab->setPosition(layoutScale(kEdge) + i * width, layoutScale(kEdge));
        tab->addEventListener(
            platform::Event::TRIGGERED, [](platform::Event&) { SoundManager::playButtonClickSound(); }, this);
        addChild(tab);
        toggleGroup_->addItem(tab);
        tabs_.push_back(tab);
    }
    // The first tab is selected before the CHANGE listener is added; the direct call to
    // onTabChange below then sets the starting state exactly once.
    toggleGroup_->setSelectedIndex(QUICK_TAB);
    toggleGroup_->addEventListener(
        platform::Event::CHANGE, [this](platform::Event&) { onTabChange(); }, this);
    onTabChange();
}

void ChatPanel::buildLists() {
    // Takes off the 80 above the list, the 56 of the input row and two edges. In a panel 600 units
    // high the list is 440 high and ends at 520, the input row runs from 532 to 588, and 12 remain
    // below.
    const double listHeight = panelHeight() - layoutScale(kListTop + kRowHeight + 2 * kEdge);
    const double phraseWidth = layoutScale(QuickChatTextItemRenderer::ROW_WIDTH);
    const double x = (layoutScale(PANEL_WIDTH) - phraseWidth) / 2;

    auto phraseLayout = std::make_shared<platform::VerticalLayout>();
    phraseLayout->setGap(layoutScale(kPhraseGap));
    phraseList_ = std::make_shared<platform::List>();
    phraseList_->setName("phraseList");
    phraseList_->setLayout(phraseLayout);
    phraseList_->setHasVariableItemDimensions(true);
    // Picking a phrase is reported by the row's own event, not by list selection, so no phrase
    // stays marked after it was sent.
    phraseList_->setSelectable(false);
    phraseList_->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    phraseList_->setItemRendererFactory([] { return std::make_shared<QuickChatTextItemRenderer>(); });
    // Each item holds a std::string, the same type the ITEM_SELECTED listener below asks for; an
    // event with other data is ignored.
    std::vector<std::any> items(phrases_.begin(), phrases_.end());
    phraseList_->setDataProvider(std::make_shared<platform::ListCollection>(std::move(items)));
    phraseList_->setSize(phraseWidth, listHeight);
    phraseList_->setPosition(x, layoutScale(kListTop));
    phraseList_->addEventListener(
        ChatTextRow::ITEM_SELECTED,
        [this](platform::Event& e) {
            if (const auto* phrase = e.dataAs<std::string>()) {
                onPhraseSelected(*phrase);
            }
        },
        this);
    addChild(phraseList_);

    const double historyWidth = layoutScale(PANEL_WIDTH - 2 * kEdge);
    // Shared by this class and the list: reloading changes the contents of this collection and
    // never replaces the collection itself.
    history_ = std::make_shared<platform::ListCollection>();
    historyList_ = std::make_shared<platform::List>();
    historyList_->setName("historyList");
    historyList_->setLayout(std::make_shared<platform::VerticalLayout>());
    historyList_->setHasVariableItemDimensions(true);
    historyList_->setSelectable(false);
    historyList_->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    // The row gets its width in design units, unlike historyWidth, which is already scaled.
    historyList_->setItemRendererFactory(
        [] { return std::make_shared<ChatTextItemRenderer>(PANEL_WIDTH - 2 * kEdge); });
    historyList_->setDataProvider(history_);
    historyList_->setSize(historyWidth, listHeight);
    historyList_->setPosition(layoutScale(kEdge), layoutScale(kListTop));
    addChild(historyList_);
}

void ChatPanel::buildInputRow() {
    const double rowTop = panelHeight() - layoutScale(kEdge + kRowHeight);
    input_ = std::make_shared<platform::TextInput>();
    input_->setName("chatInput");
    input_->setTextRendererFactory(&textFieldTextRenderFactory);  // typed text in the device font
    input_->setBackgroundSkin(std::make_shared<platform::Scale9Image>(
        MainAtlas::texture("chat-input-light-background"), kInputGrid));
    input_->setPadding(layoutScale(kInputPadding));
    input_->setReturnKeyLabel("done");
    // The input takes what the send button, the gap and both edges leave. In a panel 424 units
    // wide that is 262: the field spans 12 to 274, the button 282 to 412, and 12 remain at the
    // right.
    input_->setSize(layoutScale(PANEL_WIDTH - 2 * kEdge - kSendWidth - kGap), layoutScale(kRowHeight));
    input_->setPosition(layoutScale(kEdge), rowTop);
    input_->addEventListener(
        platform::TextInput::FOCUS_IN, [this](platform::Event&) { onFocusIn(); }, this);
    input_->addEventListener(
        platform::TextInput::FOCUS_OUT, [this](platform::Event&) { onFocusOut(); }, this);
    input_->addEventListener(
        platform::TextInput::ENTER,
        [this](platform::Event&) {
            // The click is heard only when there was something to send; an empty field or the hint
            // stays silent.
            if (send()) {
                SoundManager::playButtonClickSound();  // the send button plays its own
            }
        },
        this);
    addChild(input_);

    sendButton_ = std::make_shared<DynamicHitAreaButton>(DefaultPopUp::nineSliceSkin("common-green-btn-up"),
                                                         DefaultPopUp::nineSliceSkin("common-green-btn-down"),
                                                         text("SETTING.SEND"));
    sendButton_->setName("sendButton");
    TextFormatManager::instance().tryUseTextField(*sendButton_,
                                                  TextFormatManager::instance().roomChatSendButtonFmt);
    sendButton_->setSize(layoutScale(kSendWidth), layoutScale(kRowHeight));
    sendButton_->setPosition(input_->x() + input_->width() + layoutScale(kGap), rowTop);
    sendButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { send(); }, this);
    addChild(sendButton_);
    showPlaceholder();
}

// ---- accessors ----------------------------------------------------------------------------------------

platform::ToggleGroup& ChatPanel::toggleGroup() {
    // Building here lets a caller reach the parts before the panel was ever on the stage. The
    // other accessors that return a part do the same.
    build();
    return *toggleGroup_;
}

bool ChatPanel::showsHistory() {
    // Does not build: a panel that was never built has no tab selected, so the answer is false.
    return built_ && toggleGroup_->selectedIndex() == HISTORY_TAB;
}

platform::TextInput& ChatPanel::input() {
    build();
    return *input_;
}

DynamicHitAreaButton& ChatPanel::sendButton() {
    build();
    return *sendButton_;
}

platform::List& ChatPanel::historyList() {
    build();
    return *historyList_;
}

platform::List& ChatPanel::phraseList() {
    build();
    return *phraseList_;
}

platform::ToggleButton& ChatPanel::tabButton(int index) {
    build();
    // The checked access throws for an index without a tab; a negative one turns into a huge value
    // in the cast and throws too.
    return *tabs_.at(static_cast<std::size_t>(index));
}

// ---- behaviour ----------------------------------------------------------------------------------------

void ChatPanel::onAddedToStage() {
    build();
    // An opening starts from a clean input, so text typed earlier but not sent is dropped here, as
    // is the text of a line that was sent.
    input_->clearFocus();
    showPlaceholder();
    // The newest line is at the top, so this brings it into view.
    historyList_->scrollToTop();
    if (showsHistory()) {
        reloadHistory();
    }
}

void ChatPanel::onTabChange() {
    // Empties the history on each change, so the hidden list keeps no rows while the phrases are
    // shown.
    history_->removeAll();
    const bool history = toggleGroup_->selectedIndex() == HISTORY_TAB;
    if (history) {
        reloadHistory();
    }
    historyList_->setVisible(history);
    phraseList_->setVisible(!history);
}

void ChatPanel::reloadHistory() {
    // Counts the full reloads, including those that find no lines.
    ++historyReloads_;
    const auto lines =
        ChatHistory::newestFirst(framework::Model::instance().getData(ModelKeys::ROOM_CHAT_HISTORY));
    // The whole contents are replaced from the model's record; the panel keeps no lines of its own
    // that could drift from it.
    history_->setData(std::vector<std::any>(lines.begin(), lines.end()));
}

void ChatPanel::onChatData(const framework::Value&) {
    // Off the stage or on the phrase tab nothing is loaded; onAddedToStage and onTabChange catch
    // up later.
    if (stage() && showsHistory()) {
        reloadHistory();
    }
}

void ChatPanel::onFocusIn() {
    // Only the hint is cleared. Text the player typed before survives a return to the field.
    if (trimmed(input_->text()) == placeholder_) {
        input_->setText("");
    }
    input_->setTextFormat(inputFormat(kTypedColor));
}

void ChatPanel::onFocusOut() {
    // A field left with nothing but blanks counts as empty and gets the hint back; anything else
    // stays as typed.
    if (trimmed(input_->text()).empty()) {
        showPlaceholder();
    }
}

// Text and colour change together, so the hint is not shown in the colour of typed text. Needs
// input_, and so runs at the very end of buildInputRow.
void ChatPanel::showPlaceholder() {
    input_->setText(placeholder_);
    input_->setTextFormat(inputFormat(kPlaceholderColor));
}

bool ChatPanel::send() {
    build();
    // Losing focus may run onFocusOut, which puts the hint into an empty field. The text is
    // therefore read afterwards and checked both for being empty and for being the hint.
    input_->clearFocus();
    const std::string line = trimmed(input_->text());
    if (line.empty() || line == placeholder_) {
        return false;
    }
    if (auto* bus = framework::FrameworkGlobal::context()) {
        // ChatButtonGroup listens for this same event and slides the panel out, which is why
        // nothing is closed here.
        bus->dispatchEventWith(CommandEventNames::ROOM_CHAT_SEND_MESSAGE, false, line);
    }
    // True means the line had content, whether or not a bus was there to carry it.
    return true;
}

void ChatPanel::onPhraseSelected(const std::string& phrase) {
    // A choice that arrives while the history tab is selected is dropped without sound or message.
    if (toggleGroup_->selectedIndex() != QUICK_TAB) {
        return;
    }
    SoundManager::playButtonClickSound();
    if (auto* bus = framework::FrameworkGlobal::context()) {
        // A phrase goes out under the same event as typed text but is not trimmed, and whatever
        // stands in the input is left alone.
        bus->dispatchEventWith(CommandEventNames::ROOM_CHAT_SEND_MESSAGE, false, phrase);
    }
}

}  // namespace game
