// Joining single pages of PDF files with their page labels, checked with the PDF library's own
// command-line tool.

#include "InDesignModel/Core/VyPDFDocument.h"

#include "CommandOutput.h"
#include "TestPdfWriter.h"
#include "TestTemporaryHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// A PDF of `pages` pages of 200 x 200 points without page labels; `orphan` adds an object that no
// page refers to.
fs::path WritePdf(const fs::path& file, int pages, bool orphan = false)
{
    TestPdfWriter writer;
    // The extra dictionary shows up in the file as "/Kind", the text the test of unreferenced
    // objects searches for.
    if (orphan)
        writer.AddDictionary(4711);
    for (int i = 0; i < pages; ++i)
        writer.AddPage(200, 200, "0 0 1 rg 10 10 50 50 re f\n");
    writer.Save(file.string(), false);
    return file;
}

// One page whose labels are lower-case roman from the start; written by hand, repaired on opening.
fs::path WriteRomanPdf(const fs::path& file)
{
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before its path is returned. It has no cross-reference table, so a reader has to rebuild one
    // from the objects.
    std::ofstream(file, std::ios::binary)
        << "%PDF-1.4\n"
           "1 0 obj << /Type /Catalog /Pages 2 0 R /PageLabels << /Nums [0 << /S /r >>] >> >> endobj\n"
           "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
           "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >> endobj\n"
           "trailer << /Root 1 0 R /Size 4 >>\n%%EOF\n";
    return file;
}

std::string Mutool(const std::string& arguments)
{
    // Error output is dropped, so warnings do not mix into the text the tests compare. A failing
    // run shows up as missing text.
    return CommandOutput("mutool " + arguments + " 2>/dev/null");
}

// The labels as "mutool show" prints them, white space removed.
std::string PageLabels(const fs::path& file)
{
    const std::string shown = Mutool("show '" + file.string() + "' trailer/Root/PageLabels");
    return std::regex_replace(shown, std::regex("\\s+"), "");
}

// -1 stands for "no page count found". No test expects it, so a file that mutool cannot read fails
// the comparison.
int PageCount(const fs::path& file)
{
    std::smatch match;
    const std::string info = Mutool("info '" + file.string() + "'");
    return std::regex_search(info, match, std::regex("Pages: (\\d+)")) ? std::stoi(match[1]) : -1;
}

// Sources and results share one temporary folder per test, and Path gives the names in it.
class VyPDFDocumentTest : public ::testing::Test
{
protected:
    fs::path Path(const std::string& name) const { return folder_.Path() / name; }

    TestTemporaryHome folder_;
};

// Each entry in Nums pairs a page index of the result with a label: /S/D is decimal and /St the
// first number. Every source here gives its page 0, so each entry starts at 1 and the three pages
// all read "1".
TEST_F(VyPDFDocumentTest, JoiningLabelLessPagesNumbersThemDecimallyFromOne)
{
    VyPDFDocument document;
    ASSERT_TRUE(document.Open(WritePdf(Path("1.pdf"), 1).wstring()));
    ASSERT_TRUE(document.AppendPage(WritePdf(Path("2.pdf"), 1).wstring(), 0));
    ASSERT_TRUE(document.AppendPage(WritePdf(Path("3.pdf"), 1).wstring(), 0));
    EXPECT_EQ(document.GetPageCount(), 3);
    ASSERT_TRUE(document.Save(Path("out.pdf").wstring()));
    EXPECT_EQ(PageCount(Path("out.pdf")), 3);
    EXPECT_EQ(PageLabels(Path("out.pdf")), "<</Nums[0<</S/D/St1>>1<</S/D/St1>>2<</S/D/St1>>]>>");
}

