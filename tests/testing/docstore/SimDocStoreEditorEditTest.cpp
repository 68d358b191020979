// The document store's edit of a stored editor document: one node's text changed as an editor
// user would, the archive written again with its entries in order.

#include "testing/docstore/SimDocStore.h"

#include "CommandOutput.h"
#include "TestTemporaryHome.h"
#include "testing/docstore/SimEditorFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Gives a stored document an editor archive made by SimEditorFile, edits one node through the
// store, and reads the result with the tar program, so the archive is judged by an independent
// reader. SetUp keeps the original archive in bytes_, against which the refused edits are compared
// byte for byte.
class SimDocStoreEditorEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home_.UseAsHome();
        SimStoredDocument page;
        page.documentId = 2201;
        page.fileName = L"page.indd";
        page.files = {"stand-in"};
        store_.AddDocument(page);
        SimEditorFile file;
        file.editorDocumentId = 700;
        file.relatedDocumentId = 2201;
        file.spreads = {{{0, 0, 612, 792, 301, 0}}};
        SimEditorFile::Ei ei;
        // This number names the archive's entries, LAY-3.xml and EI-3.xml, and is the second
        // argument of EditEditorDocument; the third is the node's id.
        ei.extraId = 3;
        ei.pageId = 301;
        ei.nodes = {{2, "TITLE", "Old title"}, {3, "BODY", "Body"}};
        file.eis = {ei};
        bytes_ = file.Bytes(home_.Path() / "scratch.zele");
        ASSERT_FALSE(bytes_.empty());
        ASSERT_TRUE(store_.SetEditorDocument(2201, 700, bytes_));
    }

    // The stored editor file, written out for tar.
    fs::path Stored()
    {
        const fs::path path = home_.Path() / "stored.zele";
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before tar opens it.
        std::ofstream(path, std::ios::binary) << store_.Document(2201)->editorFile;
        return path;
    }

    TestTemporaryHome home_;
    SimDocStore store_{home_.Path() / "store"};
    std::string bytes_;
};

TEST_F(SimDocStoreEditorEditTest, ChangesTheTextOfOneNodeAndKeepsTheEntries)
{
    ASSERT_TRUE(store_.EditEditorDocument(2201, 3, 2, "New <title> & more"));
    const fs::path archive = Stored();
    // tar lists entries in archive order, so this checks their order too. With 2>&1 a warning from
    // tar would also break the match.
    EXPECT_EQ(CommandOutput("tar -tzf '" + archive.string() + "' 2>&1"), "document.xml\nLAY-3.xml\nEI-3.xml\n");
    const std::string listing = CommandOutput("tar -tzvf '" + archive.string() + "' 2>&1");
    std::size_t regular = 0;
    // Counts the entries listed as regular files with mode 644; stepping one past each match keeps
    // find from returning it again.
    for (std::size_t at = 0; (at = listing.find("-rw-r--r--", at)) != std::string::npos; ++at)
        ++regular;
    EXPECT_EQ(regular, 3u) << listing;
    const std::string content = CommandOutput("tar -xzOf '" + archive.string() + "' EI-3.xml");
    // The markup characters must be stored escaped, and the neighbouring BODY node must be
    // unchanged.
    EXPECT_NE(content.find("<TITLE nodeid=\"2\">New &lt;title&gt; &amp; more</TITLE><BODY nodeid=\"3\">Body</BODY>"),
              std::string::npos)
        << content;
    EXPECT_EQ(content.find("Old title"), std::string::npos);
}

TEST_F(SimDocStoreEditorEditTest, AMissingNodeEntryOrEditorFileChangesNothing)
{
    EXPECT_FALSE(store_.EditEditorDocument(2201, 3, 9, "x")) << "no node 9";
    EXPECT_FALSE(store_.EditEditorDocument(2201, 4, 2, "x")) << "no EI-4.xml";
    EXPECT_FALSE(store_.EditEditorDocument(9999, 3, 2, "x")) << "no such document";
    EXPECT_EQ(store_.Document(2201)->editorFile, bytes_);
    // The store takes these bytes as they are; it is the edit that fails on them, and it must
    // leave them in place.
    ASSERT_TRUE(store_.SetEditorDocument(2201, 700, "not an archive"));
    EXPECT_FALSE(store_.EditEditorDocument(2201, 3, 2, "x"));
    EXPECT_EQ(store_.Document(2201)->editorFile, "not an archive");
}

}  // namespace
