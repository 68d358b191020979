// The tool-information palette and its view on a stand-in document: the tag, frame and page dumps
// byte for byte, which of them a selection shows, enabling, size and layout.

#include "ui/panels/ZelToolInfoPalette.h"

#include "FakeLoginData.h"
#include "SelectionPaletteItemSuite.h"
#include "SelectionPaletteTextSuite.h"
#include "WorkspaceFake.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/KelTestBlobs.h"
#include "host/selection/ActiveSelections.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "session/ZelLoginData.h"
#include "testing/ui/UiTestPump.h"
#include "ui/panels/ZelToolInfoView.h"
#include "ui/toolkit/VyPostInitManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

// The fixture frame's record, as the palette shows it.
const std::wstring kFrameDump = L"PageItem\nTipo: 3\nID: 41\nID de caja: 7\nID de documento: 900\nID EI: 0\n"
                                L"EI Automatica : 0\nTipo EI: 12\nTag Tipo Objeto: 6\nTag Id objeto: 55\n"
                                L"Nombre del Previo: prev_55.jpg\nTag Index: 4\nTag Nombre: Titular\n"
                                L"ID de binario: 81\nEs plantilla: 1\nID virtual path: 5\n"
                                L"Tag registration: logo.png\nEs Replace tags: 1\nNo fixed image width: 0\n\n";
// The second frame has no record.
const std::wstring kEmptyFrameDump = L"PageItem\nTipo: 0\nID: 0\nID de caja: 0\nID de documento: 0\nID EI: 0\n"
                                     L"EI Automatica : 0\nTipo EI: 0\nTag Tipo Objeto: 0\nTag Id objeto: 0\n"
                                     L"Nombre del Previo: \nTag Index: 0\nTag Nombre: \nID de binario: 0\n"
                                     L"Es plantilla: 0\nID virtual path: 0\nTag registration: \n"
                                     L"Es Replace tags: 0\nNo fixed image width: 0\n\n";
// A dump is a heading, one "label: value" line for each field and a blank line, with flags as 1 or
// 0, so dumps can be joined as they are. The comparison is exact: the spelling of the labels,
// "Multipe" included, is part of the expected text.
const std::wstring kRunDump = L"TagInfo\nName: Entradilla\nHas Tag: 1\nHas Multipe Tag: 1\nIndex: 9\n"
                              L"Object Type: 6\nObject ID: 55\n\n";
// Comes from the suite's box tag, not from the frame's record, although both hold the name Titular
// and index 4.
const std::wstring kBoxTagDump = L"TagInfo\nName: Titular\nHas Tag: 1\nHas Multipe Tag: 0\nIndex: 4\n"
                                 L"Object Type: 6\nObject ID: 55\n\n";
// The tests set the id 3001 and the order 14; the number 2 follows from the page's place in the
// document.
const std::wstring kSecondPageDump = L"Page\nNumber: 2\nID: 3001\nID EI: 0\nID Extra EI: 0\nOrden: 14\n\n";

