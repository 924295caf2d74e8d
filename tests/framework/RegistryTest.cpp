#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/FrameworkTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/model/Model.h"
#include "framework/core/module/IModule.h"
#include "framework/core/module/ModuleBase.h"
#include "framework/core/module/ModuleManager.h"
#include "framework/core/service/DefaultCommonNativeService.h"
#include "framework/core/service/ICommonNativeService.h"
#include "framework/core/service/ILoginService.h"
#include "framework/core/service/IPurchaseService.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/util/pool/ObjectPool.h"
#include "framework/util/pool/SimpleFunctionFactory.h"
#include "platform/display/Quad.h"
#include "support/HeadlessApp.h"

using namespace framework;

namespace {

// One list shared by the module classes, which get no test object they could write to. It outlives
// a single test, so it has to be cleared before use.
std::vector<std::string>& order() {
    static std::vector<std::string> o;
    return o;
}

struct FirstModule : ModuleBase, IModule {
    void initialize() override {
        order().push_back("first");
        logger().info("initialized");
    }
    // This and the next two methods pass on what ModuleBase offers to modules, so that a test can
    // call it from outside.
    Value user() const { return userData(); }
    std::shared_ptr<ICommonNativeService> native() const { return nativeService(); }
    void failNetwork() { badNetworkHandler(); }
};
struct SecondModule : ModuleBase, IModule {
    void initialize() override { order().push_back("second"); }
};

TEST(ModuleRegistry, OrderDuplicatesAndLateRegistration) {
    testsupport::FrameworkScope scope;
    order().clear();
    ModuleManager manager;
    manager.addModule<FirstModule>();
    manager.addModule<FirstModule>();
    manager.addModule<SecondModule>();
    EXPECT_EQ(manager.moduleCount(), 2u);
    EXPECT_EQ(scope.log->count("dumplicate module definition"), 1);
    // Adding a module just records it; initialize() of the modules runs when the manager is
    // initialized, in the order in which they were added.
    EXPECT_TRUE(order().empty());
    manager.initialize(InternalTestAccess::key());
    EXPECT_EQ(order(), (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(scope.log->contains("[FirstModule] INFO initialized"));  // the derived class's name
    EXPECT_TRUE(scope.log->contains("initialize module -> "));

    struct LateModule : ModuleBase, IModule {
        void initialize() override { order().push_back("late"); }
    };
    // The manager is already initialized, so this module is initialized during addModule and needs
    // no second start.
    manager.addModule<LateModule>();
    EXPECT_EQ(order().back(), "late");
}

// Answers isSupport with a fixed value and counts the questions. getService makes a new object of
// the same class whatever interface the provider is registered for, so the lookups are judged by
// the number of services found and not by using them.
struct NamedProvider : IServiceProvider {
    explicit NamedProvider(bool supported) : supported(supported) {}
    bool isSupport(const RuntimeInfo&) override {
        ++asked;
        return supported;
    }
    std::shared_ptr<IService> getService() override { return std::make_shared<DefaultCommonNativeService>(); }
    void initializeService(IService&) override {}
    bool supported;
    int asked = 0;
};

struct ServiceFixture : ::testing::Test {
    testsupport::FrameworkScope scope;
    // The body of a destructor runs before the members are destroyed, so the locator is emptied
    // while scope still exists.
    ~ServiceFixture() override { ServiceLocator::reset(InternalTestAccess::key()); }
    void startOn(const char* os) {
        testsupport::HeadlessApp headless;
        platform::DeviceInfo info;
        info.operatingSystem = os;
        // Has to come before RuntimeInfo is initialized, because the system name set here decides
        // what isAndroid() answers later.
        headless.driver.backend().setDeviceInfo(info);
        RuntimeInfo::setFolders(POKER_TEST_ASSETS_DIR, testing::TempDir());
        RuntimeInfo::instance().initialize(headless.app, InternalTestAccess::key());
        ServiceLocator::initialize(headless.app, InternalTestAccess::key());
    }
};

TEST_F(ServiceFixture, ProviderChoiceForAndroidAndDesktop) {
    struct Case {
        const char* os;
        bool androidChosen;
    } cases[] = {{"Linux 6.1.0", true}, {"Windows 10", false}};
    for (const Case& c : cases) {
        // Drops the providers and the list of the previous round; without it the second system
        // would be tested with the first one's lookup result.
        ServiceLocator::reset(InternalTestAccess::key());
        startOn(c.os);
        auto android = std::make_shared<NamedProvider>(RuntimeInfo::instance().isAndroid());
        ServiceLocator::registerServiceProvider<ICommonNativeService>(android);
        const auto* list = ServiceLocator::findService<ICommonNativeService>();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->size(), 1u) << c.os;
        EXPECT_EQ(android->asked, 1);
        EXPECT_EQ(ServiceLocator::findService<ICommonNativeService>(), list);  // fixed at the first lookup
        EXPECT_EQ(android->asked, 1);
        auto late = std::make_shared<NamedProvider>(true);
        ServiceLocator::registerServiceProvider<ICommonNativeService>(late);
        // A provider registered after the first lookup is neither asked nor added, even though it
        // would support the system. Providers therefore have to be registered before their service
        // is first used.
        EXPECT_EQ(ServiceLocator::findService<ICommonNativeService>()->size(), 1u);
        EXPECT_EQ(late->asked, 0);
    }
}

TEST_F(ServiceFixture, LookupWithoutProvidersAndDuplicates) {
    startOn("Windows 10");
    // With no provider the result is null, not an empty list. This answer is not kept: the
    // providers registered afterwards are found by the next lookup.
    EXPECT_EQ(ServiceLocator::findService<ILoginService>(), nullptr);
    auto guest = std::make_shared<NamedProvider>(true);
    ServiceLocator::registerServiceProvider<ILoginService>(guest);
    ServiceLocator::registerServiceProvider<ILoginService>(guest);
    ServiceLocator::registerServiceProvider<ILoginService>(std::make_shared<NamedProvider>(true));
    // Three registrations give two services. The same object counts once, while a second object of
    // the same class counts on its own.
    EXPECT_EQ(ServiceLocator::findService<ILoginService>()->size(), 2u);

    struct Failing : NamedProvider {
        Failing() : NamedProvider(true) {}
        std::shared_ptr<IService> getService() override { throw std::runtime_error("provider"); }
    };
    ServiceLocator::registerServiceProvider<IPurchaseService>(std::make_shared<Failing>());
    // The provider's exception passes through findService to the caller. The second lookup asks
    // the provider again and fails in the same way.
    EXPECT_THROW(ServiceLocator::findService<IPurchaseService>(), std::runtime_error);
    EXPECT_THROW(ServiceLocator::findService<IPurchaseService>(), std::runtime_error);  // nothing kept
}

TEST_F(ServiceFixture, ModuleAccessors) {
    testsupport::HeadlessApp headless;
    FrameworkContext context;
    FirstModule module;
    EXPECT_TRUE(module.user().isNone());
    EXPECT_EQ(module.native(), nullptr);  // no provider registered yet
    Model::instance().setData("USER_DATA", Value::record({{"uid", 7}}), true);
    EXPECT_EQ(module.user()["uid"].asNumber(), 7);
    Value tip;
    // Listens on the context made above, where the module's network failure is expected to show up
    // as a tip that carries a text.
    context.addEventListener("SHOW_TOP_TIP", {this, [&](const BusEvent& e) { tip = e.data; }});
    module.failNetwork();
    EXPECT_TRUE(tip.isText());
}

struct Chip : pool::IRecyclable {
    void recycle() override { ++recycled; }
    int recycled = 0;
};

TEST(ObjectPools, FactoryPoolReuseAndLimits) {
    testsupport::FrameworkScope scope;
    int made = 0;
    pool::ObjectPool<Chip> chips(std::make_unique<pool::SimpleFunctionFactory<Chip>>([&] {
                                     ++made;
                                     return std::make_shared<Chip>();
                                 }),
                                 30);
    EXPECT_EQ(chips.heldCount(), 0u);  // lazy: nothing made at construction
    auto a = chips.retrive();
    auto b = chips.retrive();
    // The pool holds nothing yet, so two requests cost two calls of the factory.
    EXPECT_EQ(made, 2);
    chips.recycle(a);
    chips.recycle(b);
    chips.recycle(b);
    // b was handed back twice. Its own recycle() ran both times, but the pool kept it once and
    // logged the second return; otherwise two later callers could get the same object.
    EXPECT_EQ(b->recycled, 2);
    EXPECT_EQ(scope.log->count("OBJECT HAS ALREADY RECYCLED"), 1);
    // The last object returned is the first given out, so b comes before a. Taking both leaves the
    // pool empty for the next step.
    EXPECT_EQ(chips.retrive(), b);
    EXPECT_EQ(chips.retrive(), a);
    for (int i = 0; i < 5; ++i) {
        chips.recycle(std::make_shared<Chip>());
    }
    // Lowering the limit acts at once on what is held: of the five chips put back, two remain.
    chips.setMaxObjectHolden(2);
    EXPECT_EQ(chips.heldCount(), 2u);
    // Returning null has to pass without an exception or a crash.
    chips.recycle(nullptr);

    pool::ObjectPool<platform::DisplayObject> quads(
        std::make_unique<pool::SimpleFunctionFactory<platform::DisplayObject>>(
            [] { return std::make_shared<platform::Quad>(1, 1); }),
        0, 1);
    auto q = std::make_shared<platform::Quad>(1, 1);
    q->setAlpha(0.2);
    quads.recycle(q);  // a subclass of the pool's class: left untouched
    EXPECT_DOUBLE_EQ(q->alpha(), 0.2);
    EXPECT_EQ(quads.heldCount(), 0u);
}

}  // namespace
