// The editor file of a 20-page document (one editorial item per page: a tagged picture frame with a
// placed image, every other one embedded, and a text frame), against writing the very entries it
// holds (same names, bytes and order) with libarchive directly.

#include "commonZi/ContentManager/ZelContentManagerUtil.h"

#include "FakeModelUtils.h"
#include "TestTemporaryHome.h"
#include "WorkspaceFake.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/KelPngAnswer.h"
#include "commonZi/KelTestBlobs.h"
#include "commonclient/Content/KelXMLContent.h"
#include "host/base/IDFile.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "testing/model/FakeZelContentManager.h"

#include <archive.h>
#include <archive_entry.h>
#include <benchmark/benchmark.h>
#include <xercesc/util/PlatformUtils.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Builds one document and times the writing of its editor archive in two ways. The first benchmark
// runs the whole generation and, with the clock stopped, reads the archive back to count its
// entries and deletes it. The second generates one archive before its loop, loads the entries into
// memory and times only their packing and writing, which leaves out the work of collecting them
// from the document. Both share one fixture, whose content object needs an extra reference per
// page before each generation.
constexpr int kSpreads = 10;
constexpr int kPagesPerSpread = 2;
// Item ids run from 100 to 119, one per page in page order.
constexpr int kFirstEi = 100;

const std::string kContent =
    "<ROOT nodeid=\"1\" lastid=\"3\" nodeType=\"structure\"><PIC nodeid=\"2\" nodeType=\"image\"/>"
    "<NOTE nodeid=\"3\" nodeType=\"external\">a note\nof two lines</NOTE></ROOT>";

using Entries = std::vector<std::pair<std::string, std::string>>;

// The entries of a gzip tar, in order.
Entries ReadEntries(const std::filesystem::path& file)
{
    // A file that cannot be opened gives an empty list, and reading stops at the first header that
    // does not return ARCHIVE_OK, which includes the normal end of the archive.
    Entries entries;
    struct archive* reader = archive_read_new();
    archive_read_support_filter_all(reader);
    archive_read_support_format_all(reader);
    if (archive_read_open_filename(reader, file.c_str(), 65536) == ARCHIVE_OK) {
        struct archive_entry* entry = nullptr;
        while (archive_read_next_header(reader, &entry) == ARCHIVE_OK) {
            std::string bytes(static_cast<std::size_t>(archive_entry_size(entry)), '\0');
            archive_read_data(reader, bytes.data(), bytes.size());
            // The name is copied into the list here because libarchive reuses the entry for the
            // next header.
            entries.emplace_back(archive_entry_pathname(entry), std::move(bytes));
        }
    }
    archive_read_free(reader);
    return entries;
}

// The entries as a gzip restricted-pax tar of regular files, mode 0644.
bool WriteEntries(const std::filesystem::path& file, const Entries& entries)
{
    struct archive* writer = archive_write_new();
    // The chain stops at the first failing step; the loop below then writes nothing, but the
    // writer is still closed and freed.
    bool written = archive_write_add_filter_gzip(writer) == ARCHIVE_OK
        && archive_write_set_format_pax_restricted(writer) == ARCHIVE_OK
        && archive_write_open_filename(writer, file.c_str()) == ARCHIVE_OK;
    for (const auto& [name, bytes] : entries) {
        if (!written)
            break;
        struct archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname_utf8(entry, name.c_str());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        // A tar header carries the size ahead of the data, so it has to be set before the header
        // is written.
        archive_entry_set_size(entry, static_cast<la_int64_t>(bytes.size()));
        // A short write counts as a failure, just like an error code.
        written = archive_write_header(writer, entry) == ARCHIVE_OK
            && archive_write_data(writer, bytes.data(), bytes.size()) == static_cast<la_ssize_t>(bytes.size());
        archive_entry_free(entry);
    }
    // Close stands first in the condition so that it runs even after a failed entry. It also
    // flushes the remaining output, so its own failure makes the result false.
    written = archive_write_close(writer) == ARCHIVE_OK && written;
    archive_write_free(writer);
    return written;
}

