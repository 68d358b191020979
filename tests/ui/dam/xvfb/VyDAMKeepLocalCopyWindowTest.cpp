// Editing an asset the user already holds while its local copy differs from the server's: the
// question in a real window, answered with Return (keep the local copy), and its screenshot.

#include "../DAMActionsTest.h"

#include "TestTemporaryHome.h"
#include "session/ZelClientConfig.h"
#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/ModalResponder.h"
#include "ui/dam/VyDAMBinaryActions.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using KeepLocalCopyWindowTest = dam_actions_test::DAMActionsTest;

TEST_F(KeepLocalCopyWindowTest, TheQuestionKeepsTheLocalCopyOnReturn)
{
    namespace fs = std::filesystem;
    const fs::path program = home_.Path() / "programs" / "editor";
    TestTemporaryHome::WriteFile(program, "#!/bin/sh\nexit 0\n");
    ::chmod(program.c_str(), 0755);
    ZelClientConfig::GetInstance().SetDefaultApp(L"png", program.wstring());
    ServeCheckOut("photo.png", L"photo.png", "SERVER");
    SetHolder(3, dam_actions_test::kUserId);
    const fs::path local = BinariesFolder() / "photo.png";
    TestTemporaryHome::WriteFile(local, "my edits");

    fs::path shot;
    ModalResponder responder({[&shot](juce::Component& box) { shot = SaveComponentSnapshot(box); },
                              ModalResponder::PressKey(juce::KeyPress(juce::KeyPress::returnKey))});
    std::wstring shared;
    EXPECT_TRUE(EditBinary(Binary(3, L"photo.png"), false, false, -1, &shared));
    EXPECT_EQ(responder.StepsDone(), 2);
    EXPECT_EQ(server_call_test::ReadFile(local), "my edits");
    EXPECT_TRUE(fs::is_regular_file(shot)) << shot;
}

} // namespace
