// The import palette without a window, against the simulated content server: the virtual paths of
// the document's CE, the selection's path and registration tag, the records written by the combo and
// the editor, and the import of the tied frames' files.

#include "ui/panels/ZelImportPalette.h"

#include "FakeLoginData.h"
#include "FakeModelUtils.h"
#include "SelectionPaletteTestSupport.h"
#include "InDesignModel/Interfaces/IVyTransDocData.h"
#include "testing/LogFolderLines.h"
#include "WorkspaceFake.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/KelPngAnswer.h"
#include "commonZi/KelTestBlobs.h"
#include "host/base/IDFile.h"
#include "host/layout/IHierarchy.h"
#include "host/objects/InterfacePtr.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/InstallAddIn.h"
#include "host/testing/SelectionHooks.h"
#include "host/testing/TestHost.h"
#include "session/ConfigCacheTestSupport.h"
#include "session/ZelLoginData.h"
#include "testing/model/FakeVyTransDocData.h"
#include "testing/ui/ScriptedModalService.h"
#include "testing/ui/UiTestPump.h"
#include "ui/panels/ZelImportView.h"
#include "ui/toolkit/VyPostInitManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace import_palette_test
{

namespace fs = std::filesystem;
using config_cache_test::I;
using config_cache_test::ListAnswer;
using config_cache_test::S;
using config_cache_test::ValueRow;

// Request codes by which the simulated server picks its answer and the tests count calls in its
// journal.
constexpr int kGetCE = 7;
constexpr int kGetVirtualPaths = 188;
constexpr int kDownloadVirtualPath = 187;
constexpr int kDocumentId = 900;
constexpr int kDiario = 3;
constexpr int kRevista = 5;

// A CE row of 16 values in which only the id and the name matter to these tests. The rest is
// filler.
SimValue ImportCERow(int id, const std::wstring& name)
{
    std::vector<SimValue> items{I(id), S(name), I(102), I(1)};
    // Elements 4 to 15 get 104 to 115, each different, so a value read from the wrong position is
    // easy to recognise.
    for (int element = 4; element <= 15; ++element)
        items.push_back(I(100 + element));
    return ValueRow(std::move(items));
}

// A virtual path row; the combo shows its id and name, for example "71 Fotos". The other four
// values are the same in each row.
SimValue PathRow(int id, const std::wstring& name)
{
    return ValueRow({I(id), S(name), I(0), S(L"/a"), S(L"/b"), I(0)});
}

// Drives the palette through its static functions, SetDocument and SetCeId, and reads the result
// from the component of the instance held here. Selecting frames is not enough on its own: the
// tests call SetDocument afterwards to make the palette read the selection.
class ZelImportPaletteTest : public server_call_test::ServerCallTest
{
protected:
    // The server and its answers come first, then the fakes, then the document with its id, type
    // and CE. The palette is created last, so everything it may ask for is already in place.
    void SetUp() override
    {
        ServerCallTest::SetUp();
        StartServer();
        // Listed with id 5 before id 3 on purpose for the order check: the palette must sort by
        // id, and a list left in server order would fail it.
        server_.SetAnswer(kGetCE, ListAnswer({ImportCERow(kRevista, L"Revista"), ImportCERow(kDiario, L"Diario")}));
        // Answers by the CE id in the first parameter. An unknown CE gets an empty list, not an
        // error.
        server_.SetScript(kGetVirtualPaths, [](const SimRequest& request) {
            const int ce = static_cast<int>(request.params->items.at(0).number);
            if (ce == kDiario)
                return ListAnswer({PathRow(71, L"Fotos"), PathRow(72, L"Logos")});
            if (ce == kRevista)
                return ListAnswer({PathRow(81, L"Portadas")});
            return ListAnswer({});
        });
        login_ = InstallWorkspaceFake<FakeLoginData>();
        ASSERT_NE(login_, nullptr);
        login_->userId = 101;
        InstallWorkspaceFake<FakeModelUtils>();
        InstallTestBlobs();
        // Puts the fake on the document boss before the document is opened. TransientData depends
        // on this being the implementation found there.
        hs::InstallAddIn(hs::kDocBoss, IVyTransDocData::kDefaultIID,
                         [](hs::IPMUnknown* boss) { return new FakeVyTransDocData(boss); });
        ZelLoginData::GetInstance().Attach();

        ASSERT_TRUE(selection_palette_test::OpenSavedDocument(Folder() / "page.hsd", document_));
        document_.SetDocumentId(kDocumentId);
        document_.SetDocType(1);
        // Makes Diario the document's CE, so SetDocument loads paths 71 and 72 unless a test
        // changes the answer.
        TransientData().getCeIdAnswer = kDiario;

        VyPostInitManager::GetInstance().RunPostInit();
        palette_ = std::make_unique<ZelImportPalette>();
        // The bounds checked in the last test follow from this size.
        palette_->setSize(250, 240);
    }

    // Undoes SetUp from the inside out: the palette goes while its document and the login data
    // still exist, then the documents are closed, then the login data is detached and the server
    // fixture ends.
    void TearDown() override
    {
        palette_.reset();
        // Closing goes by the list of open documents and not by document_, which a test may have
        // closed already. The list is complete before the first Close, so the loop doesn't walk a
        // collection that is changing.
        std::vector<ZiDocument> open;
        GetOpenDocuments(open);
        document_ = KelDocument();
        for (ZiDocument& document : open)
            KelDocument(document).Close();
        ZelLoginData::GetInstance().Detach();
        ServerCallTest::TearDown();
    }

    /** The document's transient data: its CE is the answer a test sets. */
    FakeVyTransDocData& TransientData()
    {
        const hs::InterfacePtr<IVyTransDocData> data(document_.GetUIDRef(), IVyTransDocData::kDefaultIID);
        // The cast is unchecked and holds only because SetUp installed the fake under this
        // interface id.
        return *static_cast<FakeVyTransDocData*>(data.get());
    }
    fs::path Folder() const { return home_.Path() / "docs"; }
    ZelImportComponent& Component() { return palette_->GetComponent(); }
    // Path id 0 means that the frame is not tied to a virtual path; the import skips such a frame.
    // All frames share the same rectangle, as position plays no part here.
    KelPageItem NewFrame(int pathId = 0, const std::wstring& registration = {}) const
    {
        hs::DocBuilder builder(document_.GetUIDRef());
        KelPageItem frame(
            hs::UIDRef(builder.GetDataBase(), builder.AddFrame(builder.GetSpreads().front(), {100, 100, 200, 200})));
        frame.SetVirtualPathId(pathId);
        frame.SetTagRegistration(registration);
        return frame;
    }
    // An empty vector gives an empty list and so clears the selection.
    void Select(const std::vector<KelPageItem>& frames) const
    {
        hs::UIDList list(document_.GetUIDRef().GetDataBase());
        for (const KelPageItem& frame : frames)
            list.Append(frame.GetUIDRef().GetUID());
        hs::SetLayoutSelection(list);
    }
    // Joins each item's id and text, so one comparison covers order, ids and names.
    std::vector<std::string> ComboTexts()
    {
        std::vector<std::string> texts;
        for (int i = 0; i < Component().GetPathCombo().getNumItems(); ++i)
            texts.push_back(std::to_string(Component().GetPathCombo().getItemId(i)) + " " +
                            Component().GetPathCombo().getItemText(i).toStdString());
        return texts;
    }
    // One string per box: a leading digit, the title and the text. In the expectations the digit
    // is 1 for the question, 2 for warnings and 3 for the completed import. The list grows over
    // the whole test and is not emptied between presses.
    std::vector<std::string> Boxes() const { return selection_palette_test::ShownBoxes(modal_); }
    static std::size_t ChildCount(const KelPageItem& frame) { return selection_palette_test::PlacedChildCount(frame); }

    hs::TestHost host_;
    FakeLoginData* login_ = nullptr;
    KelDocument document_;
    ScriptedModalService modal_;
    // A pointer, so that TearDown and one of the tests can destroy the palette while the fixture
    // lives on.
    std::unique_ptr<ZelImportPalette> palette_;
};

TEST_F(ZelImportPaletteTest, TheSelectionShowsItsCommonPathAndMultipleTextsAndTheUsersChoicesAreWritten)
{
    KelPageItem first = NewFrame(71, L"uno.png");
    KelPageItem second = NewFrame(71, L"dos.png");
    // Same path, different registrations: the combo can show the common value, while the editor
    // needs its placeholder text.
    Select({first, second});
    ZelImportPalette::SetDocument(document_.GetUIDRef());

    EXPECT_EQ(Component().GetCeId(), kDiario) << "the document's CE";
    EXPECT_EQ(ComboTexts(), (std::vector<std::string>{"71 Fotos", "72 Logos"}));
    EXPECT_TRUE(Component().GetImportButton().isEnabled());
    EXPECT_EQ(Component().GetPathCombo().getSelectedId(), 71);
    EXPECT_EQ(Component().GetRegistrationEditor().getText(), "(multiple values)");
    // JUCE's text editor reports changes through a posted message. Without running the message
    // loop, a placeholder wrongly written into the frames would go unnoticed.
    PumpMessages(50);
    EXPECT_EQ(first.GetTagRegistration(), L"uno.png") << "showing writes nothing";
    EXPECT_EQ(second.GetTagRegistration(), L"dos.png");

    // Every edit of the text goes to every selected frame.
    Component().GetRegistrationEditor().setText("portada.png", true);
    // The change message is posted, so the frames are up to date only after pumping. The combo
    // below notifies synchronously and needs no pump.
    PumpMessages(50);
    EXPECT_EQ(first.GetTagRegistration(), L"portada.png");
    EXPECT_EQ(second.GetTagRegistration(), L"portada.png");

    Component().GetPathCombo().setSelectedId(72, juce::sendNotificationSync);
    EXPECT_EQ(first.GetVirtualPathId(), 72);
    EXPECT_EQ(second.GetVirtualPathId(), 72);

    // Differing paths: nothing selected, shown as "(multiple values)", which then stays.
    first.SetVirtualPathId(71);
    // The path was changed behind the palette's back, so it has to be told to read the selection
    // again.
    ZelImportPalette::SetDocument(document_.GetUIDRef());
    // Id 0 is JUCE's value for a combo with no selected item.
    EXPECT_EQ(Component().GetPathCombo().getSelectedId(), 0);
    EXPECT_EQ(Component().GetPathCombo().getTextWhenNothingSelected(), "(multiple values)");
    EXPECT_EQ(Component().GetRegistrationEditor().getText(), "portada.png");
    // With nothing selected the editor is emptied, but the combo keeps the text it last showed for
    // an empty choice.
    Select({});
    ZelImportPalette::SetDocument(document_.GetUIDRef());
    EXPECT_EQ(Component().GetPathCombo().getSelectedId(), 0);
    EXPECT_TRUE(Component().GetRegistrationEditor().isEmpty());
    EXPECT_EQ(Component().GetPathCombo().getTextWhenNothingSelected(), "(multiple values)");
    PumpMessages(50);
    // The frames keep their differing paths: showing an empty selection must not write 0 into
    // frames that were selected before.
    EXPECT_EQ(first.GetVirtualPathId(), 71);
    EXPECT_EQ(second.GetVirtualPathId(), 72);
}

// Refilling the combo and the editor could look like a user's edit and overwrite the selected
// frames. The paths come from two CEs, so after the change the new list matches the first frame
// only.
TEST_F(ZelImportPaletteTest, AChangeOfCEWithAMixedSelectionWritesNothingIntoTheFrames)
{
    KelPageItem first = NewFrame(81, L"uno.png");
    KelPageItem second = NewFrame(71, L"dos.png");
    Select({first, second});
    ZelImportPalette::SetDocument(document_.GetUIDRef());
    EXPECT_EQ(Component().GetCeId(), kDiario);

    // From Diario to Revista the list shrinks from two paths to the single path 81, which is a
    // real rebuild of the combo.
    TransientData().getCeIdAnswer = kRevista;
    ZelImportPalette::SetDocument(document_.GetUIDRef());
    EXPECT_EQ(ComboTexts(), (std::vector<std::string>{"81 Portadas"}));
    EXPECT_EQ(Component().GetRegistrationEditor().getText(), "(multiple values)");
    // Gives any posted change message time to arrive before the frames are compared.
    PumpMessages(100);
    EXPECT_EQ(first.GetVirtualPathId(), 81);
    EXPECT_EQ(second.GetVirtualPathId(), 71);
    EXPECT_EQ(first.GetTagRegistration(), L"uno.png");
    EXPECT_EQ(second.GetTagRegistration(), L"dos.png");
}

// The button needs a document id other than 0 and, among the types tried, 1 or 3. The id 0 case
// uses type 1, so only the id can be what disables it.
TEST_F(ZelImportPaletteTest, OnlySystemPageDocumentsEnableTheImportButton)
{
    struct Case
    {
        int documentId;
        int docType;
        bool enabled;
    };
    // The order is deliberate: type 2 comes after an enabled case, so the button has to be
    // switched off again and not merely stay off.
    for (const Case& c : {Case{kDocumentId, 9, false}, Case{0, 1, false}, Case{kDocumentId, 3, true},
                          Case{kDocumentId, 2, false}, Case{kDocumentId, 1, true}}) {
        document_.SetDocumentId(c.documentId);
        document_.SetDocType(c.docType);
        ZelImportPalette::SetDocument(document_.GetUIDRef());
        EXPECT_EQ(Component().GetImportButton().isEnabled(), c.enabled) << c.documentId << " type " << c.docType;
        // The component keeps a document exactly when the button is enabled; a rejected one is
        // replaced by null.
        EXPECT_EQ(Component().GetDocument().IsNull(), !c.enabled);
    }
    // Follows an enabled case as well, so a null reference must clear the previous document's
    // state.
    ZelImportPalette::SetDocument(hs::UIDRef());
    EXPECT_FALSE(Component().GetImportButton().isEnabled());
}

TEST_F(ZelImportPaletteTest, CEZeroListsEveryCEsPathsAndTheSameCEIsNotLoadedAgain)
{
    EXPECT_EQ(ZelImportPalette::GetLastCeId(), 0);
    // The last id is already 0 here, yet this first call must still fill the list.
    ZelImportPalette::SetCeId(0);
    EXPECT_EQ(ComboTexts(), (std::vector<std::string>{"71 Fotos", "72 Logos", "81 Portadas"}))
        << "CE by CE in ascending id";
    // One request per CE, two in all. It also shows that creating the palette in SetUp asked for
    // no paths.
    EXPECT_EQ(server_.Journal().CountForCode(kGetVirtualPaths), 2);

    ZelImportPalette::SetCeId(kRevista);
    EXPECT_EQ(ZelImportPalette::GetLastCeId(), kRevista);
    EXPECT_EQ(ComboTexts(), (std::vector<std::string>{"81 Portadas"}));
    // Marker text, set without a change notification. A reload would replace it, so finding it
    // again proves that the second SetCeId did nothing.
    Component().GetRegistrationEditor().setText("kept", false);
    ZelImportPalette::SetCeId(kRevista);
    EXPECT_EQ(Component().GetRegistrationEditor().getText(), "kept") << "the same CE: nothing reloaded";

    // The static functions can be called when no palette exists and must then do nothing. The
    // closing SetDocument has no expectation beyond returning normally.
    palette_.reset();
    ZelImportPalette::SetCeId(kDiario);
    EXPECT_EQ(ZelImportPalette::GetLastCeId(), kRevista) << "without a palette the last id stays";
    ZelImportPalette::SetDocument(document_.GetUIDRef());
}

TEST_F(ZelImportPaletteTest, NothingSelectedAskedAndNoImportsNothingAndYesImportsEveryTiedFrame)
{
    KelPageItem tied = NewFrame(71, L"ad.png");
    // Has a file name but path id 0, so it is the missing path alone that keeps it out of the
    // import.
    KelPageItem untied = NewFrame(0, L"ad.png");
    server_.SetAnswer(kDownloadVirtualPath, kel_png_answer::PngFileAnswer("ad.png"));
    Select({});
    ZelImportPalette::SetDocument(document_.GetUIDRef());

    // Answer 2 is No and 1 is Yes. Answers are queued before the press because the boxes appear
    // while the button is handled.
    modal_.Answer(2);
    ScriptedModalService::PressButton(*palette_, "Import");
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"1|Zel|Do you want to import all virtual path to the active document?"}));
    EXPECT_EQ(server_.Journal().CountForCode(kDownloadVirtualPath), 0);
    EXPECT_EQ(ChildCount(tied), 0u);

    // Two answers are needed: one for the question and one for the completion message. With the
    // refused question that makes three boxes, so index 2 is the last.
    modal_.Answer(1);
    modal_.Answer(1);
    ScriptedModalService::PressButton(*palette_, "Import");
    ASSERT_EQ(Boxes().size(), 3u);
    EXPECT_EQ(Boxes()[2], "3|Zel|Import complete.");
    EXPECT_EQ(server_.Journal().CountForCode(kDownloadVirtualPath), 1) << "the frame without a path is skipped";
    EXPECT_EQ(ChildCount(tied), 1u);
    EXPECT_EQ(ChildCount(untied), 0u);
}

