// The check-in queue through the session workspace: order, empty pops, pausing, and a producer
// thread pushing while the main thread pops.

#include "InDesignModel/Core/ModelWorkspaceTest.h"
#include "InDesignModel/Core/ZelCheckinMessage.h"
#include "InDesignModel/Interfaces/IZelCheckinMessage.h"
#include "session/ZelCheckinMessageData.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

// The queue is a process singleton: each test case runs in its own process.
namespace
{

constexpr int kUntouched = -5;

void Push(int documentId)
{
    ZelCheckinMessageData message;
    message.documentId = documentId;
    ZelCheckinMessage::GetInstance().Push(message);
}

class ZelCheckinMessageTest : public ModelWorkspaceTest<IZelCheckinMessage>
{
protected:
    // Every message PopMessage hands out now, in order.
    std::vector<int> PopAll()
    {
        std::vector<int> ids;
        ZelCheckinMessageData message;
        while (workspaceInterface_->PopMessage(message))
            ids.push_back(message.documentId);
        return ids;
    }

    // Pops once and expects nothing, with the out value left as it was.
    void ExpectNothing(const char* why)
    {
        ZelCheckinMessageData message;
        message.documentId = kUntouched;
        EXPECT_FALSE(workspaceInterface_->PopMessage(message)) << why;
        EXPECT_EQ(message.documentId, kUntouched) << why;
    }
};

TEST_F(ZelCheckinMessageTest, MessagesPopInArrivalOrderAndAnEmptyQueueLeavesTheValue)
{
    ExpectNothing("empty at first");
    Push(31);
    Push(0);
    Push(33);
    EXPECT_EQ(PopAll(), (std::vector<int>{31, 0, 33}));
    ExpectNothing("emptied");

    ZelCheckinMessageData direct;
    direct.documentId = kUntouched;
    EXPECT_FALSE(ZelCheckinMessage::GetInstance().Pop(direct));
    EXPECT_EQ(direct.documentId, kUntouched);
}

TEST_F(ZelCheckinMessageTest, PausedDeliveryKeepsQueueingAndResumesInOrder)
{
    Push(1);
    workspaceInterface_->SetPaused(true);
    ExpectNothing("paused");
    Push(2);
    workspaceInterface_->SetPaused(true);
    Push(3);
    ExpectNothing("still paused");

    workspaceInterface_->SetPaused(false);
    EXPECT_EQ(PopAll(), (std::vector<int>{1, 2, 3})) << "one resume ends two pauses: a flag, not a count";
    ExpectNothing("emptied");
}

TEST_F(ZelCheckinMessageTest, ProducerThreadLosesAndReordersNothing)
{
    constexpr int kMessages = 20000;
    std::thread producer([] {
        for (int id = 1; id <= kMessages; ++id)
            Push(id);
    });

    std::vector<int> received;
    received.reserve(kMessages);
    ZelCheckinMessageData message;
    for (long attempt = 0; static_cast<int>(received.size()) < kMessages; ++attempt) {
        // Pause every 64th attempt on the main thread while the producer goes on.
        workspaceInterface_->SetPaused(attempt % 64 == 0);
        if (workspaceInterface_->PopMessage(message))
            received.push_back(message.documentId);
        else
            std::this_thread::yield();
    }
    producer.join();

    for (int index = 0; index < kMessages; ++index)
        if (received[index] != index + 1) {
            ADD_FAILURE() << "message " << index << " is " << received[index];
            break;
        }
    ExpectNothing("all taken");
}

} // namespace
