/*
 * Shows a task list in an animated popup, with one special task in a fixed row above a scrolling
 * list, and sends reward claims. A list reply does not reach the rows directly: keepList caches it
 * and publishes its text in the Model, and the watcher set in build passes it to onTaskList and
 * showTasks. That lets advanceRequest load the list with no popup involved. An accepted claim ends
 * in a new list request instead of a local change to the row. Request callbacks can outlive the
 * page, so they test a weak copy of alive_ before they touch a member.
 */
#include "game/screens/component/activity/ActivityTaskPopupPage.h"

#include <cmath>

#include "framework/core/DetachOwner.h"
#include "framework/core/model/Model.h"
#include "framework/core/pattern/Singleton.h"
#include "framework/core/service/IHttpService.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/util/JsonValue.h"
#include "framework/util/Layout.h"
#include "framework/util/Logger.h"
#include "game/events/UIEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/common/JuhuaAndHintManager.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "game/util/Utils.h"
#include "game/util/ViewParts.h"
#include "platform/app/Application.h"
#include "platform/display/Event.h"
#include "platform/display/Image.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Layout.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/Scale9Image.h"

namespace game {
namespace {

using framework::layoutScale;

framework::ILogger& logger() {
    static const auto log = framework::Logger::getLogger<ActivityTaskPopupPage>();
    return *log;
}

const framework::Value& listRequest() {
    static const framework::Value params = framework::Value::record({{"mod", "task"}, {"act", "list"}});
    return params;
}

// The last task list a reply brought, as the reply read it: the rows come from it while "TASK_LIST" holds
// that reply's text, so the list is parsed once.
struct ReadList {
    std::string text;
    std::optional<framework::Value> json;
};

// A function-local static, so the cached list belongs to the process and not to one popup; it
// outlives each popup and serves advanceRequest as well.
ReadList& lastRead() {
    static ReadList list;
    return list;
}

void keepList(const framework::HttpReply& reply) {
    if (!reply.text().empty()) {
        // The cache is filled before the text is published, because publishing can run onTaskList,
        // which looks for the parsed form in the cache.
        lastRead() = {reply.text(), reply.json()};
        framework::Model::instance().setData(ModelKeys::TASK_LIST, reply.text());
    }
}

// The rows of a task list text: read by the reply that brought it, else here (when short enough for a
// frame).
std::optional<framework::Value> readList(const std::string& text) {
    // An unchanged text reuses the cached result even if that is empty: a reply that failed to
    // parse is not parsed again.
    if (lastRead().text == text) {
        return lastRead().json;
    }
    // A text too long to parse here yields nothing, which onTaskList treats like a malformed list
    // and keeps its rows.
    if (text.size() > framework::HttpReply::READ_IN_FRAME_BYTES) {
        return std::nullopt;
    }
    return framework::JsonValue::parse(text);
}

std::shared_ptr<platform::Scale9Image> panel(const char* name, double x, double y, double w, double h) {
    const platform::Rectangle grid{layoutScale(16), layoutScale(16), layoutScale(8), layoutScale(8)};
    auto image = std::make_shared<platform::Scale9Image>(MainAtlas::texture(name), grid);
    image->setPosition(x, y);
    image->setWidth(w);
    image->setHeight(h);
    image->setTouchable(false);
    return image;
}

}  // namespace

ActivityTaskPopupPage::ActivityTaskPopupPage() {
    TaskItemRenderer::init(layoutScale(ROW_WIDTH), layoutScale(ROW_HEIGHT));
    // The detail handler is stored for the renderer class and can outlast this page, hence the
    // guard. weak_from_this cannot serve here, since no shared_ptr owns the object while its
    // constructor runs.
    std::weak_ptr<bool> alive = alive_;
    TaskItemRenderer::setDetailHandler([this, alive] {
        if (!alive.expired()) {
            openSignIn();
        }
    });
    setSize(layoutScale(POPUP_WIDTH), layoutScale(POPUP_HEIGHT));
}

ActivityTaskPopupPage::~ActivityTaskPopupPage() {
    TaskItemRenderer::releaseDetailButton();
    framework::detachOwner(this);
}

void ActivityTaskPopupPage::advanceRequest() {
    if (framework::IHttpService* http = framework::ServiceLocator::httpService()) {
        // Only the success handler is passed, so a failure here goes unreported; the list is asked
        // for again when the popup opens.
        http->POST(listRequest(), keepList);
    }
}

// [SECTION] Parts

void ActivityTaskPopupPage::initialize() {
    platform::Control::initialize();
    build();
}

void ActivityTaskPopupPage::build() {
    if (built_) {
        return;
    }
    built_ = true;
    const double width = layoutScale(POPUP_WIDTH);
    const double height = layoutScale(POPUP_HEIGHT);
    const double side = (width - layoutScale(ROW_WIDTH)) / 2;
    const double header = layoutScale(HEADER_HEIGHT);
    const double rowHeight = layoutScale(ROW_HEIGHT);
    // Top to bottom: header band, special row, gap, list. The list takes what is left above a
    // bottom margin equal to the side margin.
    const double listTop = header + rowHeight + layoutScale(LIST_GAP);
    const double listHeight = height - listTop - side;

    background_ = std::make_shared<platform::Sprite>();
    background_->setTouchable(false);
    background_->addChild(panel("common-pop-up-background-back-old", 0, 0, width, height));
    background_->addChild(panel("task-sp-bg", side, header, layoutScale(ROW_WIDTH), rowHeight));
    background_->addChild(
        panel("common-pop-up-warm-background-up", side, listTop, layoutScale(ROW_WIDTH), listHeight));
    addChild(background_);
    background_->flatten();

    title_ = std::make_shared<platform::Label>();
    TextFormatManager::instance().tryUseBitmapFont(*title_, TextFormatManager::instance().titleTextFormat);
    title_->setTouchable(false);
    title_->setText(ViewParts::text("ACTIVITY.ACTIVITY_TASK_TITLE"));
    addChild(title_);

    // One renderer serves the special task for the page's whole life; without such a task
    // showTasks clears it instead of removing it.
    special_ = std::make_shared<TaskItemRenderer>(true);
    special_->setRewardHandler([this](const TaskVOPtr& task) { claimReward(task); });
    special_->setPosition(side, header);
    addChild(special_);

    list_ = std::make_shared<platform::ScrollContainer>();
    list_->setLayout(std::make_shared<platform::VerticalLayout>());
    list_->setVerticalScrollPolicy(platform::ScrollPolicy::On);
    list_->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    list_->setScrollBarDisplayMode(platform::ScrollBarDisplayMode::Fixed);
    list_->setClipContent(true);
    list_->setPosition(side, listTop);
    list_->setSize(layoutScale(ROW_WIDTH), listHeight);
    addChild(list_);

    auto up =
        std::make_shared<platform::Image>(MainAtlas::texture("common-close-btn-up"), "common-close-btn-up");
    auto down = std::make_shared<platform::Image>(MainAtlas::texture("common-close-btn-down"),
                                                  "common-close-btn-down");
    close_ = std::make_shared<DynamicHitAreaButton>(up, down);
    close_->setSize(up->width(), up->height());
    close_->setPosition(width - up->width() / 2, -up->height() / 2);
    close_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { hide(); }, this);
    addChild(close_);

