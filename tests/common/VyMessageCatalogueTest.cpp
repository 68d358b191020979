/*
 * Compiles gettext catalogues in memory and reads them back through VyMessageCatalogue and through
 * the domain lookups, checking the texts found and the errors raised. One group of tests runs on
 * well-formed catalogues in both byte orders; the others damage or hand-build little-endian bytes
 * and expect the reader to refuse them. Domain bindings outlive the call that makes them, so a
 * test that binds a domain name also forgets it when it is done.
 */
#include "common/VyMessageCatalogue.h"
#include "common/VyTranslations.h"

#include "MsgfmtCatalogue.h"
#include "ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The parameter is the byte order handed to CompileCatalogue. Each test instance gets a new
// fixture, so two byte orders never write into the same folder_.
class MsgfmtByteOrders : public ::testing::TestWithParam<const char*>
{
protected:
    ScopedTempFolder folder_;
};

TEST_P(MsgfmtByteOrders, CatalogueGivesTheSameEntriesInBothByteOrders)
{
    const Bytes bytes = CompileCatalogue(SampleCatalogueSource(), GetParam(), folder_.Path() / "sample.mo");
    const Bytes nativeMagic = {0xDE, 0x12, 0x04, 0x95};
    ASSERT_GE(bytes.size(), 4u);
    // The magic number 0x950412de stored low byte first reads DE 12 04 95, so the first four bytes
    // match exactly when the order is little. This proves that the compiler honoured the
    // parameter; otherwise both runs could test the same layout.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4) == nativeMagic, std::string(GetParam()) == "little");

    const VyMessageCatalogue catalogue = VyMessageCatalogue::Parse(bytes.data(), bytes.size());
    EXPECT_EQ(catalogue.GetPluralCount(), 3);
    EXPECT_EQ(catalogue.GetPluralExpression(), "(n==1 ? 0 : 1)");
    EXPECT_EQ(catalogue.GetEntryCount(), 4u) << "the header is not an entry";
    EXPECT_EQ(catalogue.Find(""), nullptr);
    EXPECT_STREQ(catalogue.Find("Open"), "Abrir");
    // A gettext key with a context is the context, the byte 4 and the source text. The same "Open"
    // therefore has two translations that must not be mixed up.
    EXPECT_STREQ(catalogue.Find("element\x04Open"), "Abierto");
    EXPECT_EQ(catalogue.Find("file"), nullptr) << "a plural entry is stored under singular\\0plural";
    // The length is given because the key holds a zero byte: 4 + 1 + 5 = 10. Built from the bare
    // literal, the string would end after "file" and miss the entry.
    EXPECT_STREQ(catalogue.Find(std::string("file\0files", 10)), "archivo");

    // The same through a domain bound from memory.
    const std::string domain = std::string("sample-") + GetParam();
    BindDomainToMemory(domain.c_str(), bytes.data(), bytes.size());
    EXPECT_STREQ(GetTextInDomain(domain.c_str(), nullptr, "Open"), "Abrir");
    // An empty context counts as no context, while an unknown one falls back to the source text
    // and not to the entry without a context.
    EXPECT_STREQ(GetTextInDomain(domain.c_str(), "", "Open"), "Abrir");
    EXPECT_STREQ(GetTextInDomain(domain.c_str(), "element", "Open"), "Abierto");
    EXPECT_STREQ(GetTextInDomain(domain.c_str(), "other", "Open"), "Open");
    EXPECT_STREQ(GetTextInDomain(domain.c_str(), nullptr, "file"), "file");
    EXPECT_STREQ(GetTextInDomain(domain.c_str(), nullptr, "Größe"), "Tamaño €");
    // The wide variant must convert the key to the catalogue's UTF-8 and the result back; the
    // second text has characters outside ASCII on both sides.
    EXPECT_EQ(TranslateInDomain(domain.c_str(), L"element", L"Open"), L"Abierto");
    EXPECT_EQ(TranslateInDomain(domain.c_str(), nullptr, L"Gr\u00F6\u00DFe"), L"Tama\u00F1o \u20AC");
    ForgetDomain(domain.c_str());
}

