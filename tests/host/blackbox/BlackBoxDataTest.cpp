// Black-box data: on every UID object, read up to a capacity, replaced, removed, undone with its
// command and copied with its object.

#include "../documents/DocumentTestPlugIn.h"

#include "host/blackbox/IBlackBoxData.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/ICommandHistory.h"
#include "host/database/DataBase.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/framework/PlugIn.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/session/ISession.h"
#include "host/testing/DocBuilder.h"

#include <gtest/gtest.h>

namespace {

using namespace hs;

// Exercises the keyed byte blocks an object carries, reached by querying IBlackBoxData from the
// object. The tests share two keys, the ReadAll helper and one small command class, but no state:
// each brings up its own host before a DocBuilder makes a document in it. Blocks are written
// through the interface, through the builder or inside a command, and the results are compared as
// whole byte vectors.
constexpr BlackBoxKey kKey{0xC1A00};
constexpr BlackBoxKey kOtherKey{0xC1A0A};

// Asks for the length first and sizes the buffer to it, so the capacity passed to Read is exactly
// the block's size. A removed block has length 0 and comes back as an empty vector.
std::vector<uchar> ReadAll(IBlackBoxData& data, BlackBoxKey key) {
  std::vector<uchar> bytes(static_cast<std::size_t>(data.GetDataLength(key)));
  data.Read(key, bytes.data(), static_cast<int32>(bytes.size()));
  return bytes;
}

TEST(BlackBoxData, EveryUIDObjectHasItAndObjectsWithoutUIDDoNot) {
  doctest::DocumentFixture fixture;
  DocBuilder builder;
  for (UID uid : {builder.GetDocument().GetUID(), builder.GetPages()[0], builder.AddFrame(), builder.AddStory()})
    EXPECT_TRUE(InterfacePtr<IBlackBoxData>(UIDRef(builder.GetDataBase(), uid), IID_IBLACKBOXDATA)) << uid;
  EXPECT_TRUE(InterfacePtr<IBlackBoxData>(fixture.Host()->GetWorkspaceRef(), IID_IBLACKBOXDATA));
  // Made directly by class and never put in a database, in contrast to the objects above, which
  // are reached by a UIDRef.
  InterfacePtr<IPMUnknown> command(CreateObject(kNewUIDCmdBoss, IID_IBOSS));
  EXPECT_FALSE(InterfacePtr<IBlackBoxData>(command, IID_IBLACKBOXDATA)) << "a command has no UID";
}

TEST(BlackBoxData, ReadsCopyUpToTheCapacityAndReturnTheCount) {
  doctest::DocumentFixture fixture;
  DocBuilder builder;
  InterfacePtr<IBlackBoxData> data(builder.GetDocument(), IID_IBLACKBOXDATA);
  const std::vector<uchar> record = doctest::Record({1, 2, 3, 4});
  data->Write(kKey, record.data(), static_cast<int32>(record.size()));
  struct Row {
    int32 capacity;
    int32 copied;
  };
  // The record is 12 bytes long: capacity 8 cuts it to 8, capacity 100 still gives 12, and zero or
  // a negative capacity copies nothing.
  for (const Row& row : {Row{8, 8}, Row{100, 12}, Row{12, 12}, Row{0, 0}, Row{-1, 0}}) {
    // Refilled for each row, so the byte just past the count shows an overrun: after a read of 8,
    // buffer[8] must still be 0xEE.
    std::vector<uchar> buffer(100, 0xEE);
    EXPECT_EQ(data->Read(kKey, buffer.data(), row.capacity), row.copied) << row.capacity;
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + row.copied, record.begin()));
    EXPECT_EQ(buffer[static_cast<std::size_t>(row.copied)], 0xEE) << "nothing beyond the count is written";
  }
  std::vector<uchar> buffer(8);
  // An unwritten key and a null buffer both give a count of 0, the latter although kKey holds 12
  // bytes.
  EXPECT_EQ(data->Read(kOtherKey, buffer.data(), 8), 0);
  EXPECT_EQ(data->Read(kKey, nullptr, 8), 0);

  const uchar shorter[] = {9};
  data->Write(kKey, shorter, 1);
  EXPECT_EQ(ReadAll(*data, kKey), std::vector<uchar>{9}) << "a write replaces the block";
  data->Remove(kKey);
  EXPECT_EQ(data->GetDataLength(kKey), 0);
  // The count shows that the block itself is gone, not merely emptied.
  EXPECT_EQ(data->GetBlockCount(), 0);
}