    // Comes last because the watcher fills special_ and list_: if the Model hands over a text it
    // already holds, both must exist.
    framework::Model::instance().watchData(
        ModelKeys::TASK_LIST, framework::IModel::Watcher(this, &ActivityTaskPopupPage::onTaskList));
}

void ActivityTaskPopupPage::draw() {
    if (title_) {
        // Centred in the header band once its text is measured.
        title_->validate();
        title_->setPosition(std::trunc((layoutScale(POPUP_WIDTH) - title_->width()) / 2),
                            std::trunc((layoutScale(HEADER_HEIGHT) - title_->height()) / 2));
    }
    platform::Control::draw();
}

// [SECTION] The list

void ActivityTaskPopupPage::onTaskList(const framework::Value& value) {
    // A text equal to the accepted one changes nothing, so reopening with an unchanged list leaves
    // the rows untouched.
    if (!value.isText() || value.asText().empty() || value.asText() == accepted_) {
        return;
    }
    const auto json = readList(value.asText());
    if (!json || !json->isList()) {
        logger().error("The task list is not an array; the rows stay as they are.");
        return;
    }
    // Recorded only after the check above, so a rejected text never counts as shown.
    accepted_ = value.asText();
    TaskVOPtr special;
    std::vector<TaskVOPtr> others;
    const auto& elements = *json->asList();
    if (elements.size() > MAX_TASKS) {
        logger().error("The task list has ", elements.size(), " tasks; the first ", MAX_TASKS, " are shown.");
    }
    for (std::size_t i = 0; i < elements.size() && i < MAX_TASKS; ++i) {
        TaskVOPtr task = TaskVO::fromValue(elements[i]);
        // The first special task takes the fixed row and a further one joins the ordinary rows:
        // S1, A, S2 gives S1 above and A, S2 in the list. The special task counts towards
        // MAX_TASKS.
        if (task->special && !special) {
            special = std::move(task);
        } else {
            others.push_back(std::move(task));
        }
    }
    showTasks(special, others);
}