TEST_F(VyPDFDocumentTest, ASourcesOwnLabelsAreCopied)
{
    VyPDFDocument document;
    ASSERT_TRUE(document.Open(WritePdf(Path("1.pdf"), 1).wstring()));
    ASSERT_TRUE(document.AppendPage(WriteRomanPdf(Path("roman.pdf")).wstring(), 0));
    // Index 2 is the third page of its source, so without labels of its own it is numbered 3
    // (/St3). The roman page before it keeps its /S/r entry, with no /St added.
    ASSERT_TRUE(document.AppendPage(WritePdf(Path("3.pdf"), 3).wstring(), 2));
    ASSERT_TRUE(document.Save(Path("out.pdf").wstring()));
    EXPECT_EQ(PageLabels(Path("out.pdf")), "<</Nums[0<</S/D/St1>>1<</S/r>>2<</S/D/St3>>]>>");
    EXPECT_EQ(PageCount(Path("out.pdf")), 3);
}

TEST_F(VyPDFDocumentTest, AppendPagesTakesEveryPageInOrder)
{
    VyPDFDocument document;
    ASSERT_TRUE(document.Open(WritePdf(Path("1.pdf"), 1).wstring()));
    // The three pages are numbered by their place in the source: after the first document's own
    // St1 follow St1, St2 and St3.
    ASSERT_TRUE(document.AppendPages(WritePdf(Path("three.pdf"), 3).wstring(), true));
    ASSERT_TRUE(document.Save(Path("out.pdf").wstring()));
    EXPECT_EQ(PageCount(Path("out.pdf")), 4);
    EXPECT_EQ(PageLabels(Path("out.pdf")), "<</Nums[0<</S/D/St1>>1<</S/D/St1>>2<</S/D/St2>>3<</S/D/St3>>]>>");
}

TEST_F(VyPDFDocumentTest, FailuresLeaveNothingHalfDone)
{
    const fs::path good = WritePdf(Path("1.pdf"), 1);
    std::ofstream(Path("corrupt.pdf"), std::ios::binary) << "this is no PDF at all";
    VyPDFDocument document;
    EXPECT_FALSE(document.AppendPage(good.wstring(), 0)) << "nothing open";
    EXPECT_FALSE(document.Save(Path("none.pdf").wstring()));
    EXPECT_FALSE(fs::exists(Path("none.pdf")));

    ASSERT_TRUE(document.Open(good.wstring()));
    EXPECT_FALSE(document.AppendPage(Path("corrupt.pdf").wstring(), 0));
    EXPECT_FALSE(document.AppendPage(Path("missing.pdf").wstring(), 0));
    // The source has one page, so 0 is its only valid index.
    EXPECT_FALSE(document.AppendPage(good.wstring(), 1)) << "beyond the source's pages";
    EXPECT_FALSE(document.AppendPages(Path("corrupt.pdf").wstring(), false));
    // One count after four failed appends: had any of them added a page, it would show here.
    EXPECT_EQ(document.GetPageCount(), 1);
    EXPECT_FALSE(document.Save((Path("no-such-folder") / "out.pdf").wstring()));

    // A failed Open does not fall back to the document opened before, so a caller must not go on
    // appending after it.
    EXPECT_FALSE(document.Open(Path("missing.pdf").wstring()));
    EXPECT_FALSE(document.IsOpen()) << "the previous document is closed";
    EXPECT_FALSE(document.Open(Path("corrupt.pdf").wstring()));
}