// One host, profile folder and document for the program; every item's content is kContent.
struct Fixture {
    Fixture() : builder({612, 792, false, kPagesPerSpread}), text(builder)
    {
        XERCES_CPP_NAMESPACE::XMLPlatformUtils::Initialize();
        home.UseAsHome();
        InstallTestBlobs();
        InstallWorkspaceFake<FakeModelUtils>();
        contents = InstallWorkspaceFake<FakeZelContentManager>();
        // Counting starts at 1 because the builder already has its first spread: 1 + 9 spreads of
        // two pages give the 20 pages.
        for (int s = 1; s < kSpreads; ++s)
            builder.AddSpread(kPagesPerSpread);
        document = KelDocument(builder.GetDocument());
        const std::filesystem::path png = home.Path() / "picture.png";
        // The stream is a temporary, closed at the end of this statement, so the picture is
        // complete on disk before the loop places it.
        std::ofstream(png, std::ios::binary) << kel_png_answer::PngBytes();
        int n = 0;
        for (const hs::UID pageUid : builder.GetPages()) {
            KelPage page(hs::UIDRef(builder.GetDataBase(), pageUid));
            page.SetPageId(1000 + n);
            // The shared id ties a page's parts together: for n = 3, item 103 is registered with
            // page id 1003, and both the picture frame and the text frame carry 103.
            const int eiId = kFirstEi + n;
            document.SetEiInfo(eiId, n + 1, page.GetPageId(), false, false);
            KelPageItem picture(page.CreateFrame(40, 40, 200, 120, false).GetUIDRef());
            picture.SetEiId(eiId);
            picture.SetTagIndex(2);
            picture.SetPreviewName(L"picture-" + std::to_wstring(n) + L".png");
            // The last argument is true for even n, so ten of the twenty pictures take each form.
            builder.AddPlacedFile(picture.GetUIDRef().GetUID(), hs::IDFile(png), n % 2 == 0);
            std::string paragraphs;
            for (int p = 0; p < 20; ++p)
                paragraphs += "A paragraph of the story on this page, long enough to wrap once.\r";
            const hs::UID spread = builder.GetSpreads()[static_cast<std::size_t>(n / kPagesPerSpread)];
            // Horizontal positions count across the spread, so a right-hand page starts at 612.
            // For n = 5 the frame goes on spread index 2 with its left edge at 652 and its right
            // edge at 1152.
            const double left = (n % kPagesPerSpread) * 612.0 + 40;
            KelPageItem body(hs::UIDRef(builder.GetDataBase(),
                                        text.AddTextFrame(spread, {left, 200, left + 500, 700}, text.AddStory(paragraphs))));
            body.SetEiId(eiId);
            ++n;
        }
        // The fixture keeps this object's first reference for its whole life and gives it up in
        // the destructor; the references added in Generate are for the item trees.
        content = new KelXMLContent(6, kFirstEi, 102);
        content->SetDocumentFromBuffer(reinterpret_cast<const std::uint8_t*>(kContent.data()), kContent.size());
        contents->getContentAnswer = content;
    }
    ~Fixture() { content->Release(); }

    // The editor file written anew; its path.
    std::filesystem::path Generate()
    {
        // Each item's tree takes the answer's reference and releases it.
        for (std::size_t i = 0; i < builder.GetPages().size(); ++i)
            content->AddRef();
        // A new util per call; the path is asked for only after generation and returned by value,
        // so it stays valid once the util is gone. Deleting the file is left to the caller.
        ZelContentManagerUtil util(document, 77);
        util.GenerateEditorFileDocument();
        return util.GetArchivePath();
    }

    hs::TestHost host;
    TestTemporaryHome home;
    hs::DocBuilder builder;
    hs::TextBuilder text;
    KelDocument document;
    FakeZelContentManager* contents = nullptr;
    KelXMLContent* content = nullptr;
};

Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

void BM_EditorFileGeneration(benchmark::State& state)
{
    Fixture& fixture = TheFixture();
    std::size_t entries = 0;
    for (auto _ : state) {
        const std::filesystem::path file = fixture.Generate();
        // Reading back and deleting are kept off the clock, and the deletion means archives do not
        // pile up over the iterations.
        state.PauseTiming();
        entries = ReadEntries(file).size();
        std::filesystem::remove(file);
        state.ResumeTiming();
    }
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_EditorFileGeneration)->Unit(benchmark::kMillisecond);

void BM_SameEntriesWithLibarchive(benchmark::State& state)
{
    Fixture& fixture = TheFixture();
    const std::filesystem::path generated = fixture.Generate();
    const Entries entries = ReadEntries(generated);
    std::filesystem::remove(generated);
    // Each iteration overwrites this one file, which is removed after the loop.
    const std::filesystem::path file = fixture.home.Path() / "direct.tgz";
    for (auto _ : state) {
        if (!WriteEntries(file, entries))
            state.SkipWithError("libarchive could not write the entries");
    }
    std::filesystem::remove(file);
    state.counters["entries"] = static_cast<double>(entries.size());
    // Adds up the unpacked contents, not the size of the compressed file.
    std::size_t bytes = 0;
    for (const auto& entry : entries)
        bytes += entry.second.size();
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SameEntriesWithLibarchive)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