// A plural count that is no number leaves the count at 2, but the expression after it is still
// read, without its closing semicolon, and the entries stay usable.
TEST_P(MsgfmtByteOrders, UnreadablePluralCountKeepsTwo)
{
    const std::string source = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                               "\"Plural-Forms: nplurals=x; plural=n>1;\\n\"\n\nmsgid \"Open\"\nmsgstr \"Abrir\"\n";
    const Bytes bytes = CompileCatalogue(source, GetParam(), folder_.Path() / "x.mo");
    const VyMessageCatalogue catalogue = VyMessageCatalogue::Parse(bytes.data(), bytes.size());
    EXPECT_EQ(catalogue.GetPluralCount(), 2);
    EXPECT_EQ(catalogue.GetPluralExpression(), "n>1");
    EXPECT_STREQ(catalogue.Find("Open"), "Abrir");
}

INSTANTIATE_TEST_SUITE_P(LittleAndBig, MsgfmtByteOrders, ::testing::Values("little", "big"),
                         [](const auto& info) { return std::string(info.param); });

// Writes low byte first whatever the host's order, so it fits only catalogues compiled as
// "little". at() throws if a wrong offset would leave the buffer.
void SetWord(Bytes& bytes, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t Word(const Bytes& bytes, std::size_t offset)
{
    // The top byte is cast before its shift because a byte of 0x80 or more, promoted to int, would
    // be shifted into the sign bit.
    return bytes.at(offset) | bytes.at(offset + 1) << 8 | bytes.at(offset + 2) << 16 |
           static_cast<std::uint32_t>(bytes.at(offset + 3)) << 24;
}

// One way to spoil a good little-endian catalogue, with the error text it must lead to.
struct Damage
{
    const char* name;
    std::function<void(Bytes&)> apply;
    std::string error; // the path of the file is appended where marked with a trailing ": "
};

// The offsets follow the MO header: entry count at 8, source table at 12, translation table at 16.
// A table row is a length word and then an offset word, so row 1 has its offset at 8 + 4. Some
// values aim at 32-bit overflow: 0x20000000 rows of 8 bytes are 2^32 bytes, which would wrap to 0
// and pass a careless size check.
const std::vector<Damage> kDamages = {
    {"20 bytes", [](Bytes& b) { b.resize(20); }, "MO buffer too small"},
    {"bad magic", [](Bytes& b) { b[0] ^= 0xFF; }, "Invalid MO magic number"},
    {"source table past the end", [](Bytes& b) { SetWord(b, 12, static_cast<std::uint32_t>(b.size() + 1)); },
     "MO string table outside buffer"},
    {"translation table past the end", [](Bytes& b) { SetWord(b, 16, 0xFFFFFFF0u); },
     "MO string table outside buffer"},
    {"truncated table", [](Bytes& b) { SetWord(b, 8, 0x20000000u); }, "MO string table truncated"},
    {"string offset past the end",
     [](Bytes& b) { SetWord(b, Word(b, 12) + 8 + 4, static_cast<std::uint32_t>(b.size() + 1)); },
     "String exceeds buffer bounds"},
    {"string length past the end",
     [](Bytes& b) { SetWord(b, Word(b, 16) + 16, 0xFFFFFFFFu); }, "String exceeds buffer bounds"},
    {"two entries on the same bytes",
     [](Bytes& b) {
         const std::uint32_t table = Word(b, 16);
         // Gives every later translation the length and offset of row 0. Each string alone lies
         // inside the buffer, so only the sum of the lengths can reveal the damage.
         for (std::uint32_t i = 1; i < Word(b, 8); ++i) {
             SetWord(b, table + 8 * i, Word(b, table));
             SetWord(b, table + 8 * i + 4, Word(b, table + 4));
         }
     },
     "MO strings exceed buffer size"},
    {"empty file", [](Bytes& b) { b.clear(); }, "MO file is empty or unreadable: "},
};

TEST(VyMessageCatalogue, DamagedCataloguesRaiseTheirTextsAlsoFromALookup)
{
    ScopedTempFolder folder;
    const Bytes good = CompileCatalogue(SampleCatalogueSource(), "little", folder.Path() / "good.mo");
    const std::filesystem::path damagedPath = folder.Path() / "xx" / "LC_MESSAGES" / "Damaged.mo";
    std::filesystem::create_directories(damagedPath.parent_path());
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        Bytes bytes = good;
        damage.apply(bytes);
        {
            // The inner block closes the stream, so the whole file is on disk before the lookup
            // reads it.
            std::ofstream out(damagedPath, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        const std::string expected =
            damage.error.ends_with(": ") ? damage.error + damagedPath.string() : damage.error;
        // An empty buffer is left to the lookup below, since its error names a file and Parse
        // knows none.
        if (!bytes.empty()) {
            try {
                VyMessageCatalogue::Parse(bytes.data(), bytes.size());
                ADD_FAILURE() << "parsing raised nothing";
            } catch (const std::runtime_error& error) {
                EXPECT_EQ(std::string(error.what()), expected);
            }
        }

        SetupTranslations(folder.Path().c_str(), "Damaged", "xx");
        // The second attempt checks that a failed load is not remembered as an empty catalogue,
        // which would quietly return the source text.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                GetText("Open");
                ADD_FAILURE() << "the lookup raised nothing";
            } catch (const std::runtime_error& error) {
                EXPECT_EQ(std::string(error.what()), expected);
            }
        }
        // All rows share one domain name and one path, so the binding is dropped before the next
        // row rewrites the file.
        ForgetDomain("Damaged");
    }

    // A missing file is no error, and a file that cannot be opened raises its own text.
    SetupTranslations(folder.Path().c_str(), "Absent", "xx");
    EXPECT_STREQ(GetText("Open"), "Open");
    ForgetDomain("Absent");
    try {
        VyMessageCatalogue::ReadFile(folder.Path() / "none.mo");
        ADD_FAILURE() << "reading raised nothing";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "Failed to open MO file: " + (folder.Path() / "none.mo").string());
    }
}