// An append that fails once the labels were reached (a page index the source lacks, a page tree
// entry whose page object is missing) takes its label back: the next appended page is labelled
// once, and no empty page stands in for the missing one.
TEST_F(VyPDFDocumentTest, AFailedAppendLeavesNoLabelForTheNextPage)
{
    // The page tree lists object 3, which the file does not define. A reader finds a page count of
    // 1 but no page behind it.
    const fs::path broken = Path("broken.pdf");
    std::ofstream(broken, std::ios::binary)
        << "%PDF-1.4\n"
           "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
           "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
           "trailer << /Root 1 0 R /Size 3 >>\n%%EOF\n";
    VyPDFDocument document;
    ASSERT_TRUE(document.Open(WritePdf(Path("1.pdf"), 1).wstring()));
    const fs::path two = WritePdf(Path("2.pdf"), 2);
    EXPECT_FALSE(document.AppendPage(two.wstring(), 2)) << "beyond the source's pages";
    EXPECT_FALSE(document.AppendPage(two.wstring(), -1));
    EXPECT_FALSE(document.AppendPage(broken.wstring(), 0)) << "no page object";
    // Index 1 gives the label St2 at page index 1 of the result. A label left by one of the three
    // failed appends would shift it or add an entry.
    ASSERT_TRUE(document.AppendPage(two.wstring(), 1));
    ASSERT_TRUE(document.Save(Path("out.pdf").wstring()));
    EXPECT_EQ(PageCount(Path("out.pdf")), 2);
    EXPECT_EQ(PageLabels(Path("out.pdf")), "<</Nums[0<</S/D/St1>>1<</S/D/St2>>]>>");
}

TEST_F(VyPDFDocumentTest, SavingDropsUnreferencedObjects)
{
    const fs::path source = WritePdf(Path("orphan.pdf"), 1, true);
    std::ifstream in(source, std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Without this check the later search for "/Kind" would prove nothing, as it would also
    // succeed if the orphan had never been written.
    ASSERT_NE(before.find("/Kind"), std::string::npos) << "the control holds the orphan";
    VyPDFDocument document;
    ASSERT_TRUE(document.Open(source.wstring()));
    ASSERT_TRUE(document.Save(Path("out.pdf").wstring()));
    std::ifstream saved(Path("out.pdf"), std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after.find("/Kind"), std::string::npos);
    EXPECT_LT(after.size(), before.size());
}

// A second thread keeps formatting a number while this one joins pages, to notice a library call
// that switches the locale of the process instead of that of its own thread.
TEST_F(VyPDFDocumentTest, OtherThreadsAndTheGlobalLocaleKeepTheirLocale)
{
    // The Spanish locale writes a decimal comma, so 2.5 becomes "2,5", and a switch to a locale
    // with a point is visible in plain output.
    if (std::setlocale(LC_ALL, "es_ES.UTF-8") == nullptr)
        GTEST_SKIP() << "es_ES.UTF-8 is not installed";
    const fs::path first = WritePdf(Path("1.pdf"), 1);
    const fs::path page = WritePdf(Path("p.pdf"), 1);
    std::atomic<bool> done{false};
    std::atomic<int> wrongFormats{0};
    std::thread watcher([&] {
        // The condition comes last, so at least one number is checked even if the main thread is
        // done before the watcher starts.
        do {
            char text[16];
            std::snprintf(text, sizeof text, "%.1f", 2.5);
            if (std::string(text) != "2,5")
                ++wrongFormats;
        } while (!done);
    });
    VyPDFDocument document;
    bool joined = document.Open(first.wstring());
    // Twenty appends give the watcher a longer time to see a switch, and the loop stops at the
    // first failure. No ASSERT may stand between the start of the thread and its join: returning
    // with a joinable thread would end the process.
    for (int i = 0; i < 20 && joined; ++i)
        joined = document.AppendPage(page.wstring(), 0);
    joined = joined && document.Save(Path("out.pdf").wstring());
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 2.5);
    const std::string afterHere(text);
    done = true;
    watcher.join();
    // A null locale name only queries. The result is copied into a string, because the next
    // setlocale call may overwrite it.
    const std::string global = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_ALL, "C");
    EXPECT_TRUE(joined);
    EXPECT_EQ(wrongFormats.load(), 0);
    EXPECT_EQ(afterHere, "2,5") << "the calling thread gets its locale back";
    EXPECT_EQ(global, "es_ES.UTF-8");
    // The page of the opened file plus the twenty appended ones.
    EXPECT_EQ(PageCount(Path("out.pdf")), 21);
}

} // namespace