// Three sources feed the palette: the text suite's tag, the item suite's frames with their box
// tag, and the document's current page. Each test sets them and compares the editor's text with
// the joined dumps.
class ZelToolInfoPaletteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallTestBlobs();
        const hs::UID spread = builder_.GetSpreads().front();
        framed_ = builder_.AddFrame(spread, {10, 10, 60, 60});
        bare_ = builder_.AddFrame(spread, {70, 10, 120, 60});
        // The values go into the document through this temporary handle. Fields not set here, such
        // as "ID EI", show as 0 in the frame's dump.
        KelPageItem frame(Ref(framed_));
        frame.SetType(3);
        frame.SetId(41);
        frame.SetBoxId(7);
        frame.SetDocumentId(900);
        frame.SetEiType(12);
        frame.SetTagObjectType(6);
        frame.SetTagObjectId(55);
        frame.SetPreviewName(L"prev_55.jpg");
        frame.SetTagIndex(4);
        frame.SetTagName(L"Titular");
        frame.SetBinaryId(81);
        frame.SetTemplate(true);
        frame.SetVirtualPathId(5);
        frame.SetTagRegistration(L"logo.png");
        frame.SetReplaceTags(true);
        items_ = SelectionPaletteItemSuite::Install();
        text_ = SelectionPaletteTextSuite::Install();
        ASSERT_TRUE(items_ && text_);
        // The box tag is held by the suite apart from the frame, so it stays the same whichever
        // frames are selected, until a test replaces it.
        items_->box.SetObjectType(6);
        items_->box.SetObjectId(55);
        items_->box.SetTagIndex(4);
        items_->box.SetTagName(L"Titular");
        // Name and index differ from the box tag's (Entradilla and 9 against Titular and 4), so a
        // dump tells which of the two was read.
        text_->tag.SetName(L"Entradilla");
        text_->tag.SetHasTag(true);
        text_->tag.SetHasMultipleTags(true);
        text_->tag.SetIndex(9);
        text_->tag.SetObjectType(6);
        text_->tag.SetObjectId(55);
        VyPostInitManager::GetInstance().RunPostInit();
        palette_ = std::make_unique<ZelToolInfoPalette>();
        palette_->setSize(300, 400);
        // Hooked to this palette's editor alone; a palette that a test makes later does not count
        // its changes.
        palette_->GetEditor().onTextChange = [this] { ++changes_; };
    }

    void TearDown() override
    {
        palette_.reset();
        host_->ShutDown();
    }

    hs::UIDRef Ref(hs::UID uid) const { return hs::UIDRef(builder_.GetDataBase(), uid); }
    void SelectFrames(const std::vector<hs::UID>& uids)
    {
        items_->selected = hs::UIDList(builder_.GetDataBase());
        for (hs::UID uid : uids)
            items_->selected.Append(uid);
    }
    std::wstring Shown(const hs::UIDRef& document)
    {
        palette_->ShowSelection(document, hs::selection::ActiveSelection());
        // The editor posts its change notification as a message, so the message loop has to run
        // before changes_ is compared. Without this the count would lag behind the text.
        PumpMessages(20);
        // The pointer belongs to a temporary string, but the returned wstring copies the
        // characters before that string is destroyed.
        return palette_->GetEditor().getText().toWideCharPointer();
    }

    hs::TestHost host_;
    // The document needs a second page, because the tests take GetPages().at(1).
    hs::DocBuilder builder_{hs::DocumentSetup{612, 792, false, 2}};
    hs::UID framed_ = 0, bare_ = 0;
    SelectionPaletteItemSuite* items_ = nullptr;
    SelectionPaletteTextSuite* text_ = nullptr;
    std::unique_ptr<ZelToolInfoPalette> palette_;
    int changes_ = 0;
};

TEST_F(ZelToolInfoPaletteTest, EachSelectionShowsItsDumpByteForByte)
{
    const hs::UIDRef document = builder_.GetDocument();
    KelPage second(Ref(builder_.GetPages().at(1)));
    second.SetPageId(3001);
    second.SetOrder(14);
    // The second page is made current, so a dump with number 2 proves that the current page is
    // shown and not simply the first.
    host_->GetDocuments().Find(builder_.GetDataBase())->currentPage = builder_.GetPages().at(1);

    struct Case
    {
        const char* what;
        bool text;
        std::vector<hs::UID> frames;
        bool boxTag;
        std::wstring shown;
    };
    // The cases go down the order of precedence: a tagged run hides the selected frames, frames
    // hide the page, and the page shows when neither is there. The box tag is added for a single
    // frame with a tag index other than 0.
    const Case cases[] = {
        {"a tagged run, frames selected too: the run's tag only", true, {framed_}, true, kRunDump},
        {"one tagged frame: its record, then its box tag", false, {framed_}, true, kFrameDump + kBoxTagDump},
        {"two frames: both records in selection order, no box tag", false, {bare_, framed_}, false,
         kEmptyFrameDump + kFrameDump},
        {"a frame whose box has tag index 0: no tag dump", false, {bare_}, false, kEmptyFrameDump},
        {"nothing selected: the current page", false, {}, false, kSecondPageDump},
    };
    for (const Case& c : cases) {
        text_->hasText = c.text;
        SelectFrames(c.frames);
        // Once cleared, the box tag is not set again, so cases that expect it must come before
        // those that do not. The default tag has index 0, which is what suppresses its dump.
        if (!c.boxTag)
            items_->box = KelTagCajaInfo();
        // One change for each selection, even where two dumps are shown: the text is put together
        // first and set once.
        const int before = changes_;
        EXPECT_EQ(Shown(document), c.shown) << c.what;
        EXPECT_EQ(changes_, before + 1) << c.what << ": replaced with notification";
    }

    // Without a front document and without a selection there is nothing to show.
    EXPECT_EQ(Shown(hs::UIDRef()), L"");
    // With no selection to ask, the palette falls back to the current page, as it does for an
    // empty selection.
    palette_->ShowSelection(document, nullptr);
    EXPECT_EQ(palette_->GetEditor().getText(), juce::String(kSecondPageDump.c_str()));
    palette_->Clear();
    EXPECT_TRUE(palette_->GetEditor().isEmpty());
    // The empty editor says so rather than being a blank box.
    EXPECT_EQ(palette_->GetEditor().getTextToShowWhenEmpty(), "(nothing selected)");
}

