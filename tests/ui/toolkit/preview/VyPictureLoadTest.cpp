// Pictures from outside read and decoded by the picture worker: the picture comes back on the
// message thread (scaled down when asked), a damaged one as a null image with one WARN line, and
// nothing comes back for a handle that went first.

#include "ui/toolkit/preview/VyPictureLoad.h"

#include "TestPictures.h"
#include "TestTemporaryHome.h"
#include "common/VyLogger.h"
#include "testing/ui/UiTestPump.h"

#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Gives each test its own home folder, with the log folder inside it, so that a test reads only
// what was logged there.
class VyPictureLoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home_.UseAsHome();
        VyLogger::GetInstance().SetFolder(home_.Path() / "logs");
        VyLogger::GetInstance().SetName("pictures");
    }

    // The worker is stopped while home_ still exists, since members are destroyed only after
    // TearDown.
    void TearDown() override { VyPictureLoad::StopWorker(); }

    std::wstring Write(const std::string& name, const std::string& bytes)
    {
        TestTemporaryHome::WriteFile(home_.Path() / name, bytes);
        return (home_.Path() / name).wstring();
    }

    // Joins all files of the log folder, so the tests need not know how the logger names them.
    std::string Logs() const
    {
        std::string text;
        for (const auto& file : fs::directory_iterator(home_.Path() / "logs"))
            text += TestTemporaryHome::ReadFile(file.path());
        return text;
    }

    TestTemporaryHome home_;
};

TEST_F(VyPictureLoadTest, APictureComesBackOnTheMessageThreadScaledToFitWhenAsked)
{
    const std::wstring file = Write("wide.png", test_pictures::FlatPng(400, 100, 10, 200, 30));
    struct Result {
        juce::Image picture;
        bool onMessageThread = false;
    };
    std::optional<Result> full;
    std::optional<Result> fitted;
    // The callbacks write to locals by reference, so full and fitted are declared before the
    // handles and outlive them.
    VyPictureLoad whole(file, 0, [&](const juce::Image& picture) {
        full = Result{picture, juce::MessageManager::getInstance()->isThisTheMessageThread()};
    });
    VyPictureLoad scaled(file, 100, [&](const juce::Image& picture) {
        fitted = Result{picture, juce::MessageManager::getInstance()->isThisTheMessageThread()};
    });
    // The callback needs the message thread, which this test occupies until it pumps, so the load
    // is still pending however fast the worker is.
    EXPECT_TRUE(whole.IsPending());
    ASSERT_TRUE(PumpUntil([&] { return full && fitted; }, 10000));
    EXPECT_FALSE(whole.IsPending());
    EXPECT_TRUE(full->onMessageThread);
    EXPECT_EQ(full->picture.getBounds(), juce::Rectangle<int>(0, 0, 400, 100));
    // The colour 10, 200, 30 is 0A, C8, 1E in hex, after an opaque alpha of FF.
    EXPECT_EQ(full->picture.getPixelAt(200, 50).getARGB(), 0xFF0AC81Eu);
    EXPECT_TRUE(fitted->onMessageThread);
    // The longer side is brought to 100, a quarter of 400, and the height follows: 100 / 4 = 25.
    EXPECT_EQ(fitted->picture.getBounds(), juce::Rectangle<int>(0, 0, 100, 25));
}

TEST_F(VyPictureLoadTest, ADamagedPictureComesBackNullWithOneWarningAndAGoneHandleGetsNothing)
{
    const std::wstring damaged = Write("damaged.png", test_pictures::PngWithBadPaletteChecksum());
    // The optional tells "nothing came back yet" from "a null image came back"; an image alone
    // could not.
    std::optional<juce::Image> got;
    VyPictureLoad load(damaged, 0, [&](const juce::Image& picture) { got = picture; });
    bool gone = false;
    {
        // The handle goes at the end of this block, before any message is pumped, so its callback
        // has had no chance to run.
        VyPictureLoad dropped(Write("good.png", test_pictures::FlatPng(4, 4, 1, 2, 3)), 0,
                              [&](const juce::Image&) { gone = true; });
    }
    ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }, 10000));
    EXPECT_FALSE(got->isValid());
    // The dropped one's turn came after the damaged one's; nothing comes of it however long one waits.
    PumpMessages(200);
    EXPECT_FALSE(gone);
    EXPECT_NE(Logs().find("[WARN] picture \"" + (home_.Path() / "damaged.png").string() +
                          "\" not shown: PNG: PLTE: CRC error\n"),
              std::string::npos)
        << Logs();

    const std::wstring missing = (home_.Path() / "missing.png").wstring();
    // Without the reset the wait below would end at once on the result of the damaged picture.
    got.reset();
    VyPictureLoad none(missing, 0, [&](const juce::Image& picture) { got = picture; });
    ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }, 10000));
    EXPECT_FALSE(got->isValid());
}

} // namespace
