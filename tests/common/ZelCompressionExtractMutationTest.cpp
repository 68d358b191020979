// Seeded mutations of a small tar: extraction answers true or false and writes nothing but the
// one output file.

#include "common/ZelCompression.h"

#include "ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(ZelCompressionExtractMutationTest, MutatedArchivesNeverWriteElsewhere)
{
    const ScopedTempFolder folder;
    const fs::path source = folder.Path() / "source";
    fs::create_directories(source);
    // The temporary stream closes at the end of the statement, so the file is complete before tar
    // reads it.
    std::ofstream(source / "a.txt") << "first entry";
    std::ofstream(source / "b.txt") << std::string(3000, 'b');
    fs::create_symlink("a.txt", source / "l.txt");
    const fs::path tar = folder.Path() / "small.tar";
    ASSERT_EQ(std::system(("tar -cf '" + tar.string() + "' -C '" + source.string() + "' a.txt l.txt b.txt").c_str()),
              0);
    std::ifstream in(tar, std::ios::binary);
    const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    const fs::path out = folder.Path() / "out";
    const fs::path mutated = folder.Path() / "mutated.tar";
    // The fixed seed gives the same mutations on each run, so the round number in a failure
    // message is enough to find the case again.
    std::mt19937 random(1512);
    int extracted = 0;
    for (int round = 0; round < 200; ++round) {
        // Each round starts from the intact archive, so damage does not add up; one to six bytes
        // are then overwritten.
        std::string bytes = original;
        const int changes = 1 + static_cast<int>(random() % 6);
        for (int i = 0; i < changes; ++i) {
            // Mostly the headers (the first 512 bytes of each entry) and their name and size fields.
            const std::size_t block = (random() % 3) * 1024;
            // The clamp keeps the index inside the archive, however short it is.
            const std::size_t at = std::min(bytes.size() - 1, block + random() % 512);
            bytes[at] = static_cast<char>(random() & 0xFF);
        }
        std::ofstream(mutated, std::ios::binary | std::ios::trunc) << bytes;
        // An emptied folder means that whatever is found below was written in this round.
        fs::remove_all(out);
        fs::create_directories(out);
        ZelCompression archive(mutated.wstring());
        if (archive.OpenForRead()) {
            // Even rounds ask for a regular file and odd rounds for the symbolic link, whose
            // header a mutation may have changed.
            const std::wstring name = (round % 2 == 0) ? L"b.txt" : L"l.txt";
            if (archive.ExtractEntry(name, (out / "result").wstring()))
                ++extracted;
        }
        for (const auto& entry : fs::directory_iterator(out)) {
            EXPECT_EQ(entry.path().filename(), "result") << "round " << round;
            // symlink_status looks at the entry itself, where a plain status would follow a link
            // to its target.
            EXPECT_FALSE(fs::is_symlink(entry.symlink_status())) << "round " << round;
        }
        EXPECT_TRUE(fs::exists(source / "a.txt"));
    }
    // If no mutated archive could be extracted, the checks above would have passed on empty
    // folders alone.
    EXPECT_GT(extracted, 0);
}

} // namespace
