// Seeded mutations of a content's stored record and of content XML: every read and parse ends with
// an answer, never a crash (run under the sanitizer build to see memory faults).

#include "commonclient/Content/KelXMLContent.h"

#include "common/VyMemSerializer.h"
#include "common/XercesTestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

namespace {

// The bytes with a few random changes: bytes overwritten, a cut, or a stretch repeated.
std::string Mutated(const std::string& bytes, std::mt19937& random)
{
    std::string result = bytes;
    const int changes = 1 + static_cast<int>(random() % 4);
    // Stops once a cut has emptied the string, because the modulo by the size below would then
    // divide by zero. Between one and four changes are tried.
    for (int i = 0; i < changes && !result.empty(); ++i) {
        const std::size_t at = random() % result.size();
        switch (random() % 4) {
        case 0: result[at] = static_cast<char>(random() & 0xFF); break;
        // Keeps the first at bytes, so position 0 leaves an empty record.
        case 1: result.resize(at); break;
        // Repeats up to 15 bytes in place, fewer near the end because substr stops there. This
        // shifts the later fields away from their length prefixes.
        case 2: result.insert(at, result.substr(at, random() % 16)); break;
        // Flips exactly one bit, so this case always alters the byte, while the overwrite above
        // may happen to write the same value.
        default: result[at] = static_cast<char>(result[at] ^ (1 << (random() % 8))); break;
        }
    }
    return result;
}

std::string GoodRecord()
{
    // Fills the document, schema, schema name and id list, so that mutations can land in each of
    // these parts of the record.
    KelXMLContent content(6, 99, 0);
    const std::string xml = "<ROOT nodeid=\"1\" lastid=\"3\"><P nodeid=\"2\" a=\"x&#xA;y\">t<?pi?></P>"
                            "<P nodeid=\"3\"/></ROOT>";
    content.SetDocumentFromBuffer(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size());
    const std::string schema = "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                               "<xs:element name=\"P\"><xs:complexType><xs:attribute name=\"a\" default=\"d\"/>"
                               "</xs:complexType></xs:element></xs:schema>";
    content.SetSchema(reinterpret_cast<const std::uint8_t*>(schema.data()), schema.size());
    content.SetSchemaName(L"s");
    content.AddDocumentId(4);
    VyMemSerializer out(nullptr, 0, VySerializer::kModeWrite);
    EXPECT_TRUE(content.Write(out));
    return std::string(reinterpret_cast<const char*>(out.GetData()), out.GetSize());
}

TEST(KelXMLContentMutationTest, MutatedRecordsAndXmlReadWithoutFault)
{
    EnsureXercesInitialised();
    const std::string record = GoodRecord();
    // The fixed seed gives the same sequence of mutations on each run, so a round number in a
    // failure message can be reproduced.
    std::mt19937 random(20261215);
    int readBack = 0;
    for (int round = 0; round < 300; ++round) {
        const std::string bytes = Mutated(record, random);
        KelXMLContent content(0, 0, 0);
        VyMemSerializer in(bytes.data(), bytes.size(), VySerializer::kModeRead);
        // A failed read is a valid outcome here. The content is used afterwards in either case,
        // since it has to stay usable after a read that stopped halfway.
        if (content.Read(in))
            ++readBack;
        // Whatever was read serialises and parses again.
        unsigned char* buffer = nullptr;
        std::int32_t length = 0;
        // False means there is no document to write. The null context selects the C allocator,
        // which is why the buffer is given back with free.
        if (content.DOMDocumentToBuffer(&buffer, &length, nullptr)) {
            KelXMLContent again(0, 0, 0);
            again.SetDocumentFromBuffer(buffer, static_cast<std::size_t>(length));
            EXPECT_NE(again.GetDocument(), nullptr) << "round " << round;
            std::free(buffer);
        }
    }
    // Without this the test would also pass if each read failed early and the code behind a
    // successful read never ran.
    EXPECT_GT(readBack, 0) << "some mutations keep the record readable";
}

} // namespace
