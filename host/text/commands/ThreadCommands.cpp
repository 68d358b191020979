// Threading text frames: the thread command (0x213, and the thread-with-text command the text
// utilities make) over exactly two items (this text container, the other), and the unthread
// command (0x214) over one frame. Also the commands that change nothing: 0x6222 (run nested
// in threading with the resulting story in 0x1004), 0xF03 over a list of frames, and the
// story-wide commands 0xA474 and 0xA415 with their bool data, and the inline set-up 0x2D4 with its
// settings (0x23B) and int data (0x1002), all journaled with their data.

#include "host/commands/data/IBoolData.h"
#include "host/commands/data/IIntData.h"
#include "host/commands/data/IUIDData.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/text/TextIDs.h"
#include "host/text/commands/IInlineSettingsData.h"
#include "host/text/detail/TextFrames.h"

namespace hs {

namespace {

class ThreadCommand final : public Command {
public:
  explicit ThreadCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    const UIDList* items = GetItemList();
    if (!items || items->Length() != 2) {
      layout::Refuse("thread: the item list must hold exactly two frames");
      return;
    }
    text::ThreadFrames(items->GetDataBase(), items->At(0), items->At(1));
  }

  PMString* CreateName() override { return new PMString("Thread Frames"); }
};

class UnthreadCommand final : public Command {
public:
  explicit UnthreadCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    const UIDList* items = GetItemList();
    if (!items || items->Length() != 1) {
      layout::Refuse("unthread: the item list must hold one frame");
      return;
    }
    text::UnthreadFrame(items->GetDataBase(), items->At(0));
  }

  PMString* CreateName() override { return new PMString("Unthread Frame"); }
};

class NothingCommand final : public Command {
public:
  explicit NothingCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    std::string data;
    if (InterfacePtr<IBoolData> flag{this, IID_IBOOLDATA}) data += " bool " + std::to_string(flag->Get());
    if (InterfacePtr<IUIDData> uid{this, IID_IUIDDATA}) data += " uid " + std::to_string(uid->GetUID());
    if (InterfacePtr<IInlineSettingsData> settings{this, IID_IINLINESETTINGSDATA}) {
      data += " settings " + std::to_string(settings->GetFirst()) + " " + std::to_string(settings->GetSecond()) + " \"" +
              settings->GetText().GetUTF8String() + "\"";
    }
    if (InterfacePtr<IIntData> value{this, IID_IBOOLDATA2}) data += " int " + ToHex(static_cast<uint32>(value->Get()));
    Journal::Write("text-command", ToHex(GetClass(this)) + data);
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(ThreadCommand, kThreadCmdImpl);
HS_REGISTER_IMPLEMENTATION(UnthreadCommand, kUnthreadCmdImpl);
HS_REGISTER_IMPLEMENTATION(NothingCommand, kNothingCmdImpl);

}  // namespace hs
