// The kill-user holder through the session workspace: the newest message wins, a take clears it,
// and a kill request is answered by whether it names the signed-in user.

#include "InDesignModel/Core/ModelWorkspaceTest.h"
#include "TestTemporaryHome.h"
#include "InDesignModel/Core/ZelKillUserMessage.h"
#include "InDesignModel/Interfaces/IZelKillUserMessage.h"
#include "InDesignModel/Interfaces/IZelLoginData.h"
#include "session/ZelKillUserMessageData.h"
#include "session/ZelLoginData.h"

#include <gtest/gtest.h>

#include <thread>

// The holder and the login data facade are process singletons: each test case runs in its own
// process.
namespace
{

constexpr int kKillUntouched = -5;

ZelKillUserMessageData Message(int userId)
{
    ZelKillUserMessageData message;
    message.userId = userId;
    return message;
}

class ZelKillUserMessageTest : public ModelWorkspaceTest<IZelKillUserMessage>
{
protected:
    // Attaching the login data reads the client settings from the user profile.
    void SetUp() override
    {
        home_.UseAsHome();
        ModelWorkspaceTest<IZelKillUserMessage>::SetUp();
    }

    void TearDown() override { ZelLoginData::GetInstance().Detach(); }

    void ExpectNothingPending(const char* why)
    {
        ZelKillUserMessageData message = Message(kKillUntouched);
        EXPECT_FALSE(workspaceInterface_->PopMessage(message)) << why;
        EXPECT_EQ(message.userId, kKillUntouched) << why;
    }

    TestTemporaryHome home_;
};

TEST_F(ZelKillUserMessageTest, NewerPostReplacesTheOlderAndATakeClearsIt)
{
    ExpectNothingPending("nothing posted");
    std::thread channel([] {
        ZelKillUserMessage::GetInstance().Post(Message(21));
        ZelKillUserMessage::GetInstance().Post(Message(22));
    });
    channel.join();

    ZelKillUserMessageData message;
    EXPECT_TRUE(workspaceInterface_->PopMessage(message));
    EXPECT_EQ(message.userId, 22);
    ExpectNothingPending("taken");
    EXPECT_FALSE(workspaceInterface_->IsServerClientStopped());
}

TEST_F(ZelKillUserMessageTest, KillRequestAnswersByTheSignedInUser)
{
    const hs::InterfacePtr<IZelLoginData> loginData = host_.Query<IZelLoginData>();
    ASSERT_TRUE(loginData);
    loginData->SetUserId(42);
    ZelLoginData::GetInstance().Attach();

    // The reverse channel asks on its own thread, through the pointer the main thread attached.
    int forAnother = -1;
    int forSignedIn = -1;
    std::thread channel([&] {
        forAnother = ZelKillUserMessage::GetInstance().NotifyKillUser(43);
        forSignedIn = ZelKillUserMessage::GetInstance().NotifyKillUser(42);
    });
    channel.join();

    EXPECT_EQ(forAnother, 12);
    EXPECT_EQ(forSignedIn, 0);
    ExpectNothingPending("a kill request posts nothing itself");
}

} // namespace