TEST(VyMessageCatalogue, MemoryBindingOfDamagedBytesKeepsTheDomain)
{
    ScopedTempFolder folder;
    const Bytes good = CompileCatalogue(SampleCatalogueSource(), "little", folder.Path() / "good.mo");
    BindDomainToMemory("kept", good.data(), good.size());
    // Twenty bytes are less than the 28-byte header, so binding must fail, and the earlier binding
    // must still answer afterwards.
    const Bytes truncated(good.begin(), good.begin() + 20);
    EXPECT_THROW(BindDomainToMemory("kept", truncated.data(), truncated.size()), std::runtime_error);
    EXPECT_STREQ(GetTextInDomain("kept", nullptr, "Open"), "Abrir");
    ForgetDomain("kept");
}


TEST(VyMessageCatalogue, ACraftedCatalogueOfOverlappingStringsIsRefusedBeforeItIsCopied)
{
    // 125 KB: 2,000 entries whose sources and translations all point into one 100 KB run of bytes
    // at different starts, so that copying them would take some 400 MB.
    constexpr std::uint32_t kCount = 2000;
    constexpr std::uint32_t kRun = 100000;
    constexpr std::uint32_t kTable = 28;
    constexpr std::uint32_t kText = kTable + 8 * kCount;
    // The last string starts at kText + 1999 and ends one byte before the end of the buffer, so no
    // single string is out of bounds.
    Bytes bytes(kText + kRun + kCount, 'x');
    SetWord(bytes, 0, 0x950412de);
    SetWord(bytes, 4, 0);
    SetWord(bytes, 8, kCount);
    SetWord(bytes, 12, kTable);
    // Sources and translations share one table, which doubles the claimed total to 2 * 2000 *
    // 100000 bytes without making the file larger.
    SetWord(bytes, 16, kTable);
    SetWord(bytes, 20, 0);
    SetWord(bytes, 24, 0);
    for (std::uint32_t i = 0; i < kCount; ++i) {
        SetWord(bytes, kTable + 8 * i, kRun);
        SetWord(bytes, kTable + 8 * i + 4, kText + i);
    }
    try {
        VyMessageCatalogue::Parse(bytes.data(), bytes.size());
        ADD_FAILURE() << "parsing raised nothing";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "MO strings exceed buffer size");
    }
}

} // namespace
