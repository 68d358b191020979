#pragma once
// A host with the model plug-in's classes whose session tag utilities record the content-node
// writes and whose privileges answer as the test says, a managed document with a story of two
// tagged runs in a frame of EI 9, and the text update manager on a clock the test moves.

#include "InDesignModel/ContentManager/VyKelTextUpdateManager.h"
#include "InDesignModel/ContentManager/ZelTagUtils.h"
#include "InDesignModel/Core/ModelDocumentFixture.h"
#include "InDesignModel/Core/ZelModelResources.h"
#include "InDesignModel/Interfaces/IVyKelDataTagTextAttr.h"
#include "InDesignModel/Interfaces/IZelLoginData.h"
#include "InDesignModel/Interfaces/IZelPrivileges.h"
#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "TestTemporaryHome.h"
#include "WorkspaceFake.h"
#include "common/VyLogger.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "host/base/WideString.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/ICommandHistory.h"
#include "host/database/IDataBase.h"
#include "host/framework/PlugIn.h"
#include "host/notify/IObserver.h"
#include "host/objects/InterfacePtr.h"
#include "host/plugins/PlugInResources.h"
#include "host/session/ISession.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/AttributeBossList.h"
#include "host/text/IAttributeStrand.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"
#include "session/ZelLoginData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace text_edit_test {

inline constexpr hs::ImplementationID kRecordingTagUtilsImpl{0x7F104310};
inline constexpr hs::ImplementationID kAnsweringPrivilegesImpl{0x7F104311};

/** What the tests set and read of the workspace fakes; one test at a time. */
struct Script
{
    // "place <type>/<id>/<node> [<start>,<end>) <text>" and "clear <type>/<id>/<node>".
    std::vector<std::string> writes;
    bool privilege = false;
    bool throwOnApply = false;
};

Script& Scripted();

/**
    The model's tag utilities with the content-node writes recorded instead of made; applying a tag
    throws while the script says so.
*/
class RecordingTagUtils final : public hs::CPMUnknown<IZelTagUtils>
{
public:
    explicit RecordingTagUtils(hs::IPMUnknown* boss) : CPMUnknown(boss), inner_(boss) {}

    IVyKelDataTagTextAttr* QueryTagAt(hs::ITextModel* m, hs::int32 i, hs::RangeData& r) override { return inner_.QueryTagAt(m, i, r); }
    IVyKelDataTagTextAttr* CreateTagAttribute(const std::wstring& n, hs::int32 node, hs::int32 t, hs::int32 id) override
    {
        return inner_.CreateTagAttribute(n, node, t, id);
    }
    bool RangeHasTags(hs::ITextModel* m, hs::int32 s, hs::int32 l) override { return inner_.RangeHasTags(m, s, l); }
    hs::ErrorCode ApplyTagAttribute(hs::ITextModel* m, hs::int32& s, hs::int32 l, IVyKelDataTagTextAttr* t) override
    {
        if (Scripted().throwOnApply)
            throw std::runtime_error("tag utilities failed");
        return inner_.ApplyTagAttribute(m, s, l, t);
    }
    hs::ErrorCode GetRangeText(hs::ITextModel* m, hs::int32& s, hs::int32 c, std::wstring& t) override { return inner_.GetRangeText(m, s, c, t); }
    hs::ErrorCode SetHighlightTags(bool v) override { return inner_.SetHighlightTags(v); }
    void PlaceContentNode(hs::int32 type, hs::int32 id, hs::int32 node, const hs::UIDRef& target, const hs::RangeData& range) override
    {
        const hs::InterfacePtr<hs::ITextModel> model(target, hs::IID_ITEXTMODEL);
        const std::string text = model ? model->GetText(range.Start(), range.Length()).GetUTF8String() : std::string();
        Scripted().writes.push_back("place " + Key(type, id, node) + " [" + std::to_string(range.Start()) + "," +
                                    std::to_string(range.End()) + ") " + text);
    }
    void UpdateContentNode(hs::int32 t, hs::int32 id, hs::int32 n) override { inner_.UpdateContentNode(t, id, n); }
    void UpdateContent(hs::int32 type, hs::int32 id, hs::int32 node) override { Scripted().writes.push_back("clear " + Key(type, id, node)); }
    bool IsHighlightTags() override { return inner_.IsHighlightTags(); }
    hs::ErrorCode RemoveTagAttribute(hs::ITextModel* m, hs::int32& s, hs::int32 l) override { return inner_.RemoveTagAttribute(m, s, l); }
    hs::ErrorCode RemoveTagsFromTable(const hs::UIDRef& f) override { return inner_.RemoveTagsFromTable(f); }
    void UpdateStoryContent(const hs::UIDRef& f) override { inner_.UpdateStoryContent(f); }
    bool IsManagedDocument(hs::IPMUnknown* o) override { return inner_.IsManagedDocument(o); }
    hs::ErrorCode SetContinueTag(bool v) override { return inner_.SetContinueTag(v); }
    bool IsContinueTag() override { return inner_.IsContinueTag(); }
    hs::ErrorCode SetShowUntaggedText(bool v) override { return inner_.SetShowUntaggedText(v); }
    bool IsShowUntaggedText() override { return inner_.IsShowUntaggedText(); }
    void AddListener(Listener* l) override { inner_.AddListener(l); }
    void RemoveListener(Listener* l) override { inner_.RemoveListener(l); }
    void SetNotifySuspended(bool v) override { inner_.SetNotifySuspended(v); }
    bool GetNotifySuspended() override { return inner_.GetNotifySuspended(); }
    void NotifyDocumentChanged() override { inner_.NotifyDocumentChanged(); }
    void NotifyItemsChanged() override { inner_.NotifyItemsChanged(); }
    void ApplyTagChanges(const hs::UIDRef& d) override { inner_.ApplyTagChanges(d); }
    void NotifyItemChanged(const hs::UIDRef& i) override { inner_.NotifyItemChanged(i); }
    void NotifyTaggedTextEdited(const hs::UIDRef& i) override { inner_.NotifyTaggedTextEdited(i); }
    IZelInsPointDataAttr* CreateInsPointAttribute(hs::int32 id) override { return inner_.CreateInsPointAttribute(id); }
    hs::ErrorCode InsertInsertionPoint(hs::ITextModel* m, hs::int32& p, hs::int32 id) override { return inner_.InsertInsertionPoint(m, p, id); }
    IZelInsPointDataAttr* QueryInsPointAttribute(hs::ITextModel* m, hs::int32 i) override { return inner_.QueryInsPointAttribute(m, i); }
    void RemoveInsertionPoints(hs::ITextModel* m, hs::int32& s, hs::int32 l) override { inner_.RemoveInsertionPoints(m, s, l); }
    void RemoveInsPointsFromTable(const hs::UIDRef& f) override { inner_.RemoveInsPointsFromTable(f); }
    void NotifyEvent7() override { inner_.NotifyEvent7(); }
    void NotifyNodeSelected(hs::int32 t, hs::int32 id, hs::int32 n) override { inner_.NotifyNodeSelected(t, id, n); }

