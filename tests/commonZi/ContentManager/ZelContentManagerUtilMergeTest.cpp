// Merging an editor archive back into the open document: which "EIFILE" entries reach the model's EI
// content manager, with which EI and content id, and how bad archives fail.

#include "commonZi/ContentManager/ZelContentManagerUtil.h"

#include "FakeModelUtils.h"
#include "../KelTestBlobs.h"
#include "RecordingEiContentManager.h"
#include "WorkspaceFake.h"
#include "common/ScopedTempFolder.h"
#include "common/VyException.h"
#include "common/XercesTestEnvironment.h"
#include "commonZi/IZelContentMerger.h"
#include "commonZi/KelDocument.h"
#include "commonZi/ZelMergeDoc.h"
#include "host/documents/DocumentConstants.h"
#include "host/framework/CObserver.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/InstallAddIn.h"
#include "host/testing/TestHost.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace editor_merge_test
{

namespace fs = std::filesystem;

constexpr int kDocumentId = 5;
constexpr hs::PMIID kMergeDocObserverIID{0xC1A2E};

// The item document with the given "EIFILE" elements; without EIFILES when files is null.
std::string ItemDocument(const char* files)
{
    if (files == nullptr)
        return R"(<?xml version="1.0" encoding="UTF-8"?><ZelEiDoc docid="0"><LAYOUT/></ZelEiDoc>)";
    return std::string(R"(<?xml version="1.0" encoding="UTF-8"?><ZelEiDoc docid="0"><LAYOUT/><EIFILES>)") + files +
           "</EIFILES></ZelEiDoc>";
}

std::string EiEntry(const std::string& text)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?><EI>)" + text + "</EI>";
}

// A stand-in document (id 5) with EI 20 under extra id 9; every other EI id is its own extra id.
// The recording EI content manager on the workspace.
class EditorMergeTest : public ::testing::Test
{
protected:
    EditorMergeTest()
    {
        EnsureXercesInitialised();
        InstallTestBlobs();
        InstallWorkspaceFake<FakeModelUtils>();
        hs::InstallAddIn(hs::kDocBoss, kMergeDocObserverIID,
                         [](hs::IPMUnknown* boss) { return new hs::CObserver(boss, kMergeDocObserverIID); });
        eis_ = InstallWorkspaceFake<RecordingEiContentManager>();
        document_ = KelDocument(builder_.GetDocument());
        document_.SetDocumentId(kDocumentId);
        document_.SetDocType(1);
        document_.SetEiInfo(20, 9, 0, false, false);
    }

    void WriteSource(const std::string& name, const std::string& bytes) const
    {
        fs::create_directories(folder_.Path() / "src");
        std::ofstream(folder_.Path() / "src" / name, std::ios::binary) << bytes;
    }
    // The GNU tar pax archive of the item document and "EI-7.xml", "EI-8.xml", "EI-9.xml" (texts
    // seven, eight, nine) unless replaced by extra entries.
    fs::path MakeArchive(const std::string& itemDocument, const std::map<std::string, std::string>& extra = {})
    {
        std::map<std::string, std::string> entries{{"document.xml", itemDocument},
                                                   {"EI-7.xml", EiEntry("seven")},
                                                   {"EI-8.xml", EiEntry("eight")},
                                                   {"EI-9.xml", EiEntry("nine")}};
        for (const auto& [name, bytes] : extra)
            entries[name] = bytes;
        std::string names;
        for (const auto& [name, bytes] : entries) {
            WriteSource(name, bytes);
            names += " '" + name + "'";
        }
        const fs::path archive = folder_.Path() / "merge.zele";
        fs::remove(archive);
        const std::string command =
            "tar --format=pax -czf '" + archive.string() + "' -C '" + (folder_.Path() / "src").string() + "'" + names;
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return archive;
    }
    void Merge(const fs::path& archive, const std::set<int>& excluded = {}, const std::map<int, int>& adjustments = {})
    {
        ZelContentManagerUtil util(document_, 0);
        util.SetEiIds(excluded);
        util.SetEiAdjustments(adjustments);
        util.SetMergeOptions(true, L"previews");
        util.MakeMerge(archive.wstring());
    }
    // (target EI, content id, text) of each merge in order.
    std::vector<std::tuple<int, int, std::wstring>> Merged() const
    {
        std::vector<std::tuple<int, int, std::wstring>> merged;
        for (const RecordedEiMerge& merge : eis_->merges)
            merged.emplace_back(merge.eiId, merge.contentId, merge.text);
        return merged;
    }

