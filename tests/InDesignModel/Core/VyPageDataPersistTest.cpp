// The model plug-in's record blobs and record streams inside documents: save and reopen, cut-short
// files, undo, stream edges, and crafted records read under a small address-space limit.

#include "InDesignModel/Core/VyDocBlackBoxXferBytes.h"
#include "InDesignModel/Core/VyPageBlackBoxXferBytes.h"
#include "InDesignModel/Core/VyPageDataPersist.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Core/ZelModelResources.h"
#include "InDesignModel/Interfaces/IVyDataPersist.h"
#include "InDesignModel/Interfaces/IVyPageData.h"
#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "TestTemporaryHome.h"
#include "common/VyLogger.h"
#include "commonZi/VyBlackBoxSerializer.h"
#include "commonZi/VyDocBlackBoxSerializer.h"
#include "commonZi/VyItemBlackBoxSerializer.h"
#include "commonZi/VyZiDocData.h"
#include "commonZi/VyZiItemData.h"
#include "commonZi/VyZiPageData.h"
#include "host/base/HostConstants.h"
#include "host/blackbox/IBlackBoxData.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/ICommandHistory.h"
#include "host/database/DataBase.h"
#include "host/documents/DocumentConstants.h"
#include "host/documents/file/DocumentFile.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/framework/PlugIn.h"
#include "host/objects/InterfacePtr.h"
#include "host/session/ISession.h"
#include "host/streams/IPMStream.h"
#include "host/streams/StreamUtil.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Builds a record as the tests store it: a tag and a length of four bytes each in the machine's
// byte order, then the payload. The length is not checked against the payload, so Record(1, -1,
// {1, 2, 3, 4}) gives twelve bytes whose header says something untrue.
Bytes Record(std::int32_t tag, std::int32_t length, const Bytes& payload)
{
    Bytes bytes(8);
    std::memcpy(bytes.data(), &tag, 4);
    std::memcpy(bytes.data() + 4, &length, 4);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

// Reads into a buffer of 1024 bytes and shrinks it to the count GetData returns. An absent blob
// comes back as an empty vector, and one longer than 1024 bytes would be cut, so the test records
// stay below that.
Bytes Blob(const hs::UIDRef& object)
{
    hs::InterfacePtr<IVyPageData> blob(object, IVyPageData::kDefaultIID);
    Bytes bytes(1024);
    bytes.resize(static_cast<std::size_t>(blob->GetData(bytes.data(), 1024)));
    return bytes;
}

void SetBlob(const hs::UIDRef& object, const Bytes& bytes)
{
    hs::InterfacePtr<IVyPageData>(object, IVyPageData::kDefaultIID)
        ->SetData(bytes.data(), static_cast<hs::int32>(bytes.size()));
}

// With the error code, a folder that does not exist gives an empty range instead of an exception:
// no log folder counts as no log text.
std::string ReadLogs(const fs::path& folder)
{
    std::string text;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        std::ifstream in(entry.path());
        text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return text;
}

// Moving on by one character after each hit cannot find the same mark twice.
std::size_t CountErrors(const std::string& logs)
{
    std::size_t count = 0;
    for (std::size_t at = logs.find("[ERROR]"); at != std::string::npos; at = logs.find("[ERROR]", at + 1))
        ++count;
    return count;
}

// A command that sets the page blob of its first item to {1, 4, 7, 7, 7, 7}.
constexpr hs::ClassID kSetBlobCmd{0x7E9601};
// SetUp puts this ID into the resources as the command interface of kSetBlobCmd, and the
// registration below ties it to the class. All three places have to agree, or the command cannot
// be created.
constexpr hs::ImplementationID kSetBlobImpl{0x7E9602};

// Undo works on processed commands, so the undo test makes its change inside one instead of
// calling SetBlob directly.
class SetBlobCommand final : public hs::Command
{
public:
    explicit SetBlobCommand(hs::IPMUnknown* boss) : Command(boss) {}
    void Do() override { SetBlob(GetItemList()->GetRef(0), Record(1, 4, {7, 7, 7, 7})); }
};

HS_REGISTER_IMPLEMENTATION(SetBlobCommand, kSetBlobImpl);

// Loads the model plug-in's resources in this binary, without the built library, together with a
// small plug-in that holds the command above. Each test then works on a new document.
class RecordPersistenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The logger is directed to the test's own folder before anything is loaded, because the
        // tests count the errors found there.
        VyLogger::GetInstance().SetFolder(logs_.Path());
        VyLogger::GetInstance().SetName("records");
        // commands_ holds a pointer to resources_, so these fields have to be filled before the
        // plug-in is loaded further down.
        resources_.id = hs::PluginID(0x7E9600);
        resources_.bosses = {{kSetBlobCmd, {{hs::IID_ICOMMAND, kSetBlobImpl}}}};
        ASSERT_TRUE(host_.LoadPlugIn(&model_));
        ASSERT_TRUE(host_.LoadPlugIn(&commands_));
        // The document comes after both plug-ins, as its pages must answer the interfaces of the
        // model plug-in. That is why the builder is a pointer, filled here, and not a plain
        // member.
        builder_ = std::make_unique<hs::DocBuilder>();
        page_ = hs::UIDRef(builder_->GetDataBase(), builder_->GetPages().at(0));
    }

    hs::DocumentManager& Documents() { return host_->GetDocuments(); }
    hs::IDFile File(const std::string& name) { return hs::IDFile(files_.Path() / name); }
    // An object keeps its UID when the file is opened again, but it lives in another database. The
    // old UID combined with the new database finds it.
    hs::UIDRef Reopened(const hs::UIDRef& reopened, const hs::UIDRef& object)
    {
        return hs::UIDRef(reopened.GetDataBase(), object.GetUID());
    }

    TestTemporaryHome logs_;
    TestTemporaryHome files_;
    // The order of the members matters: they are destroyed in reverse, first the builder, then the
    // host, then the plug-ins the host was given by pointer, and the resources before model_.
    hs::PlugIn model_{&ZelModelResources()};
    hs::PlugInResources resources_;
    hs::PlugIn commands_{&resources_};
    hs::TestHost host_;
    std::unique_ptr<hs::DocBuilder> builder_;
    hs::UIDRef page_;
};

