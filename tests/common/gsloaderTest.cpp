// The in-process Ghostscript delegate against the real library, and the image library's readers
// going through it.

#include "common/gsloader.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <Magick++.h>
#include <gtest/gtest.h>

#include "TestPdfWriter.h"
#include "common/ScopedTempFolder.h"
#include "common/detail/GsLoaderTesting.h"

namespace
{

namespace fs = std::filesystem;
using MagickLib::DelegateInfo;
using MagickLib::ExceptionInfo;

// A 100 x 50 point drawing.
const char* const kEps = "%!PS-Adobe-3.0 EPSF-3.0\n"
                         "%%BoundingBox: 0 0 100 50\n"
                         "0.2 0.4 0.8 setrgbcolor 10 10 80 30 rectfill\n"
                         "%%EOF\n";
// A one-page program on a 200 x 100 point page.
const char* const kPostScript = "%!PS\n"
                                "<< /PageSize [200 100] >> setpagedevice\n"
                                "1 0 0 setrgbcolor 20 20 160 60 rectfill\n"
                                "showpage\n";

// A file that cannot be opened reads as an empty string, so a missing output shows up as a failed
// size or content check and not as an exception.
std::string ReadGsFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary that closes at the end of its statement, so the whole text is in the
// file before a delegate opens it.
void WriteGsFile(const fs::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary) << text;
}

// Raster records are looked up with an empty encode. A pair without a record throws, so a wrong
// row in a test fails by name and never runs some other command.
const GhostscriptDelegateRecord& Record(const std::string& decode, const std::string& encode)
{
    for (const GhostscriptDelegateRecord& record : GetGhostscriptDelegateRecords())
        if (decode == record.decode && encode == record.encode)
            return record;
    throw std::runtime_error("no record " + decode + " to " + encode);
}

// A raster record's command as the image library's reader fills it in.
std::string RasterCommand(const std::string& decode, const fs::path& output, const fs::path& input)
{
    char command[4096];
    // The record's command is itself the format string, so its placeholders must match these
    // arguments in type and order: two unsigned numbers, two texts, then the output path and the
    // input path.
    std::snprintf(command, sizeof(command), Record(decode, "").commands, 4u, 4u, "72x72", "",
                  output.c_str(), input.c_str());
    return command;
}

// A conversion record's command with "%o" and "%i" replaced.
std::string ConversionCommand(const GhostscriptDelegateRecord& record, const fs::path& output, const fs::path& input)
{
    std::string command = record.commands;
    // Each placeholder is replaced once, at its first place. The search for "%i" runs over text
    // that already holds the output path, so that path must not contain "%i". A command that lacks
    // either placeholder makes replace throw std::out_of_range.
    command.replace(command.find("%o"), 2, output.string());
    command.replace(command.find("%i"), 2, input.string());
    return command;
}

/** The result of one delegate call with its own exception record. */
struct Outcome
{
    unsigned int result = 0;
    MagickLib::ExceptionType severity = MagickLib::UndefinedException;
    std::string reason;
    std::string description;
};

// Runs one command with a fresh exception record, so nothing recorded by an earlier call can show
// up in this outcome, and threads calling it share no record.
Outcome Invoke(const std::string& command, bool verbose = false)
{
    ExceptionInfo exception;
    MagickLib::GetExceptionInfo(&exception);
    Outcome outcome;
    outcome.result = VyInvokePostscriptDelegate(verbose ? 1 : 0, command.c_str(), &exception);
    outcome.severity = exception.severity;
    // Both texts stay null when nothing was recorded, and a std::string must not be built from
    // null. They are copied here because destroying the record below frees them.
    outcome.reason = exception.reason != nullptr ? exception.reason : "";
    outcome.description = exception.description != nullptr ? exception.description : "";
    MagickLib::DestroyExceptionInfo(&exception);
    return outcome;
}

/** A temporary folder with an EPS file, a PostScript program and a two-page PDF made with MuPDF. */
class GsLoaderTest : public ::testing::Test
{
protected:
    // Runs once, before the first case of the suite. The case that registers the delegates a
    // second time relies on this having been the first.
    static void SetUpTestSuite() { InitializeImageLibrary(nullptr); }

    // Rewrites the three inputs before each case. The two PDF pages differ in size, 200 x 100 and
    // 300 x 300 points, so the size of a rendered picture tells which page it came from.
    void SetUp() override
    {
        WriteGsFile(Eps(), kEps);
        WriteGsFile(PostScript(), kPostScript);
        TestPdfWriter writer;
        writer.AddPage(200, 100, FillRectangle(0, 0.5, 0, 10, 10, 100, 50));
        writer.AddPage(300, 300, FillRectangle(1, 0, 0, 10, 10, 100, 50));
        writer.Save(Pdf().string());
    }

    fs::path File(const std::string& name) const { return folder_.Path() / name; }
    fs::path Eps() const { return File("drawing.eps"); }
    fs::path PostScript() const { return File("program.ps"); }
    fs::path Pdf() const { return File("pages.pdf"); }