// Opened while something is selected, the palette shows it at once: the selection observer reports
// only the next change.
TEST_F(ZelToolInfoPaletteTest, APaletteOpenedOnASelectionShowsItAtOnce)
{
    host_->GetDocuments().Find(builder_.GetDataBase())->currentPage = builder_.GetPages().at(1);
    KelPage second(Ref(builder_.GetPages().at(1)));
    second.SetPageId(3001);
    second.SetOrder(14);
    struct Case
    {
        const char* what;
        bool text;
        std::vector<hs::UID> frames;
        std::wstring shown;
    };
    const Case cases[] = {
        {"a tagged run", true, {framed_}, kRunDump},
        {"a tagged frame", false, {framed_}, kFrameDump + kBoxTagDump},
        {"nothing selected: the current page", false, {}, kSecondPageDump},
    };
    for (const Case& c : cases) {
        text_->hasText = c.text;
        SelectFrames(c.frames);
        palette_.reset();
        // ShowSelection() is not called and no messages are pumped, so the text must already be in
        // the editor when the constructor returns.
        palette_ = std::make_unique<ZelToolInfoPalette>();
        EXPECT_EQ(std::wstring(palette_->GetEditor().getText().toWideCharPointer()), c.shown) << c.what;
    }
}

TEST_F(ZelToolInfoPaletteTest, OneLivePaletteWithAReadOnlyEditorEnabledAfterPostInitialisation)
{
    EXPECT_EQ(ZelToolInfoPalette::GetInstance(), palette_.get());
    EXPECT_EQ(palette_->getComponentID(), "ToolInfoPalette");
    EXPECT_TRUE(palette_->isOpaque());
    EXPECT_TRUE(palette_->isEnabled());
    juce::TextEditor& editor = palette_->GetEditor();
    EXPECT_EQ(editor.getName(), "Text Info");
    EXPECT_TRUE(editor.isMultiLine());
    EXPECT_TRUE(editor.isReadOnly());
    EXPECT_TRUE(editor.isEnabled());
    // The editor keeps a margin of 5 on each side: 300 - 10 = 290 wide and 400 - 10 = 390 high.
    EXPECT_EQ(editor.getBounds(), juce::Rectangle<int>(5, 5, 290, 390));
    // The least size is 140 x 50, applied to width and height separately.
    EXPECT_EQ(palette_->ConstrainSize(100, 200), juce::Point<int>(140, 200));
    EXPECT_EQ(palette_->ConstrainSize(400, 10), juce::Point<int>(400, 50));

    palette_.reset();
    EXPECT_EQ(ZelToolInfoPalette::GetInstance(), nullptr);

    FakeLoginData* login = InstallWorkspaceFake<FakeLoginData>();
    ASSERT_NE(login, nullptr);
    ZelLoginData::GetInstance().Attach();
    login->standalone = true;
    {
        // The view is made after local mode is set, and its palette comes up disabled. The editor
        // then reports disabled as well, since a component counts as enabled only if its parents
        // are.
        ZelToolInfoView view(nullptr);
        auto* palette = dynamic_cast<ZelToolInfoPalette*>(view.GetComponent());
        ASSERT_NE(palette, nullptr) << "made in local mode too";
        EXPECT_FALSE(palette->isEnabled());
        EXPECT_FALSE(palette->GetEditor().isEnabled());
    }
    ZelLoginData::GetInstance().Detach();
}

} // namespace