void ActivityTaskPopupPage::showTasks(const TaskVOPtr& special, const std::vector<TaskVOPtr>& others) {
    ++builds_;
    if (special) {
        special_->setData(special);
    } else {
        special_->clear();
    }
    // Rows are reused. Going from 5 tasks to 3 drops the last two rows, going back creates two,
    // and every row then gets its new task.
    while (rows_.size() > others.size()) {
        list_->removeContent(rows_.back().get(), false);
        rows_.pop_back();
    }
    while (rows_.size() < others.size()) {
        rows_.push_back(std::make_shared<TaskItemRenderer>());
        rows_.back()->setRewardHandler([this](const TaskVOPtr& task) { claimReward(task); });
        list_->addContent(rows_.back());
    }
    for (std::size_t i = 0; i < others.size(); ++i) {
        rows_[i]->setData(others[i]);
    }
    list_->invalidate();
}

// [SECTION] Showing and hiding

void ActivityTaskPopupPage::placeAt(double scale) {
    setScale(scale);
    if (platform::Application* app = platform::Application::current()) {
        const platform::Stage& stage = app->stage();
        // The offset uses the scaled size: an 800-pixel popup at scale 0.5 on a 960-pixel stage
        // starts at (960 - 400) / 2 = 280.
        setPosition((stage.stageWidth() - layoutScale(POPUP_WIDTH) * scale) / 2,
                    (stage.stageHeight() - layoutScale(POPUP_HEIGHT) * scale) / 2);
    }
}

// Callers remove running tweens first; this only adds one. done runs once the end state is
// reached, or immediately when there is no application to animate in.
void ActivityTaskPopupPage::animateTo(double scale, double alpha, double seconds, const char* transition,
                                      double delay, std::function<void()> done) {
    platform::Application* app = platform::Application::current();
    if (!app) {
        placeAt(scale);
        setAlpha(alpha);
        done();
        return;
    }
    // Drawn as one picture while it moves, kept centred on the stage at every step.
    flatten();
    auto tween = std::make_shared<platform::Tween>(shared_from_this(), seconds, transition);
    tween->animate("scale", scale).animate("alpha", alpha).setDelay(delay);
    std::weak_ptr<bool> alive = alive_;
    tween->setOnUpdate([this, alive] {
        if (!alive.expired()) {
            placeAt(scaleX());
        }
    });
    tween->setOnComplete([this, alive, done = std::move(done)] {
        if (!alive.expired()) {
            // Back to live drawing, so that later changes to the rows can show.
            unflatten();
            done();
        }
    });
    app->juggler().add(tween);
}