// Three pages cover three states: one with a record, one whose blob was filled and then set to
// nothing, and one whose record was removed.
TEST_F(RecordPersistenceTest, BlobsSurviveSaveAndReopenAndEmptyOnesComeBackEmpty)
{
    const std::vector<hs::UID> pages = builder_->GetPages();
    ASSERT_GE(pages.size(), 1u);
    const hs::UID spread = builder_->AddSpread(2);
    const std::vector<hs::UID> more = builder_->GetPagesOf(spread);
    const hs::UIDRef recorded = page_;
    const hs::UIDRef emptied(builder_->GetDataBase(), more.at(0));
    const hs::UIDRef removed(builder_->GetDataBase(), more.at(1));
    {
        VyZiPageData data{ZiPage(recorded)};
        data.SetPageId(21);
        data.SetOrder(5);
    }
    // Filled first, so that the empty write below really has something to take away.
    SetBlob(emptied, Record(1, 2, {1, 2}));
    SetBlob(emptied, {});
    {
        VyZiPageData data{ZiPage(removed)};
        data.SetPageId(3);
    }
    VyZiPageData(ZiPage(removed)).RemoveData();

    hs::InterfacePtr<IVyPageData> blob(recorded, IVyPageData::kDefaultIID);
    std::uint8_t buffer[200] = {};
    const hs::int32 whole = blob->GetData(buffer, 200);
    // The parts add up to 36 bytes, header included, which fits the buffer of 200.
    EXPECT_EQ(whole, 8 + 4 * 5 + 8);
    // The second argument limits the copy: with room for 8 bytes the call gives 8 of the 36 and
    // does not fail.
    EXPECT_EQ(blob->GetData(buffer, 8), 8) << "the header only";

    const hs::IDFile file = File("pages.hsd");
    ASSERT_EQ(Documents().SaveAs(builder_->GetDocument(), file), hs::kSuccess);
    // The capture shows the chunks as they are stored, which the interface hides: the emptied page
    // stores no bytes and the removed one an 8-byte header, yet both read back as empty after
    // reopening.
    hs::DocumentFile::Contents contents = hs::DocumentFile::Capture(*static_cast<hs::DataBase*>(builder_->GetDataBase()),
                                                                    hs::DocumentFile::Kind::kDocument);
    EXPECT_EQ(contents.objects.at(emptied.GetUID()).chunks.at(kVyPageDataPersistImpl).size(), 0u);
    EXPECT_EQ(contents.objects.at(removed.GetUID()).chunks.at(kVyPageDataPersistImpl).size(), 8u);
    ASSERT_EQ(Documents().Close(builder_->GetDocument()), hs::kSuccess);

    hs::UIDRef reopened;
    ASSERT_EQ(Documents().Open(file, true, &reopened), hs::kSuccess);
    VyZiPageData data{ZiPage(Reopened(reopened, recorded))};
    EXPECT_EQ(data.GetPageId(), 21);
    EXPECT_EQ(data.GetOrder(), 5);
    EXPECT_TRUE(Blob(Reopened(reopened, emptied)).empty());
    EXPECT_TRUE(Blob(Reopened(reopened, removed)).empty());
    EXPECT_EQ(CountErrors(ReadLogs(logs_.Path())), 0u);
}

