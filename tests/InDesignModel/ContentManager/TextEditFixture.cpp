/*
 * Runs text edits against a host whose tag utilities and privileges are replaced by scripted
 * fakes, so that a test can compare edits with the content-node writes they lead to. SetUp swaps
 * the fakes into the model's resources before the plug-ins load, then builds a managed document
 * with one tagged story. The editing helpers go through the command processor, and Wait moves the
 * test clock and lets the update manager flush. The fakes and the fixture share the object that
 * Scripted returns, while the manager, logger and login data are singletons that outlive each
 * test.
 */
#include "TextEditFixture.h"

#include "InDesignModel/ContentManager/ZelEdtStoryObserver.h"
#include "InDesignModel/Core/VyXMLSnapshotInterface.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/runtime/Host.h"

namespace text_edit_test {

HS_REGISTER_IMPLEMENTATION(RecordingTagUtils, kRecordingTagUtilsImpl);
HS_REGISTER_IMPLEMENTATION(AnsweringPrivileges, kAnsweringPrivilegesImpl);

Script& Scripted()
{
    // The host creates the fakes, so a test has no pointer to them; this one static object carries
    // its settings in and the recorded writes out.
    static Script script;
    return script;
}

namespace {

// The model's resources with the tag utilities and privileges of the session replaced.
hs::PlugInResources ResourcesWithFakes()
{
    hs::PlugInResources resources = ZelModelResources();
    for (auto& addIn : resources.addIns) {
        // Both loops bind by reference, since a changed copy would leave the model's own classes
        // in place. The interface ids stay as they are, so callers query as usual and get the
        // fake.
        for (auto& binding : addIn.interfaces) {
            if (binding.iid == IZelTagUtils::kDefaultIID)
                binding.impl = kRecordingTagUtilsImpl;
            if (binding.iid == IZelPrivileges::kDefaultIID)
                binding.impl = kAnsweringPrivilegesImpl;
        }
    }
    return resources;
}

} // namespace

void TextEditFixture::SetUp()
{
    // The script is static, so writes and flags of the preceding test would otherwise still be
    // there.
    Scripted() = Script();
    VyLogger::GetInstance().SetFolder(logs_.Path());
    VyLogger::GetInstance().SetName("textedit");
    modelResources_ = ResourcesWithFakes();
    model_ = std::make_unique<hs::PlugIn>(&modelResources_);
    testResources_.id = hs::PluginID(0x7F104300);
    tests_ = std::make_unique<hs::PlugIn>(&testResources_);
    ASSERT_TRUE(host_.LoadPlugIn(model_.get()));
    ASSERT_TRUE(host_.LoadPlugIn(tests_.get()));
    builder_ = std::make_unique<hs::DocBuilder>();
    text_ = std::make_unique<hs::TextBuilder>(*builder_);

    Manager().Reset();
    // The lambda reads now_ through this fixture, which is why TearDown replaces the clock before
    // the fixture is destroyed.
    Manager().SetClock([this] { return now_; });
    VyXMLSnapshotInterface::SetUpdateSink(&Manager());
    if (const hs::InterfacePtr<IZelLoginData> loginData{host_->GetWorkspaceRef(), IZelLoginData::kDefaultIID})
        loginData->SetContentAutoUpdate(true);
    ZelLoginData::GetInstance().Attach();
    {
        KelDocument document(builder_->GetDocument());
        document.SetDocumentId(7);
        document.SaveDocData();
    }
    story_ = AddStory("Hello world", 9);
    // Indexes 0 to 4 and 6 to 10 get tags and the space at 5 stays untagged, so TagLetters starts
    // out as "HHHHH.wwwww".
    TagRange(story_, 0, 5, L"Hello", 3);
    TagRange(story_, 6, 5, L"world", 4);
}

void TextEditFixture::TearDown()
{
    ZelLoginData::GetInstance().Detach();
    Manager().Reset();
    Manager().SetClock({});
}

hs::UID TextEditFixture::AddStory(const std::string& text, hs::int32 ei)
{
    const hs::UID story = text_->AddStory(text);
    const hs::UID frame = text_->AddTextFrame(builder_->GetSpreads().front(), {10, 10, 200, 200}, story);
    KelPageItem(Ref(frame)).SetEiId(ei);
    if (const hs::InterfacePtr<hs::IObserver> observer{Ref(story), ZelEdtStoryObserver::kObserverIID})
        observer->AutoAttach();
    return story;
}

void TextEditFixture::TagRange(hs::UID story, hs::int32 start, hs::int32 length, const std::wstring& name,
                               hs::int32 node, hs::int32 ei)
{
    // The tag is applied by the text builder, not by ApplyTagAttribute, so throwOnApply has no
    // effect here.
    const hs::InterfacePtr<IVyKelDataTagTextAttr> tag(Utils()->CreateTagAttribute(name, node, 6, ei));
    text_->ApplyAttribute(story, start, length, tag.get());
}

hs::InterfacePtr<hs::ICommandHistory> TextEditFixture::History()
{
    const hs::InterfacePtr<hs::IPMUnknown> processor(hs::GetExecutionContextSession()->QueryCommandProcessor());
    return hs::InterfacePtr<hs::ICommandHistory>(processor.get(), hs::IID_ICOMMANDHISTORY);
}

bool TextEditFixture::Process(hs::ICommand* command)
{
    // A null command yields false without reaching the processor.
    const hs::InterfacePtr<hs::ICommand> owned(command);
    return owned && hs::CmdUtils::ProcessCommand(owned.get()) == hs::kSuccess;
}

bool TextEditFixture::Type(hs::UID story, hs::int32 position, const std::string& text)
{
    const hs::InterfacePtr<hs::ITextModelCmds> commands(Ref(story), hs::IID_ITEXTMODELCMDS);
    return Process(commands->InsertCmd(position, std::make_shared<hs::WideString>(hs::PMString(text))));
}

bool TextEditFixture::Delete(hs::UID story, hs::int32 start, hs::int32 length)
{
    const hs::InterfacePtr<hs::ITextModelCmds> commands(Ref(story), hs::IID_ITEXTMODELCMDS);
    return Process(commands->DeleteCmd(start, length));
}

bool TextEditFixture::Replace(hs::UID story, hs::int32 start, hs::int32 length, const std::string& text)
{
    const hs::InterfacePtr<hs::ITextModelCmds> commands(Ref(story), hs::IID_ITEXTMODELCMDS);
    return Process(commands->ReplaceCmd(start, length, std::make_shared<hs::WideString>(hs::PMString(text))));
}

std::string TextEditFixture::TextOf(hs::UID story)
{
    const hs::InterfacePtr<hs::ITextModel> model = text_->Model(story);
    // The last character is the story's terminator: "Hello world" has a total length of 12, and 11
    // characters are returned.
    return model->GetText(0, model->TotalLength() - 1).GetUTF8String();
}

std::string TextEditFixture::TagLetters(hs::UID story)
{
    const hs::InterfacePtr<hs::ITextModel> model = text_->Model(story);
    const hs::InterfacePtr<hs::IAttributeStrand> strand(static_cast<hs::IAttributeStrand*>(
        model->QueryStrand(hs::kCharAttrStrandBoss, hs::IID_IATTRIBUTESTRAND)));
    std::string letters;
    // Stops before the terminator, so the result lines up index by index with TextOf.
    for (hs::int32 i = 0; i + 1 < model->TotalLength(); ++i) {
        const auto overrides = strand->GetLocalOverrides(i);
        const hs::InterfacePtr<IVyKelDataTagTextAttr> tag(
            overrides ? static_cast<IVyKelDataTagTextAttr*>(overrides->QueryByClassID(
                            hs::ClassID(0xC1A09), IVyKelDataTagTextAttr::kDefaultIID))
                      : nullptr);
        const std::wstring name = tag ? tag->GetName().GetWString() : std::wstring();
        letters.push_back(name.empty() ? '.' : static_cast<char>(name[0]));
    }
    return letters;
}

void TextEditFixture::Wait(std::int64_t milliseconds)
{
    // The clock counts nanoseconds: Wait(500) takes now_ from 1,000,000,000 to 1,500,000,000. It
    // must move before the flush call, which judges idleness by it.
    now_ += milliseconds * 1'000'000;
    Manager().FlushIfIdle();
}

std::size_t TextEditFixture::CountErrorLines()
{
    return CountLogErrorLines(logs_.Path());
}

} // namespace text_edit_test