void ActivityTaskPopupPage::show() {
    if (platform::Application* app = platform::Application::current()) {
        // Stops a closing in progress; its completion would remove the popup that is being opened.
        app->juggler().removeTweens(this);
    }
    if (!platform::PopUpManager::isPopUp(this)) {
        platform::PopUpManager::addPopUp(shared_from_this(), true, true);
    }
    placeAt(START_SCALE);
    setAlpha(0);
    animateTo(1, 1, GROW_SECONDS, "easeInOut", GROW_DELAY, [this] { placeAt(1); });
    requestList();
}

void ActivityTaskPopupPage::hide() {
    if (!platform::PopUpManager::isPopUp(this)) {
        return;
    }
    if (platform::Application* app = platform::Application::current()) {
        app->juggler().removeTweens(this);
    }
    // The popup stays in the manager until the shrinking ends, so a show in between finds it still
    // there and does not add it twice.
    animateTo(END_SCALE, 0, SHRINK_SECONDS, "easeOut", 0,
              [this] { platform::PopUpManager::removePopUp(this); });
}

// [SECTION] The request of a showing

void ActivityTaskPopupPage::requestList() {
    framework::IHttpService* http = framework::ServiceLocator::httpService();
    // Checked before the spinner starts, since only an answer to the request takes it down.
    if (!http) {
        return;
    }
    JuhuaAndHintManager::showJuhua(this);
    std::weak_ptr<bool> alive = alive_;
    http->POST(
        listRequest(),
        [this, alive](const framework::HttpReply& reply) {
            if (!alive.expired()) {
                onListReply(reply);
            } else {
                // A list that arrives after the page is gone is still kept for the next popup.
                keepList(reply);
            }
        },
        [this, alive](const framework::Value&) {
            if (!alive.expired()) {
                onListFailed();
            }
        },
        [this, alive] {
            if (!alive.expired()) {
                onListFailed();
            }
        });
}

void ActivityTaskPopupPage::onListReply(const framework::HttpReply& reply) {
    JuhuaAndHintManager::clear(this);
    keepList(reply);
}

void ActivityTaskPopupPage::onListFailed() {
    JuhuaAndHintManager::clear(this);
    Utils::badNetworkHandler();
}

// [SECTION] Reward claims

void ActivityTaskPopupPage::claimReward(const TaskVOPtr& task) {
    framework::IHttpService* http = framework::ServiceLocator::httpService();
    // One claim at a time for the whole page: while claiming_ is set, claims from the other rows
    // are dropped, not queued.
    if (!task || claiming_ || !http) {
        return;
    }
    claiming_ = true;
    JuhuaAndHintManager::showJuhua(this);
    std::weak_ptr<bool> alive = alive_;
    const auto answered = [this, alive](const framework::HttpReply* reply) {
        if (!alive.expired()) {
            onClaimAnswer(reply);
        }
    };
    http->POST(
        framework::Value::record({{"mod", "task"}, {"act", "reward"}, {"id", task->id}}),
        [answered](const framework::HttpReply& reply) { answered(&reply); },
        [answered](const framework::Value&) { answered(nullptr); }, [answered] { answered(nullptr); });
}

void ActivityTaskPopupPage::onClaimAnswer(const framework::HttpReply* reply) {
    // Cleared before the answer is judged, so that a failed claim can be tried again.
    claiming_ = false;
    JuhuaAndHintManager::clear(this);
    const std::optional<framework::Value> answer = reply ? reply->json() : std::nullopt;
    if (!answer || !answer->isRecord()) {
        // A null reply means a failure or a time-out; only an answer that came but is not a JSON
        // object is logged.
        if (reply) {
            logger().error("A reward claim's answer is not a JSON object.");
        }
        Utils::badNetworkHandler();
        return;
    }
    const framework::Value& message = (*answer)["msg"];
    // The message is optional; without one the list is still requested again.
    if (message.isText() && !message.asText().empty()) {
        ViewParts::raise(UIEventNames::SHOW_TOP_TIP, message.asText());
    }
    requestList();  // the claimed row turns finished
}

void ActivityTaskPopupPage::openSignIn() {
    hide();
    ViewParts::raise(UIEventNames::SHOW_ACT_DAILY_SIGN_IN);
}

}  // namespace game