// A command that writes a block on the document of its item list.
constexpr ClassID kWriteBlockCmd{0x7E9201};
constexpr ImplementationID kWriteBlockImpl{0x7E9202};

// Overrides Do alone and keeps no copy of the old bytes, so undo and redo in the test rest on what
// the host records about the write.
class WriteBlockCommand final : public Command {
public:
  explicit WriteBlockCommand(IPMUnknown* boss) : Command(boss) {}
  void Do() override {
    const uchar bytes[] = {7, 7};
    InterfacePtr<IBlackBoxData>(GetTarget(), IID_IBLACKBOXDATA)->Write(kKey, bytes, 2);
  }
};

HS_REGISTER_IMPLEMENTATION(WriteBlockCommand, kWriteBlockImpl);

TEST(BlackBoxData, AWriteInsideACommandIsUndoneWithIt) {
  PlugInResources resources;
  // Resources and plug-in are declared before the host, so they are destroyed after it and outlive
  // its use of them.
  resources.id = PluginID(0x7E9200);
  resources.bosses = {{kWriteBlockCmd, {{IID_ICOMMAND, kWriteBlockImpl}}}};
  PlugIn plugin(&resources);
  TestHost host;
  ASSERT_TRUE(host.LoadPlugIn(&plugin));
  DocBuilder builder;
  InterfacePtr<IBlackBoxData> data(builder.GetDocument(), IID_IBLACKBOXDATA);
  const uchar before[] = {1};
  data->Write(kKey, before, 1);
  // Marks the document saved after the direct write, so the IsModified check below can only be met
  // by the command's write.
  builder.MarkSaved();

  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kWriteBlockCmd));
  command->SetItemList(UIDList(builder.GetDocument()));
  ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
  EXPECT_EQ(ReadAll(*data, kKey), (std::vector<uchar>{7, 7}));
  EXPECT_TRUE(builder.GetDataBase()->IsModified());

  InterfacePtr<IPMUnknown> processor(GetExecutionContextSession()->QueryCommandProcessor());
  InterfacePtr<ICommandHistory> history(processor, IID_ICOMMANDHISTORY);
  ASSERT_TRUE(history->Undo(builder.GetDataBase()));
  // The interface is queried again after undo and redo instead of relying on the pointer taken
  // before them.
  EXPECT_EQ(ReadAll(*InterfacePtr<IBlackBoxData>(builder.GetDocument(), IID_IBLACKBOXDATA), kKey), std::vector<uchar>{1});
  ASSERT_TRUE(history->Redo(builder.GetDataBase()));
  EXPECT_EQ(ReadAll(*InterfacePtr<IBlackBoxData>(builder.GetDocument(), IID_IBLACKBOXDATA), kKey), (std::vector<uchar>{7, 7}));
}

TEST(BlackBoxData, BlocksTravelWithACopyOfTheObject) {
  doctest::DocumentFixture fixture;
  DocBuilder from;
  DocBuilder to;
  const UID frame = from.AddFrame();
  from.SetBlackBox(frame, kKey, doctest::Record({4, 2}));
  const ObjectState state = static_cast<DataBase*>(from.GetDataBase())->CaptureObject(frame);
  // The frame must exist first: RestoreObject puts the captured state, block included, onto this
  // UID in the second document.
  const UID copy = to.AddFrame();
  static_cast<DataBase*>(to.GetDataBase())->RestoreObject(copy, state);
  InterfacePtr<IBlackBoxData> copied(UIDRef(to.GetDataBase(), copy), IID_IBLACKBOXDATA);
  EXPECT_EQ(ReadAll(*copied, kKey), doctest::Record({4, 2}));
}

}  // namespace