// Three frames with three outcomes: placed, refused by the server, and answered with a file name
// that contains a path. A failure must not stop the frames after it.
TEST_F(ZelImportPaletteTest, FailedFramesAreLoggedAndCountedInTheFinalWarningWhileTheOthersArePlaced)
{
    KelPageItem placed = NewFrame(71, L"a.png");
    KelPageItem refused = NewFrame(71, L"b.png");
    KelPageItem escaping = NewFrame(72, L"c.png");
    // The second parameter is the frame's registration and selects the outcome.
    server_.SetScript(kDownloadVirtualPath, [](const SimRequest& request) {
        const std::wstring name = request.params->items.at(1).text;
        if (name == L"b.png")
            return SimAnswer::Error(12, L"No such file");
        return kel_png_answer::PngFileAnswer(name == L"a.png" ? "a.png" : "../x.png");
    });
    Select({placed, refused, escaping});
    ZelImportPalette::SetDocument(document_.GetUIDRef());

    // One answer is enough: with frames selected there is no question, just the final box.
    modal_.Answer(1);
    ScriptedModalService::PressButton(*palette_, "Import");
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"2|Zel|Import complete.\n2 of 3 files could not be placed."}));
    EXPECT_EQ(ChildCount(placed), 1u);
    EXPECT_EQ(ChildCount(refused), 0u);
    EXPECT_EQ(ChildCount(escaping), 0u);
    // Relative to the document's folder, "../x.png" is this path in the home directory, so the
    // file must not appear here.
    EXPECT_FALSE(fs::exists(home_.Path() / "x.png"));

    const std::vector<SimRequest> downloads = config_cache_test::RequestsFor(server_, kDownloadVirtualPath);
    // All three were requested, so the refusal of the second did not end the loop.
    ASSERT_EQ(downloads.size(), 3u);
    EXPECT_EQ(downloads[2].params->items.at(0).number, 72);
    EXPECT_EQ(downloads[2].params->items.at(1).text, L"c.png");
    // The server call has shown the refusal and the attachment's name.
    ASSERT_EQ(reporter_.Reports().size(), 2u);
    EXPECT_EQ(reporter_.Reports()[0].message, L"No such file");
    EXPECT_NE(reporter_.Reports()[1].faultText.find("not a plain file name"), std::string::npos);

    // Both texts must be on the same log line, which counts one error per failed frame and leaves
    // out other errors logged on the way.
    int errors = 0;
    for (const std::string& line : ReadLogFolderLines(LogFolder()))
        if (line.find("[ERROR]") != std::string::npos && line.find("import of frame") != std::string::npos)
            ++errors;
    EXPECT_EQ(errors, 2);
}

