#pragma once
// A model document whose stories hold hidden texts made through the create command, with readings
// of their anchors, threads and registration.

#include "TagTextFixture.h"

#include "InDesignModel/ContentManager/HidTxtIDs.h"
#include "InDesignModel/Interfaces/IHidTxtModel.h"
#include "host/base/UIDList.h"
#include "host/commands/data/IUIDData.h"
#include "host/commands/data/IWideStringData.h"
#include "host/database/Dump.h"
#include "host/text/IOwnedItemStrand.h"
#include "host/text/IRangeData.h"
#include "host/text/ITextModelCmds.h"
#include "host/text/ITextStoryThreadDictRegister.h"

#include <memory>
#include <string>

class HidTxtFixture : public TagTextFixture
{
protected:
    /** Runs a fresh command of the class on the item list; answers its item list afterwards. */
    static hs::UIDList Run(hs::ClassID commandClass, const hs::UIDList& items,
                           const std::function<void(hs::ICommand&)>& data = nullptr)
    {
        const hs::InterfacePtr<hs::ICommand> command(hs::CmdUtils::CreateCommand(commandClass));
        if (!command)
            return hs::UIDList();
        command->SetItemList(items);
        if (data)
            data(*command);
        hs::CmdUtils::ProcessCommand(command);
        return command->GetItemList() ? *command->GetItemList() : hs::UIDList();
    }

    /** The create command at the position of the story (of db, default the fixture's). */
    static hs::UIDList CreateIn(const hs::UIDList& items, hs::int32 position)
    {
        return Run(kHidTxtModelCreateCmdBoss, items, [&](hs::ICommand& command) {
            hs::InterfacePtr<hs::IRangeData>(&command, hs::IID_ISOURCERANGEDATA)->Set(position, position);
        });
    }

    /** A hidden text at the position of the story, holding text (nothing more when empty). */
    hs::UID AddHiddenText(hs::UID story, hs::int32 position, const std::string& text = {}, hs::IDataBase* db = nullptr)
    {
        db = db ? db : DataBase();
        const hs::UIDList made = CreateIn(hs::UIDList(hs::UIDRef(db, story)), position);
        if (made.Length() != 1)
            return hs::kInvalidUID;
        if (!text.empty())
            ModifyText(made.GetRef(0), text);
        return made[0];
    }

    static hs::UIDList ModifyText(const hs::UIDRef& object, const std::string& text)
    {
        return Run(kHidTxtModelModifyTextCmdBoss, hs::UIDList(object), [&](hs::ICommand& command) {
            hs::InterfacePtr<hs::IWideStringData>(&command, hs::IID_IWIDESTRINGDATA)
                ->Set(std::make_shared<hs::WideString>(hs::PMString(text).GetWString()));
        });
    }

    static hs::InterfacePtr<IHidTxtModel> ModelOf(const hs::UIDRef& object)
    {
        return hs::InterfacePtr<IHidTxtModel>(object, IHidTxtModel::kDefaultIID);
    }

    static hs::InterfacePtr<hs::ITextModel> StoryModel(hs::IDataBase* db, hs::UID story)
    {
        return hs::InterfacePtr<hs::ITextModel>(hs::UIDRef(db, story), hs::IID_ITEXTMODEL);
    }

    static std::string AllText(const hs::InterfacePtr<hs::ITextModel>& model)
    {
        return model->GetText(0, model->TotalLength()).GetUTF8String();
    }

    /** The text of the object's thread; "-" when the story has none. */
    static std::string ThreadText(const hs::InterfacePtr<hs::ITextModel>& model, hs::UID object)
    {
        hs::int32 start = -1;
        hs::int32 length = 0;
        if (!model->GetStoryThreadSpan(object, 0, &start, &length))
            return "-";
        return model->GetText(start, length).GetUTF8String();
    }

    static bool Registered(const hs::InterfacePtr<hs::ITextModel>& model, hs::UID object)
    {
        return hs::InterfacePtr<hs::ITextStoryThreadDictRegister>(model, hs::IID_ITEXTSTORYTHREADDICTREGISTER)
            ->IsRegistered(object);
    }

    /** The hidden text whose anchor the story records at the position; kInvalidUID for none. */
    static hs::UID AnchoredAt(const hs::InterfacePtr<hs::ITextModel>& model, hs::int32 position)
    {
        const hs::InterfacePtr<hs::IOwnedItemStrand> owned(
            static_cast<hs::IOwnedItemStrand*>(model->QueryStrand(hs::kOwnedItemStrandBoss, hs::IID_IOWNEDITEMSTRAND)));
        return owned->GetOwnedUID(position, kHidTxtBoss);
    }

    /** The database's objects (hs::Dump without its first line, whose modified mark undo sets). */
    static std::string Objects(hs::IDataBase* db)
    {
        const std::string dump = hs::Dump(*db);
        return dump.substr(dump.find('\n') + 1);
    }

    bool Undo(hs::IDataBase* db) { return History()->Undo(db); }
    bool Redo(hs::IDataBase* db) { return History()->Redo(db); }
};
