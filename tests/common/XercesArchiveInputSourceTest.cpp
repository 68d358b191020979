/*
 * Checks that Xerces can parse an XML entry straight out of a compressed archive without unpacking
 * it to a file first. The fixture writes an archive with an image entry and a large document. The
 * tests then read that document through a DOM parser, through the input source with names that do
 * not exist, and through the bare stream. Missing input shows up as a null stream from the source,
 * which the parser turns into one recorded error.
 */
#include "common/XercesArchiveInputSource.h"

#include "common/XercesArchiveInputStream.h"
#include "common/ZelCompression.h"

#include "ScopedTempFolder.h"
#include "XercesTestEnvironment.h"

#include <gtest/gtest.h>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>

#include <string>
#include <vector>

using namespace XERCES_CPP_NAMESPACE;

namespace {

// The root's lastid and the last paragraph expected by the parser test spell out 4000, so they
// have to change along with this number.
constexpr int kParagraphs = 4000;

// Records fatal errors instead of throwing them.
class RecordingErrorHandler : public ErrorHandler
{
public:
    void warning(const SAXParseException&) override {}
    // Recorded together with fatal errors, so an empty list means that neither kind occurred.
    void error(const SAXParseException& error) override { Record(error); }
    void fatalError(const SAXParseException& error) override { Record(error); }
    void resetErrors() override {}

    // Holds copies of the texts, because the exception's own message is not valid after the
    // callback.
    std::vector<std::u16string> messages;

private:
    void Record(const SAXParseException& error) { messages.emplace_back(error.getMessage()); }
};

class XercesArchiveInputSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureXercesInitialised();
        document_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CONTENT lastid=\"4000\">";
        for (int i = 1; i <= kParagraphs; ++i)
            document_ += "<P id=\"" + std::to_string(i) + "\">paragraph \xC3\xA9 " + std::to_string(i) + "</P>";
        document_ += "</CONTENT>\n";
        // A paragraph takes at most 34 bytes, which gives about 134,000 bytes in all. With a much
        // smaller document the stream test would no longer cross a block boundary.
        ASSERT_GT(document_.size(), 100u * 1024u) << "large enough to arrive in several blocks";

        archivePath_ = folder_.Wide("editor.tgz");
        ZelCompression archive(archivePath_);
        ASSERT_TRUE(archive.OpenForWrite());
        const std::string image(2000, '\x7F');
        // Placed before the document so that a reader has to pass over another entry to find it.
        archive.AddEntry(L"previews/page1.jpg", image.data(), image.size());
        archive.AddEntry(L"document.xml", document_.data(), document_.size());
        // The archive must be complete on disk before the tests open it for reading.
        archive.Close();
    }

    ScopedTempFolder folder_;
    std::wstring archivePath_;
    std::string document_;
};

TEST_F(XercesArchiveInputSourceTest, ParserReadsTheEntryStraightFromTheArchive)
{
    XercesDOMParser parser;
    RecordingErrorHandler errors;
    parser.setErrorHandler(&errors);
    XercesArchiveInputSource source(archivePath_, L"document.xml");
    parser.parse(source);

    ASSERT_TRUE(errors.messages.empty());
    // The parser keeps ownership of the document, so it has to outlive this pointer and must not
    // see it released here.
    const DOMDocument* document = parser.getDocument();
    ASSERT_NE(document, nullptr);
    const DOMElement* root = document->getDocumentElement();
    EXPECT_EQ(std::u16string(root->getTagName()), u"CONTENT");
    // A count alone could hide damaged text at a block boundary, so the last paragraph is compared
    // too, including its two-byte character.
    EXPECT_EQ(root->getChildElementCount(), static_cast<XMLSize_t>(kParagraphs));
    EXPECT_EQ(std::u16string(root->getLastElementChild()->getTextContent()), u"paragraph \u00E9 4000");
}

TEST_F(XercesArchiveInputSourceTest, MissingEntryOrArchiveIsTheParsersMissingInput)
{
    // One absent entry, one that differs only in case, and one absent archive: entry names are
    // matched exactly.
    const std::pair<std::wstring, std::wstring> rows[] = {
        {archivePath_, L"missing.xml"},
        {archivePath_, L"Document.xml"},
        {folder_.Wide("missing.tgz"), L"document.xml"},
    };
    for (const auto& [archivePath, entryName] : rows) {
        XercesArchiveInputSource source(archivePath, entryName);
        // Asking for a stream directly does not use up the source; the parser asks the same object
        // again below.
        EXPECT_EQ(source.makeStream(), nullptr);

        XercesDOMParser parser;
        RecordingErrorHandler errors;
        parser.setErrorHandler(&errors);
        parser.parse(source);
        ASSERT_EQ(errors.messages.size(), 1u);
        EXPECT_NE(errors.messages[0].find(u"unable to open primary document entity"),
                  std::u16string::npos);
        EXPECT_EQ(parser.getDocument(), nullptr);
    }
}

TEST_F(XercesArchiveInputSourceTest, StreamWalksBlocksUpToTheMaximum)
{
    XercesArchiveInputStream stream(archivePath_, L"document.xml");
    ASSERT_TRUE(stream.IsReady());
    EXPECT_EQ(stream.curPos(), 0u);

    // The spare 100 bytes let one request ask for more than is left, so the read has to stop at
    // the end of the entry.
    std::vector<XMLByte> buffer(document_.size() + 100);
    const XMLSize_t first = stream.readBytes(buffer.data(), 7);
    ASSERT_EQ(first, 7u);
    // Starts in the middle of a block and runs across the following ones, so a single call must
    // join what is left of the current block with the next blocks.
    const XMLSize_t rest = stream.readBytes(buffer.data() + first, buffer.size() - first);
    ASSERT_EQ(first + rest, document_.size());
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + document_.size()), document_);
    EXPECT_GT(stream.curPos(), 0u) << "the position is the offset of the last block";
    // Zero bytes is how a Xerces stream signals its end.
    EXPECT_EQ(stream.readBytes(buffer.data(), buffer.size()), 0u);
    EXPECT_EQ(stream.getContentType(), nullptr);

    XercesArchiveInputStream missing(archivePath_, L"missing.xml");
    EXPECT_FALSE(missing.IsReady());
    // A stream that never opened acts like one at its end, so reading it needs no check
    // beforehand.
    EXPECT_EQ(missing.readBytes(buffer.data(), buffer.size()), 0u);
}

} // namespace
