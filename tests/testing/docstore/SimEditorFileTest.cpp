// Editor files of the document store: the archive a client would write, listed and read with GNU
// tar, and served by the store's download of a related editor document.

#include "testing/docstore/SimEditorFile.h"

#include "CommandOutput.h"
#include "TestTemporaryHome.h"
#include "testing/docstore/SimDocStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A two-page page document with two text EIs (extra ids 4 and 3); EI 3's node 2 is the edited one.
SimEditorFile EditorFileOfTwoPages()
{
    SimEditorFile file;
    file.editorDocumentId = 700;
    file.lastTextFlowId = 5;
    file.lastId = 40;
    file.relatedDocumentId = 2201;
    file.version = 2;
    // Each inner list is x, y, width, height, page id and EI id; the second page, at x 612, comes
    // back as the PAGE element with id 302 and idei 4.
    file.spreads = {{{0, 0, 612, 792, 301, 3}}, {{612, 0, 612, 792, 302, 4}}};
    SimEditorFile::Ei first;
    first.extraId = 4;
    first.pageId = 302;
    first.textFlowId = 2;
    first.nodes = {{2, "TITLE", "Second title"}};
    SimEditorFile::Ei second;
    second.extraId = 3;
    second.pageId = 301;
    second.lastId = 3;
    second.nodes = {{2, "TITLE", "Old title"}, {3, "BODY", "Body & more"}};
    // EI 4 goes in before EI 3, so the order EI-3, EI-4 expected in the archive has to come from
    // sorting by id, not from the order of insertion.
    file.eis = {first, second};
    return file;
}

class SimEditorFileTest : public ::testing::Test
{
protected:
    void SetUp() override { home_.UseAsHome(); }

    std::string Tar(const std::string& arguments, const fs::path& archive)
    {
        // Standard error is merged in, so a tar warning becomes part of the result and breaks the
        // exact comparison of the listing and the line count.
        return CommandOutput("tar " + arguments + " '" + archive.string() + "' 2>&1");
    }

    TestTemporaryHome home_;
};

TEST_F(SimEditorFileTest, GnuTarListsTheItemDocumentThenLayoutAndContentPerEiInIdOrder)
{
    SimEditorFile file = EditorFileOfTwoPages();
    ASSERT_TRUE(file.SetNodeText(3, 2, "New title"));
    // No EI has a node 9, so the edit must report failure.
    EXPECT_FALSE(file.SetNodeText(3, 9, "none"));
    const fs::path archive = home_.Path() / "e.zele";
    ASSERT_TRUE(file.Write(archive));

    EXPECT_EQ(Tar("-tzf", archive), "document.xml\nLAY-3.xml\nEI-3.xml\nLAY-4.xml\nEI-4.xml\n");
    const std::string verbose = Tar("-tzvf", archive);
    std::size_t lines = 0;
    // Counts newlines, one per archive member: document.xml plus a layout and a content file for
    // each of two EIs gives 1 + 2 * 2 = 5. Stepping at past each hit keeps find from returning the
    // same one again.
    for (std::size_t at = 0; (at = verbose.find('\n', at)) != std::string::npos; ++at)
        ++lines;
    EXPECT_EQ(lines, 5u) << verbose;
    std::size_t regular = 0;
    for (std::size_t at = 0; (at = verbose.find("-rw-r--r--", at)) != std::string::npos; ++at)
        ++regular;
    EXPECT_EQ(regular, 5u) << verbose;

    const std::string document = CommandOutput("tar -xzOf '" + archive.string() + "' document.xml");
    EXPECT_NE(document.find("<ZelEiDoc docid=\"700\" LastTextFlowId=\"5\" lastid=\"40\" auxid=\"0\" firstpageid=\"302\" "
                            "ceid=\"0\" instpupid=\"0\" relateddocid=\"2201\" version=\"2\">"),
              std::string::npos)
        << document;
    // Coordinates are compared as text with six decimals, so 612 has to appear as 612.000000.
    EXPECT_NE(document.find("<PAGE x=\"612.000000\" y=\"0.000000\" width=\"612.000000\" height=\"792.000000\" id=\"302\" "
                            "idei=\"4\"/>"),
              std::string::npos)
        << document;
    // The pattern stops just inside the second EIFILE, which proves that EI 4 directly follows EI
    // 3 without fixing its other attributes.
    EXPECT_NE(document.find("<EIFILES><EIFILE idei=\"3\" CONTENT=\"EI-3.xml\" LAYOUT=\"LAY-3.xml\" pageid=\"301\" "
                            "contentid=\"0\" type=\"2\"/><EIFILE idei=\"4\""),
              std::string::npos)
        << document;

    const std::string content = CommandOutput("tar -xzOf '" + archive.string() + "' EI-3.xml");
    EXPECT_NE(content.find("<CONTENT lastid=\"3\"><TITLE nodeid=\"2\">New title</TITLE>"
                           "<BODY nodeid=\"3\">Body &amp; more</BODY></CONTENT>"),
              std::string::npos)
        << content;
    EXPECT_EQ(content.find("Old title"), std::string::npos);
    const std::string layout = CommandOutput("tar -xzOf '" + archive.string() + "' LAY-3.xml");
    EXPECT_NE(layout.find("<LAYOUT idei=\"3\"><ITEMS><TEXTBOX TextFlowId=\"1\""), std::string::npos) << layout;
    EXPECT_NE(layout.find("<TEXTFLOW id=\"1\"><NODE id=\"2\"/><NODE id=\"3\"/></TEXTFLOW>"), std::string::npos)
        << layout;
}