    ScopedTempFolder folder_;
};

TEST_F(GsLoaderTest, RasterRecordRendersAPng)
{
    const fs::path output = File("out.png");
    const Outcome outcome = Invoke(RasterCommand("gs-color+alpha", output, Eps()));
    EXPECT_EQ(outcome.result, 1u) << outcome.reason << ": " << outcome.description;
    EXPECT_EQ(outcome.severity, MagickLib::UndefinedException);
    const std::string png = ReadGsFile(output);
    // An assertion and not an expectation, since substr(1, 3) on an empty string would throw. The
    // letters "PNG" follow one leading byte in the 8-byte signature.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_TRUE(gsloader_detail::IsLibraryLoaded());
}

TEST_F(GsLoaderTest, ConversionRecordsWriteTheirFiles)
{
    struct Row
    {
        const char* decode;
        const char* encode;
        // The first four bytes the output must have. PostScript and EPS both start with "%!PS", so
        // for those rows this shows that PostScript was written, not which of the two kinds.
        const char* magic;
    };
    const Row rows[] = {
        {"eps", "pdf", "%PDF"}, {"eps", "ps", "%!PS"},  {"pdf", "eps", "%!PS"},
        {"pdf", "ps", "%!PS"},  {"ps", "eps", "%!PS"}, {"ps", "pdf", "%PDF"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.decode) + " to " + row.encode);
        const fs::path input = std::string(row.decode) == "eps" ? Eps() : std::string(row.decode) == "ps" ? PostScript() : Pdf();
        // The name joins both formats, as in "eps-to.pdf", so no row can pass on a file written by
        // another row.
        const fs::path output = File(std::string(row.decode) + "-to." + row.encode);
        const Outcome outcome = Invoke(ConversionCommand(Record(row.decode, row.encode), output, input));
        EXPECT_EQ(outcome.result, 1u) << outcome.reason << ": " << outcome.description;
        // An output that was not written gives an empty string here, which differs from the magic
        // and fails the row without throwing.
        EXPECT_EQ(ReadGsFile(output).substr(0, 4), row.magic);
    }
}

TEST_F(GsLoaderTest, MissingLibraryOrEntryPointGivesZeroAndRecordsNothing)
{
    // The second library exists but has none of Ghostscript's entry points.
    for (const char* name : {"libgs-not-there.so.10", "libz.so.1"}) {
        SCOPED_TRACE(name);
        // The name is kept outside the fixture and applies to later calls too, which is why it is
        // put back after the loop.
        gsloader_detail::SetLibraryName(name);
        const fs::path output = File("missing.png");
        const Outcome outcome = Invoke(RasterCommand("gs-color", output, Eps()));
        EXPECT_EQ(outcome.result, 0u);
        // A library that cannot be used leaves the exception record as it was initialised, unlike
        // a failing run, which records a DelegateError. The caller can tell the two zeros apart by
        // this.
        EXPECT_EQ(outcome.severity, MagickLib::UndefinedException) << outcome.reason;
        EXPECT_FALSE(gsloader_detail::IsLibraryLoaded());
        EXPECT_FALSE(fs::exists(output));
    }
    // Later cases need the real library again. The successful run that follows also shows that the
    // two failed loads are not remembered.
    gsloader_detail::SetLibraryName("libgs.so.10");
    EXPECT_EQ(Invoke(RasterCommand("gs-color", File("back.ppm"), Eps())).result, 1u);
}

TEST_F(GsLoaderTest, FailingRunRecordsADelegateErrorWithTheCommand)
{
    const std::string command = RasterCommand("gs-gray", File("none.pgm"), File("no-such-input.ps"));
    const Outcome outcome = Invoke(command);
    EXPECT_EQ(outcome.result, 0u);
    EXPECT_EQ(outcome.severity, MagickLib::DelegateError);
    EXPECT_EQ(outcome.reason, "Postscript delegate failed");
    // The description is the complete command as it was passed in, with its paths, so a failure
    // can be traced to its input.
    EXPECT_EQ(outcome.description, command);

    // An empty command has no words to run.
    const Outcome empty = Invoke("   ");
    EXPECT_EQ(empty.result, 0u);
    EXPECT_EQ(empty.reason, "Failed to allocate argument list.");
}

TEST_F(GsLoaderTest, VerboseListingShowsTheWordsAfterTheFirstWithoutTheirQuotes)
{
    // The folder and the input both have a space in their names. If the quotes were not honoured,
    // each path would split into two words and the run would fail.
    fs::create_directory(File("out dir"));
    WriteGsFile(File("in put.eps"), kEps);
    const fs::path output = File("out dir") / "listed.png";
    // Single quotes keep a word whole as double quotes do.
    const std::string command = "gs -q -dBATCH -dSAFER -dNOPAUSE -sDEVICE=pngalpha -r72 \"-sOutputFile=" +
                                output.string() + "\" -- '" + File("in put.eps").string() + "' -c quit";
    ::testing::internal::CaptureStderr();
    const Outcome outcome = Invoke(command, true);
    const std::string listing = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(outcome.result, 1u) << outcome.reason;
    EXPECT_GT(ReadGsFile(output).size(), 0u);
    // The label stands in place of the first word, "gs". The other words each appear in double
    // quotes, whether the command gave them single quotes, double quotes or none, and no line
    // break ends the listing.
    EXPECT_EQ(listing, "[ghostscript library] \"-q\" \"-dBATCH\" \"-dSAFER\" \"-dNOPAUSE\" \"-sDEVICE=pngalpha\" "
                       "\"-r72\" \"-sOutputFile=" +
                           output.string() + "\" \"--\" \"" + File("in put.eps").string() + "\" \"-c\" \"quit\"");
}