    hs::TestHost host_;
    ScopedTempFolder folder_;
    hs::DocBuilder builder_;
    KelDocument document_;
    RecordingEiContentManager* eis_ = nullptr;
};

using Merges = std::vector<std::tuple<int, int, std::wstring>>;

struct MergeRow {
    const char* name;
    const char* files;
    std::set<int> excluded;
    std::map<int, int> adjustments;
    Merges expected;
};

class EditorMergeTableTest : public EditorMergeTest, public ::testing::WithParamInterface<MergeRow>
{
};

TEST_P(EditorMergeTableTest, MergesTheEntriesToMerge)
{
    const MergeRow& row = GetParam();
    const fs::path archive = MakeArchive(ItemDocument(row.files));

    Merge(archive, row.excluded, row.adjustments);

    EXPECT_EQ(Merged(), row.expected);
    for (const RecordedEiMerge& merge : eis_->merges) {
        EXPECT_EQ(merge.documentId, kDocumentId);
        EXPECT_EQ(merge.mode, 10);
        EXPECT_TRUE(merge.placePreviews);
        EXPECT_EQ(merge.archivePath, archive.wstring());
        EXPECT_EQ(merge.previewFolder, L"previews");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, EditorMergeTableTest,
    ::testing::Values(
        MergeRow{"NoEiFiles", nullptr, {}, {}, {}},
        MergeRow{"FirstEntryOfAnEiWins",
                 R"(<EIFILE type="2" idei="7" contentid="31"/><EIFILE type="2" idei="7" contentid="32"/>)",
                 {},
                 {},
                 {{7, 31, L"seven"}}},
        MergeRow{"TypeOneMissingOrEmptyTypeNeverMerged",
                 R"(<EIFILE type="1" idei="7"/><EIFILE idei="8"/><EIFILE type="" idei="8"/>)"
                 R"(<EIFILE type="3" idei="9" contentid="5"/>)",
                 {},
                 {},
                 {{20, 5, L"nine"}}},
        MergeRow{"ExcludedEiSkippedAlthoughItsFileIsThere",
                 R"(<EIFILE type="2" idei="7" contentid="1"/><EIFILE type="2" idei="8"/>)",
                 {7},
                 {},
                 {{8, 0, L"eight"}}},
        MergeRow{"AdjustmentMergesTheFileOfTheOriginalEi",
                 R"(<EIFILE type="2" idei="7" contentid="44"/>)",
                 {},
                 {{7, 12}},
                 {{12, 44, L"seven"}}},
        MergeRow{"AscendingEiIdsWithExtraIds",
                 R"(<EIFILE type="2" idei="9" contentid="2"/><EIFILE type="2" idei="8" contentid="3"/>)",
                 {},
                 {},
                 {{8, 3, L"eight"}, {20, 2, L"nine"}}}),
    [](const ::testing::TestParamInfo<MergeRow>& info) { return std::string(info.param.name); });

struct FailureRow {
    const char* name;
    const char* files;
    std::map<std::string, std::string> entries;
    Merges mergedBefore;
};

class EditorMergeFailureTest : public EditorMergeTest, public ::testing::WithParamInterface<FailureRow>
{
};

TEST_P(EditorMergeFailureTest, BadArchiveContentThrowsTheProgramsException)
{
    const FailureRow& row = GetParam();
    const fs::path archive = MakeArchive(ItemDocument(row.files), row.entries);

    try {
        Merge(archive);
        ADD_FAILURE() << "no exception";
    } catch (const VyException& caught) {
        EXPECT_FALSE(caught.GetMessage().empty());
        EXPECT_NE(std::string(caught.GetThrowFunction()).find("ZelContentManagerUtil::MakeMerge"), std::string::npos)
            << caught.GetThrowFunction();
    }
    EXPECT_EQ(Merged(), row.mergedBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, EditorMergeFailureTest,
    ::testing::Values(FailureRow{"NonNumericEiId", R"(<EIFILE type="2" idei="7"/><EIFILE type="2" idei="x8"/>)", {}, {}},
                      FailureRow{"NonNumericType", R"(<EIFILE type="two" idei="7"/>)", {}, {}},
                      FailureRow{"NonNumericContentId", R"(<EIFILE type="2" idei="7" contentid="c"/>)", {}, {}},
                      FailureRow{"MalformedEntryAfterAMergedOne",
                                 R"(<EIFILE type="2" idei="7"/><EIFILE type="2" idei="8"/>)",
                                 {{"EI-8.xml", "<EI>eight"}},
                                 {{7, 0, L"seven"}}},
                      FailureRow{"MissingEntryAfterAMergedOne",
                                 R"(<EIFILE type="2" idei="7"/><EIFILE type="2" idei="11"/>)",
                                 {},
                                 {{7, 0, L"seven"}}},
                      FailureRow{"MalformedItemDocument", "<EIFILE", {}, {}}),
    [](const ::testing::TestParamInfo<FailureRow>& info) { return std::string(info.param.name); });

TEST_F(EditorMergeTest, ArchiveThatIsNoRegularFileIsAnInvalidFile)
{
    for (const fs::path& path : {folder_.Path() / "missing.zele", folder_.Path()}) {
        try {
            Merge(path);
            ADD_FAILURE() << "no exception for " << path;
        } catch (const VyException& caught) {
            EXPECT_EQ(caught.GetMessage(), "Invalid file: " + path.string());
            EXPECT_NE(std::string(caught.GetThrowFunction()).find("ZelContentManagerUtil::MakeMerge"),
                      std::string::npos);
        }
    }
    EXPECT_TRUE(eis_->merges.empty());
}

// A loopback socket listening for a connection that must never come.
class Listener
{
public:
    Listener()
    {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(socket_, 4) != 0 || ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        ::fcntl(socket_, F_SETFL, O_NONBLOCK);
        port_ = ntohs(address.sin_port);
    }
    ~Listener()
    {
        if (socket_ >= 0)
            ::close(socket_);
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    int Port() const { return port_; }
    bool WasConnected() const
    {
        const int connection = ::accept(socket_, nullptr, nullptr);
        if (connection < 0)
            return false;
        ::close(connection);
        return true;
    }

private:
    int socket_ = -1;
    int port_ = 0;
};

TEST_F(EditorMergeTest, EntriesReadNoExternalEntityAndNoExternalDtd)
{
    const Listener listener;
    ASSERT_NE(listener.Port(), 0);
    const fs::path secret = folder_.Path() / "secret.txt";
    std::ofstream(secret) << "SECRET";
    const std::string prolog = "<?xml version=\"1.0\"?><!DOCTYPE X SYSTEM \"http://127.0.0.1:" +
                               std::to_string(listener.Port()) + "/x.dtd\" [<!ENTITY s SYSTEM \"file://" +
                               secret.string() + "\">]>";
    const std::string document = prolog + R"(<ZelEiDoc><EIFILES><EIFILE type="2" idei="7"/></EIFILES>&s;</ZelEiDoc>)";
    const fs::path archive = MakeArchive(document, {{"EI-7.xml", prolog + "<EI>a&s;b</EI>"}});

    Merge(archive);

    EXPECT_EQ(Merged(), (Merges{{7, 0, L"ab"}}));
    EXPECT_FALSE(listener.WasConnected());
}

TEST_F(EditorMergeTest, DocumentMergeWithoutInstalledMergerUsesTheEditorFileMerge)
{
    SetContentMergerFactory(nullptr);
    document_.SetEiInfo(8, 8, 0, true, false);
    const fs::path archive = MakeArchive(ItemDocument(
        R"(<EIFILE type="2" idei="7" contentid="3"/><EIFILE type="2" idei="8"/><EIFILE type="2" idei="9"/>)"),
        {{"EI-7.xml", EiEntry("changed text")}});
    ZelMergeDoc merge;
    merge.SetMergeOptions(false, L"folder");
    merge.SetEiAdjustment(20, 21);

    EXPECT_TRUE(merge.MergeEditorFile(archive.wstring(), document_));

    // EI 8's content is checked out: left alone.
    EXPECT_EQ(Merged(), (Merges{{7, 3, L"changed text"}, {21, 0, L"nine"}}));
    ASSERT_FALSE(eis_->merges.empty());
    EXPECT_FALSE(eis_->merges[0].placePreviews);
    EXPECT_EQ(eis_->merges[0].previewFolder, L"folder");
}

// The EIs are updated only in an open page document of the system: a document without an id, or
// of another type, has nothing merged, and the merge says so.
TEST_F(EditorMergeTest, DocumentMergeIntoADocumentThatIsNoSystemPageDocumentAnswersFalse)
{
    SetContentMergerFactory(nullptr);
    const fs::path archive = MakeArchive(ItemDocument(R"(<EIFILE type="2" idei="7" contentid="3"/>)"));
    for (const auto& [documentId, docType] : {std::pair{0, 1}, std::pair{kDocumentId, 2}}) {
        document_.SetDocumentId(documentId);
        document_.SetDocType(docType);
        EXPECT_FALSE(ZelMergeDoc().MergeEditorFile(archive.wstring(), document_)) << documentId << " " << docType;
    }
}

}  // namespace editor_merge_test