TEST_F(ZelImportPaletteTest, WithoutADocumentOrWithAClosedOneTheImportOnlyWarns)
{
    // One answer for each of the two warnings. The first press happens before any SetDocument
    // call, so the palette has no document.
    modal_.Answer(1);
    modal_.Answer(1);
    ScriptedModalService::PressButton(*palette_, "Import");
    NewFrame(71, L"a.png");
    // With no selection the import would normally ask first. Only the warning is expected, so the
    // document is checked before the question.
    Select({});
    ZelImportPalette::SetDocument(document_.GetUIDRef());
    // The palette still holds its reference to the document that is closed here and has to notice
    // that at the press.
    document_.Close();
    ScriptedModalService::PressButton(*palette_, "Import");
    EXPECT_EQ(Boxes(), (std::vector<std::string>{
                           "2|Zel|You must select a document to import.",
                           "2|Zel|The active document does not belong to the editorial system."}));
    EXPECT_EQ(server_.Journal().CountForCode(kDownloadVirtualPath), 0);
}

TEST_F(ZelImportPaletteTest, ThePaletteIsEnabledOutsideLocalModeAndTheViewMakesNoneInLocalMode)
{
    EXPECT_TRUE(palette_->isEnabled());
    EXPECT_TRUE(palette_->isOpaque());
    EXPECT_EQ(Component().getBounds(), juce::Rectangle<int>(0, 0, 250, 240));
    EXPECT_EQ(Component().GetRegistrationEditor().getName(), "teRegister");
    EXPECT_FALSE(Component().GetRegistrationEditor().isMultiLine());
    // The width is the palette's 250 less 10 on either side. The editor ends at 210, and the
    // button from 215 to 240 reaches the bottom edge.
    EXPECT_EQ(Component().GetPathCombo().getBounds(), juce::Rectangle<int>(10, 40, 230, 25));
    EXPECT_EQ(Component().GetRegistrationEditor().getBounds(), juce::Rectangle<int>(10, 100, 230, 110));
    EXPECT_EQ(Component().GetImportButton().getBounds(), juce::Rectangle<int>(10, 215, 230, 25));
    EXPECT_EQ(Component().GetPathCombo().getTextWhenNoChoicesAvailable(), "(there are no virtual paths available)");
    // No selection has been shown yet, so this is the initial text and not "(multiple values)".
    EXPECT_EQ(Component().GetPathCombo().getTextWhenNothingSelected(), "(there are no virtual paths selected)");

    login_->standalone = true;
    // The same view object is asked twice: it gives null in local mode and a palette once the flag
    // is cleared. The mode is therefore looked up on the request, not fixed at construction.
    ZelImportView view(nullptr);
    EXPECT_EQ(view.GetComponent(), nullptr);
    login_->standalone = false;
    EXPECT_NE(dynamic_cast<ZelImportPalette*>(view.GetComponent()), nullptr);
}

} // namespace import_palette_test
