/*
 * Checks the command-line parser: the values it falls back on, those it reads, and the text it
 * leaves when it refuses. Both forms of parse are used. The vector form starts with an option
 * straight away, while the argv form is given the program name first. A refusal has two sides, a
 * false result and a reason in the caller's string.
 */
#include <gtest/gtest.h>

#include "platform/app/LaunchOptions.h"

using platform::LaunchOptions;

TEST(LaunchOptions, ReadsSizeScreenshotAndDelay) {
    std::string error;
    auto defaults = LaunchOptions::parse(std::vector<std::string>{}, error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->width, 1280);
    EXPECT_EQ(defaults->height, 720);
    EXPECT_FALSE(defaults->screenshotPath);
    EXPECT_EQ(defaults->afterMs, 1500);

    const char* argv[] = {"poker_client",     "--size",     "800x600", "--screenshot",
                          "out dir/shot.png", "--after-ms", "0"};
    // The 7 counts the program name as well: one name and three pairs of option and value.
    auto options = LaunchOptions::parse(7, argv, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->width, 800);
    EXPECT_EQ(options->height, 600);
    EXPECT_EQ(options->screenshotPath, "out dir/shot.png");
    // Zero is a legal delay, and since it differs from the default of 1500 it shows that the value
    // was really read.
    EXPECT_EQ(options->afterMs, 0);
}

TEST(LaunchOptions, RefusesBadValuesWithAClearReason) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;  // a part of the error text
    } cases[] = {
        {{"--size"}, "--size needs a value"},
        {{"--size", "800"}, "--size wants"},
        {{"--size", "800x"}, "--size wants"},
        {{"--size", "x600"}, "--size wants"},
        {{"--size", "0x600"}, "--size wants"},
        {{"--size", "-800x600"}, "--size wants"},
        {{"--size", "800x600x2"}, "--size wants"},
        {{"--size", "99999x600"}, "--size wants"},
        {{"--size", "99999999999999999999x1"}, "--size wants"},
        {{"--size", " 800x600"}, "--size wants"},
        {{"--after-ms", "-1"}, "--after-ms wants"},
        {{"--after-ms", "1.5"}, "--after-ms wants"},
        {{"--after-ms", "abc"}, "--after-ms wants"},
        {{"--after-ms", ""}, "--after-ms wants"},
        {{"--screenshot", ""}, "--screenshot needs a file name"},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--fullscreen"}, "unknown option \"--fullscreen\""},
        {{"shot.png"}, "unknown option"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so that a reason left by the case before cannot satisfy
        // the search.
        std::string error;
        EXPECT_FALSE(LaunchOptions::parse(c.args, error)) << c.args[0];
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(LaunchOptions, ReadsConfigStorageAndLogLevel) {
    std::string error;
    auto options =
        LaunchOptions::parse(std::vector<std::string>{"--config", "other.xml", "--storage", "/tmp/s", "--log",
                                                      "error", "--renderer", "software"},
                             error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->configPath, "other.xml");
    EXPECT_EQ(options->storagePath, "/tmp/s");
    EXPECT_EQ(options->logLevel, "error");
    EXPECT_EQ(options->renderer, "software");
    // The string is shared here, but each case names a different option and looks for that name,
    // so an older message does not match.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--log", "loud"}, std::vector<std::string>{"--config", ""},
          std::vector<std::string>{"--storage"}, std::vector<std::string>{"--renderer", "opengl"}}) {
        EXPECT_FALSE(LaunchOptions::parse(bad, error)) << bad.front();
        EXPECT_NE(error.find(bad.front()), std::string::npos) << error;
    }
}