TEST_F(RecordPersistenceTest, AFileWithABlobCutShortOpensWithTheBlobShrunk)
{
    SetBlob(page_, Record(1, 12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    const hs::IDFile file = File("cut.hsd");
    ASSERT_EQ(Documents().SaveAs(builder_->GetDocument(), file), hs::kSuccess);
    ASSERT_EQ(Documents().Close(builder_->GetDocument()), hs::kSuccess);

    std::vector<hs::uchar> bytes;
    std::string error;
    ASSERT_TRUE(hs::DocumentFile::ReadFromFile(file, bytes, error)) << error;
    hs::DocumentFile::Contents contents;
    ASSERT_TRUE(hs::DocumentFile::Read(bytes, contents, error)) << error;
    // The file is taken apart and written again with the host's own functions, so the container
    // stays valid and just this chunk is short. It holds 20 bytes, 8 of header and 12 of payload;
    // cut to 13, it keeps 5 payload bytes.
    std::vector<hs::uchar>& chunk = contents.objects.at(page_.GetUID()).chunks.at(kVyPageDataPersistImpl);
    ASSERT_EQ(chunk.size(), 20u);
    chunk.resize(13);
    ASSERT_TRUE(hs::DocumentFile::WriteToFile(file, hs::DocumentFile::Write(contents), error)) << error;

    hs::UIDRef reopened;
    ASSERT_EQ(Documents().Open(file, true, &reopened), hs::kSuccess);
    // The stored header still said 12. Loading must correct it to 5, or later readers would trust
    // a length that the blob does not have.
    EXPECT_EQ(Blob(Reopened(reopened, page_)), Record(1, 5, {1, 2, 3, 4, 5})) << "the header says what is there";
    EXPECT_EQ(CountErrors(ReadLogs(logs_.Path())), 1u);
}

TEST_F(RecordPersistenceTest, UndoOfSetDataRestoresThePreviousBlob)
{
    SetBlob(page_, Record(1, 1, {9}));
    // Clears the modified state left by the first SetBlob, so that the IsModified check below
    // speaks for the command alone.
    builder_->MarkSaved();
    hs::InterfacePtr<hs::ICommand> command(hs::CmdUtils::CreateCommand(kSetBlobCmd));
    command->SetItemList(hs::UIDList(page_));
    ASSERT_EQ(hs::CmdUtils::ProcessCommand(command), hs::kSuccess);
    EXPECT_EQ(Blob(page_), Record(1, 4, {7, 7, 7, 7}));
    EXPECT_TRUE(builder_->GetDataBase()->IsModified());

    hs::InterfacePtr<hs::IPMUnknown> processor(hs::GetExecutionContextSession()->QueryCommandProcessor());
    hs::InterfacePtr<hs::ICommandHistory> history(processor, hs::IID_ICOMMANDHISTORY);
    ASSERT_TRUE(history->Undo(builder_->GetDataBase()));
    EXPECT_EQ(Blob(page_), Record(1, 1, {9}));
}

TEST_F(RecordPersistenceTest, StoryBlobCarriesTheTextModelRecord)
{
    const hs::UIDRef story(builder_->GetDataBase(), builder_->AddStory());
    {
        // The writer has a block of its own, so its destructor has run before the reader below
        // opens the same record.
        VyBlackBoxSerializer out(story, VySerializer::kModeWrite, IVyDataPersist::kDefaultIID);
        out.WriteInt32(3);
        out.WriteInt32(44);
    }
    VyBlackBoxSerializer in(story, VySerializer::kModeRead, IVyDataPersist::kDefaultIID);
    ASSERT_TRUE(in.IsValid());
    std::int32_t version = 0;
    std::int32_t value = 0;
    // Values come back in the order they were written, so the version has to be read before the
    // value. The && keeps to that order.
    EXPECT_TRUE(in.ReadInt32(&version) && in.ReadInt32(&value));
    EXPECT_EQ(value, 44);
    // The story has no such interface, and the serializer reports that through IsValid.
    EXPECT_FALSE(VyBlackBoxSerializer(story, VySerializer::kModeRead, hs::PMIID(0x12345)).IsValid());
}

TEST_F(RecordPersistenceTest, RecordStreamsReadSeekAndCopyBetweenDocuments)
{
    const hs::UIDRef document = builder_->GetDocument();
    // 8 bytes of header and 12 of payload make the 20 bytes on which all the positions below rest.
    const Bytes block = Record(7, 12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    hs::InterfacePtr<hs::IBlackBoxData>(document, hs::IID_IBLACKBOXDATA)
        ->Write(hs::BlackBoxKey(0xC1A00), block.data(), static_cast<hs::int32>(block.size()));

    VyDocBlackBoxXferBytes stream(document, 0xC1A00);
    std::uint8_t buffer[8] = {};
    // Reads of 8 bytes from 20 give 8, 8 and 4. The short third one sets the end state.
    const hs::uint32 expected[] = {8, 8, 4};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(stream.Read(buffer, 8), expected[i]);
        EXPECT_EQ(stream.GetStreamState(), i == 2 ? hs::kStreamStateEOF : hs::kStreamStateGood) << i;
    }
    EXPECT_EQ(stream.Seek(0, hs::kSeekFromStart), 0u);
    EXPECT_EQ(stream.GetStreamState(), hs::kStreamStateGood);
    EXPECT_EQ(stream.Seek(0, hs::kSeekFromEnd), 20u);
    EXPECT_EQ(stream.Seek(-8, hs::kSeekFromCurrent), 12u);
    // The read starts at 12 and gets all 8 bytes it asked for. The state is still the end state,
    // since reaching the last byte is enough and no further read is needed.
    EXPECT_EQ(stream.Read(buffer, 8), 8u) << "exactly the bytes left";
    EXPECT_EQ(stream.GetStreamState(), hs::kStreamStateEOF);
    // A position past the end is accepted and reported as it is; the read after it just gives
    // nothing.
    EXPECT_EQ(stream.Seek(40, hs::kSeekFromStart), 40u);
    EXPECT_EQ(stream.Read(buffer, 8), 0u) << "past the end";
    // A write takes no bytes. Storing goes through StoreStream instead.
    EXPECT_EQ(stream.Write(buffer, 8), 0u);
    // 40 - 100 would be negative, and the position stops at 0.
    EXPECT_EQ(stream.Seek(-100, hs::kSeekFromCurrent), 0u);

    hs::DocBuilder other;
    hs::InterfacePtr<hs::IPMStream> read(
        hs::StreamUtil::CreateMemoryStreamRead(new VyDocBlackBoxXferBytes(document, 0xC1A00)));
    VyDocBlackBoxXferBytes::StoreStream(read.get(), other.GetDocument(), 0xC1A00);
    hs::InterfacePtr<hs::IBlackBoxData> copied(other.GetDocument(), hs::IID_IBLACKBOXDATA);
    // The length is asked for first, so the buffer has exactly the size of the stored block.
    Bytes bytes(static_cast<std::size_t>(copied->GetDataLength(hs::BlackBoxKey(0xC1A00))));
    copied->Read(hs::BlackBoxKey(0xC1A00), bytes.data(), static_cast<hs::int32>(bytes.size()));
    EXPECT_EQ(bytes, block) << "copied byte for byte, header included";

    SetBlob(page_, block);
    const hs::UIDRef otherPage(other.GetDataBase(), other.GetPages().at(0));
    hs::InterfacePtr<hs::IPMStream> pageRead(hs::StreamUtil::CreateMemoryStreamRead(new VyPageBlackBoxXferBytes(page_)));
    // The target page belongs to another document, so the bytes must travel through the stream and
    // not by a reference into the first database.
    VyPageBlackBoxXferBytes::StoreStream(pageRead.get(), otherPage);
    EXPECT_EQ(Blob(otherPage), block);
    EXPECT_EQ(VyDocBlackBoxXferBytes(document, 0xC1A13).GetLength(), 0u) << "a missing block is an empty stream";
}

// Crafted records, read in a child process whose address space is limited well under 4 GiB.
struct CraftedRow {
    const char* name;
    Bytes block;
    // Chooses in Outcome where the block is stored and which reader then gets it.
    const char* target; // "doc", "item", "page"
    // The exact line Outcome must return for this row.
    const char* expected;
};

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes bytes;
    for (const Bytes& part : parts)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

Bytes I32(std::int32_t value)
{
    Bytes bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

// Stores one crafted block, reads it with the matching class and puts the result into one line of
// text. It runs in the child process, so the text is all the parent gets to see. Missing values
// show as 0, or as length -1 for a page.
std::string Outcome(const CraftedRow& row, hs::DocBuilder& builder)
{
    const hs::UIDRef document = builder.GetDocument();
    std::ostringstream text;
    if (std::string(row.target) == "doc") {
        hs::InterfacePtr<hs::IBlackBoxData>(document, hs::IID_IBLACKBOXDATA)
            ->Write(hs::BlackBoxKey(0xC1A00), row.block.data(), static_cast<hs::int32>(row.block.size()));
        VyZiDocData data(document);
        text << "doc " << data.GetDocumentId() << " eis " << data.GetEiCount() << " f19 " << data.GetDocInfo19();
        // The rows share one document, so the record is taken out before the next row. Item rows
        // need no such step, as each makes a new frame.
        data.RemoveData();
    } else if (std::string(row.target) == "item") {
        const hs::UIDRef frame(document.GetDataBase(), builder.AddFrame());
        hs::InterfacePtr<hs::IBlackBoxData>(frame, hs::IID_IBLACKBOXDATA)
            ->Write(hs::BlackBoxKey(0xC1A01), row.block.data(), static_cast<hs::int32>(row.block.size()));
        VyZiItemData data{ZiPageItem(frame)};
        text << "item " << data.GetType() << " " << data.GetId() << " template " << data.IsTemplate();
    } else {
        // The page blob as the document file would load it: through its persistence stream.
        const hs::UIDRef page(document.GetDataBase(), builder.GetPages().at(0));
        hs::InterfacePtr<IVyPageData> blob(page, IVyPageData::kDefaultIID);
        hs::InterfacePtr<hs::IPMStream> stream(hs::StreamUtil::CreateMemoryStreamRead(row.block));
        // ReadWrite belongs to the concrete class and is called on it directly. The cast relies on
        // the page's IVyPageData being implemented by VyPageDataPersist.
        static_cast<VyPageDataPersist*>(blob.get())->ReadWrite(stream.get(), kVyPageDataPersistImpl);
        std::uint8_t header[8] = {};
        const hs::int32 count = blob->GetData(header, 8);
        std::int32_t length = 0;
        std::memcpy(&length, header + 4, 4);
        // Fewer than 8 bytes means there is no header to take a length from, so -1 is printed. The
        // row that says 1000 but brings 3 bytes gives "page 8 length 3".
        text << "page " << count << " length " << (count == 8 ? length : -1);
    }
    return text.str();
}

TEST_F(RecordPersistenceTest, CraftedInputsGiveAbsentOrTruncatedRecordsUnderAnAddressSpaceLimit)
{
    // Twelve bytes of valid values; the second and third, 1 and 2, are the type and ID in the
    // expected "item 1 2".
    const Bytes v9 = Concat({I32(9), I32(1), I32(2)});
    // The rows give lengths or counts that are negative, far too large or greater than the bytes
    // present. Some records keep what was there: a length of 100 with 20 bytes still gives item 1
    // 2. In the string row, -16 is 0xFFFFFFF0 when read as unsigned, and in the EI row the count
    // of -1 leaves no entries while document ID 100, read before it, stays.
    const CraftedRow rows[] = {
        {"length -1", Record(1, -1, {1, 2, 3, 4}), "doc", "doc 0 eis 0 f19 0"},
        {"length 0x7FFFFFFF", Record(1, 0x7FFFFFFF, {1, 2, 3, 4}), "doc", "doc 0 eis 0 f19 0"},
        {"length 0x7FFFFFF8", Record(1, 0x7FFFFFF8, {1, 2, 3, 4}), "doc", "doc 0 eis 0 f19 0"},
        {"five bytes", Bytes{1, 0, 0, 0, 9}, "item", "item 0 0 template 0"},
        {"100 said, 20 there", Record(1, 100, v9), "item", "item 1 2 template 0"},
        {"string count 0xFFFFFFF0", Record(1, 20, Concat({v9, Bytes{1, 0, 0, 0}, I32(-16)})), "item",
         "item 1 2 template 1"},
        {"EI count 0xFFFFFFFF",
         Record(1, 36, Concat({I32(7), I32(100), I32(1), Bytes{0}, I32(5), Bytes{0, 0, 0, 0}, I32(3), I32(-1), I32(8),
                               Bytes{1, 1, 1}})),
         "doc", "doc 100 eis 0 f19 0"},
        {"stream shorter than its header", Record(1, 1000, {1, 2, 3}), "page", "page 8 length 3"},
        {"stream saying 1 GiB", Record(1, 0x3FFFFFFF, {1, 2, 3}), "page", "page 0 length -1"},
        {"stream with a negative length", Record(1, -5, {1, 2, 3}), "page", "page 0 length -1"},
    };

    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // The limit on address space cannot be raised again once its hard value is lowered, and a
    // crash would end the process, so a child takes both.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeEnds[0]);
        // What the process maps now, plus 512 MiB.
        unsigned long long pages = 0;
        // The first number in statm is the size of the process in pages.
        std::ifstream("/proc/self/statm") >> pages;
        rlimit limit{};
        // An example: 100000 pages of 4096 bytes are about 391 MiB, which gives a limit of about
        // 903 MiB. Setting an allocation by a claimed length of 1 GiB or more then cannot succeed.
        limit.rlim_cur = limit.rlim_max = pages * static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE)) + (512ull << 20);
        // If the process is already so large that the limit would reach 3 GiB, the child gives up
        // with status 2. The parent expects 0 and fails, instead of passing under a limit too wide
        // to show anything.
        if (limit.rlim_cur >= (3ull << 30))
            ::_exit(2);
        ::setrlimit(RLIMIT_AS, &limit);
        std::string outcomes;
        // The child must not return from the test: it leaves through _exit below, so the fixture
        // and the test runner are not torn down a second time.
        for (const CraftedRow& row : rows)
            outcomes += Outcome(row, *builder_) + "\n";
        (void)!::write(pipeEnds[1], outcomes.data(), outcomes.size());
        ::close(pipeEnds[1]);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string outcomes;
    char buffer[4096];
    // read returns 0 once no write end is open. The parent therefore closes its own write end
    // first, or this loop would wait forever.
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        outcomes.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeEnds[0]);
    int status = 0;
    // Waiting comes after reading, so a child with more output than the pipe holds could not block
    // while the parent waits for it.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by a signal, or by an abort after an uncaught exception, has not exited
    // normally and is caught here.
    ASSERT_TRUE(WIFEXITED(status)) << "the child crashed";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::istringstream lines(outcomes);
    for (const CraftedRow& row : rows) {
        // A new string each round: if the output ends early, the line stays empty and the row is
        // reported by name instead of being compared with the previous line.
        std::string line;
        std::getline(lines, line);
        EXPECT_EQ(line, row.expected) << row.name;
    }
}

} // namespace