TEST_F(GsLoaderTest, FourThreadsConvertingAtOnceAllSucceed)
{
    // The library counts its runs for the process: the suite's earlier cases ran it too.
    const int runsBefore = gsloader_detail::GetRunCount();
    // Sized before the threads start: each thread writes only its own element and the vector never
    // reallocates, so no lock is needed.
    std::vector<Outcome> outcomes(4);
    std::vector<std::thread> threads;
    // The index is captured by value because the loop changes it while earlier threads may still
    // be starting. Even threads read the EPS file and odd ones the PDF, each into its own output.
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&, i] {
            const fs::path input = i % 2 == 0 ? Eps() : Pdf();
            outcomes[i] = Invoke(RasterCommand("gs-color+alpha", File("thread" + std::to_string(i) + ".png"), input));
        });
    // The outcomes may be read only after all the threads have ended.
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(outcomes[i].result, 1u) << outcomes[i].reason;
        EXPECT_GT(ReadGsFile(File("thread" + std::to_string(i) + ".png")).size(), 0u);
    }
    // Exactly four more runs: each call reached the interpreter once, with none skipped or
    // repeated.
    EXPECT_EQ(gsloader_detail::GetRunCount() - runsBefore, 4);
}

TEST_F(GsLoaderTest, RegisteringTwiceLeavesOneRecordOfEachWithTheRegisteredCommand)
{
    // The suite registered once at initialisation; this is the second time.
    ExceptionInfo exception;
    MagickLib::GetExceptionInfo(&exception);
    // Asks with wildcards for the head of the delegate list and follows the next pointers, so it
    // counts the entries of other programs as well as Ghostscript's.
    const auto countAll = [&] {
        int count = 0;
        for (const DelegateInfo* p = MagickLib::GetDelegateInfo("*", "*", &exception); p != nullptr; p = p->next)
            ++count;
        return count;
    };
    const int before = countAll();
    RegisterGhostscriptDelegates();
    EXPECT_EQ(countAll(), before);
    for (const GhostscriptDelegateRecord& record : GetGhostscriptDelegateRecords()) {
        SCOPED_TRACE(std::string(record.decode) + " to " + record.encode);
        int found = 0;
        for (const DelegateInfo* p = MagickLib::GetDelegateInfo("*", "*", &exception); p != nullptr; p = p->next) {
            // An entry may have a null encode, while the raster records use an empty one; both are
            // compared as empty text.
            const std::string encode = p->encode != nullptr ? p->encode : "";
            // The mode is part of the match, so an entry for the same two formats with another
            // mode is not counted as a duplicate.
            if (p->decode == nullptr || record.decode != std::string(p->decode) || encode != record.encode ||
                p->mode != record.mode)
                continue;
            ++found;
            EXPECT_STREQ(p->commands, record.commands);
        }
        EXPECT_EQ(found, 1);
    }
    MagickLib::DestroyExceptionInfo(&exception);
}

TEST_F(GsLoaderTest, ImageLibraryReadsEpsAndPdfPageOneInProcess)
{
    struct Row
    {
        fs::path file;
        const char* density;
        std::size_t columns;
        std::size_t rows;
    };
    // Sizes are points times density over 72: the 100 x 50 drawing at 144 gives 200 x 100 pixels,
    // and the first PDF page, 200 x 100, gives 400 x 200 at 144 and 100 x 50 at 36.
    const Row rows[] = {
        {Eps(), "144", 200, 100},
        {Pdf(), "144", 400, 200},
        {Pdf(), "36", 100, 50},
    };
    int runs = gsloader_detail::GetRunCount();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file.string() + " at " + row.density);
        Magick::Image image;
        // Has to be set before the read, because the page is turned into pixels while it is being
        // read.
        image.density(Magick::Geometry(row.density));
        image.read(row.file.string() + (row.file == Pdf() ? "[0]" : ""));
        EXPECT_EQ(image.columns(), row.columns);
        EXPECT_EQ(image.rows(), row.rows);
        // The readers reached the in-process interpreter, not the Ghostscript program.
        EXPECT_GT(gsloader_detail::GetRunCount(), runs);
        // The count is taken again after each row, so every row has to raise it by a run of its
        // own.
        runs = gsloader_detail::GetRunCount();
    }
}

} // namespace