    static std::string Key(hs::int32 type, hs::int32 id, hs::int32 node)
    {
        return std::to_string(type) + "/" + std::to_string(id) + "/" + std::to_string(node);
    }

private:
    ZelTagUtils inner_;
};

/** Answers every privilege check as the script says. */
class AnsweringPrivileges final : public hs::CPMUnknown<IZelPrivileges>
{
public:
    explicit AnsweringPrivileges(hs::IPMUnknown* boss) : CPMUnknown(boss) {}
    void LoadPrivileges() override {}
    bool HasObjectPrivilege(hs::int32, hs::int32, hs::int32, hs::int32) const override { return Scripted().privilege; }
    bool HasPrivilege(hs::int32, hs::int32, hs::int32) const override { return Scripted().privilege; }
};

/**
    The story "Hello world" holds "Hello" tagged for node 3 and "world" tagged for node 4 of EI 9
    (type 6) in a text frame storing EI 9; the document has document id 7, so the hooks manage it.
    XML update is enabled; the story's edit observer is attached as the host would.
*/
class TextEditFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    hs::DocBuilder& Builder() { return *builder_; }
    hs::TextBuilder& Text() { return *text_; }
    hs::IDataBase* DataBase() { return builder_->GetDataBase(); }
    hs::UIDRef Ref(hs::UID uid) { return hs::UIDRef(DataBase(), uid); }
    hs::TestHost& Host() { return host_; }
    VyKelTextUpdateManager& Manager() { return VyKelTextUpdateManager::GetInstance(); }
    hs::InterfacePtr<IZelTagUtils> Utils()
    {
        return hs::InterfacePtr<IZelTagUtils>(host_->GetWorkspaceRef(), IZelTagUtils::kDefaultIID);
    }
    std::vector<std::string>& Writes() { return Scripted().writes; }

    /** A new story in a text frame whose frame stores the EI; its observer attached. */
    hs::UID AddStory(const std::string& text, hs::int32 ei);
    void TagRange(hs::UID story, hs::int32 start, hs::int32 length, const std::wstring& name, hs::int32 node,
                  hs::int32 ei = 9);

    bool Type(hs::UID story, hs::int32 position, const std::string& text);
    bool Delete(hs::UID story, hs::int32 start, hs::int32 length);
    bool Replace(hs::UID story, hs::int32 start, hs::int32 length, const std::string& text);
    bool Undo() { return History()->Undo(DataBase()); }
    bool Redo() { return History()->Redo(DataBase()); }
    std::string TextOf(hs::UID story);
    /** One character per text index: the first letter of the tag's name there, '.' without. */
    std::string TagLetters(hs::UID story);
    /** Moves the clock on and flushes when the queue has been quiet long enough. */
    void Wait(std::int64_t milliseconds);
    std::size_t CountErrorLines();

    hs::UID story_ = hs::kInvalidUID;
    std::int64_t now_ = 1'000'000'000;

private:
    hs::InterfacePtr<hs::ICommandHistory> History();
    bool Process(hs::ICommand* command);

    TestTemporaryHome logs_;
    hs::PlugInResources modelResources_;
    hs::PlugInResources testResources_;
    std::unique_ptr<hs::PlugIn> model_;
    std::unique_ptr<hs::PlugIn> tests_;
    hs::TestHost host_;
    std::unique_ptr<hs::DocBuilder> builder_;
    std::unique_ptr<hs::TextBuilder> text_;
};

} // namespace text_edit_test