TEST_F(SimEditorFileTest, AFileThatCannotBeWrittenGivesNoBytes)
{
    // A regular file in the place of a directory makes every path below it impossible to create,
    // even for a user whom file permissions don't stop.
    const fs::path blocker = home_.Path() / "blocker";
    CommandOutput("touch '" + blocker.string() + "'");
    EXPECT_TRUE(EditorFileOfTwoPages().Bytes(blocker / "e.zele").empty());
}

SimRequest EditorDownload(const std::wstring& name, int kind, int editorDocumentId)
{
    SimRequest request;
    request.commandType = 49;
    request.params = SimValue::Array(
        {SimValue::String(name), SimValue::Int(kind), SimValue::Int(editorDocumentId), SimValue::Int(4)});
    return request;
}

TEST_F(SimEditorFileTest, StoreServesTheEditorFileOfARelatedEditorDocumentUnderTheAskedName)
{
    SimDocStore store(home_.Path() / "scratch");
    SimStoredDocument page;
    page.documentId = 2201;
    page.fileName = L"page.indd";
    page.files = {"stand-in"};
    store.AddDocument(page);
    const std::string bytes = EditorFileOfTwoPages().Bytes(home_.Path() / "scratch.zele");
    ASSERT_FALSE(bytes.empty());
    // Document 9999 was not added, so the store must turn the link down; the same bytes are
    // accepted for 2201.
    EXPECT_FALSE(store.SetEditorDocument(9999, 700, bytes));
    ASSERT_TRUE(store.SetEditorDocument(2201, 700, bytes));

    const std::optional<SimAnswer> served = store.Answer(EditorDownload(L"e1.zele", 10, 700));
    ASSERT_TRUE(served && served->data);
    ASSERT_EQ(served->data->size(), 1u);
    const SimValue& file = (*served->data)[0];
    EXPECT_EQ(file.kind, SimValue::Kind::File);
    EXPECT_EQ(file.bytes, bytes);
    EXPECT_EQ(file.text, L"e1.zele");
    // The option joins name and byte count with a colon, so 1000 bytes would give e1.zele:1000.
    EXPECT_EQ(file.option, "e1.zele:" + std::to_string(bytes.size()));
    EXPECT_EQ(store.Document(2201)->editorDocumentId, 700);

    // 2201 is the page document's own id; the lookup goes by editor document id, so this has to
    // end in an error answer.
    const std::optional<SimAnswer> unknown = store.Answer(EditorDownload(L"e1.zele", 10, 2201));
    ASSERT_TRUE(unknown && unknown->error);
    EXPECT_EQ(unknown->error->second, L"Editor document not found");
    // Kind 3 gives no answer at all, which differs from the error answer for an unknown id under
    // kind 10.
    EXPECT_FALSE(store.Answer(EditorDownload(L"e1.zele", 3, 700)).has_value());
}

TEST_F(SimEditorFileTest, OverflowToleranceIsPreferenceElement25)
{
    SimDocStore store(home_.Path() / "scratch");
    SimRequest preferences;
    preferences.commandType = 55;
    EXPECT_FALSE(store.Answer(preferences).has_value());
    store.SetOverflowTolerance(7);
    const std::optional<SimAnswer> answer = store.Answer(preferences);
    // The size test comes before the index: element 25 counts from zero, so at least 26 elements
    // are needed.
    ASSERT_TRUE(answer && answer->data && answer->data->size() > 25);
    EXPECT_EQ((*answer->data)[25].number, 7);
}

}  // namespace
