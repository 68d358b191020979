// The conversion of the model's data in a document of the older format: the chunks of the
// implementations that are no longer used are dropped, every other chunk is kept as it was.

#include "InDesignModel/Core/VyPageDataPersist.h"
#include "InDesignModel/Interfaces/IVyDataPersist.h"
#include "InDesignModel/Interfaces/IVyPageData.h"
#include "InDesignModel/Scripting/ScriptProviderFixture.h"
#include "InDesignModel/Scripting/VyDataConversionProvider.h"
#include "TestTemporaryHome.h"
#include "host/framework/ModuleRegistrations.h"

namespace data_conversion_provider_test
{

// A chunk of the user-interface plug-in's unused implementation 0x186205, carried on pages.
constexpr hs::PMIID kOldPageDataIID{0x7F105950};
constexpr hs::ImplementationID kOldPageDataImpl{0x186205};

// Registers the current page blob class a second time under the old implementation id, so a page
// can carry a chunk with that id and the test can fill it through IVyPageData.
HS_REGISTER_PERSISTENT_IMPLEMENTATION(VyPageDataPersist, kOldPageDataImpl);

// Builds a 12-byte record: version 1 and payload length 4, both little-endian, then four payload
// bytes ending in fill. Different fills keep the blobs of one test apart.
std::vector<std::uint8_t> Record(std::uint8_t fill)
{
    return {1, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, fill};
}

// Answers an empty vector both when the object lacks the interface and when the blob holds
// nothing, so an empty result alone does not tell the two apart.
template <class Blob>
std::vector<std::uint8_t> Read(const hs::UIDRef& ref, hs::PMIID iid)
{
    const hs::InterfacePtr<Blob> blob(ref, iid);
    if (!blob)
        return {};
    std::vector<std::uint8_t> bytes(64);
    // A negative count is raised to 0 first, since converting it to size_t would ask for an
    // enormous vector.
    bytes.resize(static_cast<std::size_t>(std::max(0, blob->GetData(bytes.data(), 64))));
    return bytes;
}

class DataConversionProviderTest : public ScriptProviderFixture
{
protected:
    // Does not call the fixture's version, so the 'Vyzz' providers are absent here; each page gets
    // the old chunk's interface instead.
    void AddTestClasses(hs::PlugInResources& resources) override
    {
        resources.addIns.push_back({hs::kPageBoss, {{kOldPageDataIID, kOldPageDataImpl}}});
    }
};

TEST_F(DataConversionProviderTest, OneConversionFromFiveOneToFiveTwoAndTheBaseAnswersForTheRest)
{
    const hs::InterfacePtr<hs::IConversionProvider> provider(
        static_cast<hs::IConversionProvider*>(hs::CreateObject(kVyDataConversionProviderBoss, hs::IConversionProvider::kDefaultIID)));
    ASSERT_TRUE(provider);
    EXPECT_EQ(provider->GetPluginID(), hs::PluginID(0xC1A00));
    EXPECT_EQ(provider->CountConversions(), 1);
    hs::ConversionVersion from, to;
    ASSERT_TRUE(provider->GetNthConversion(0, &from, &to));
    EXPECT_EQ(std::make_pair(from.major, from.minor), std::make_pair(5, 1));
    EXPECT_EQ(std::make_pair(to.major, to.minor), std::make_pair(5, 2));
    EXPECT_FALSE(provider->GetNthConversion(1, &from, &to));
    for (const hs::uint32 impl : {0x186205u, 0x186206u, 0xC1A07u})
        EXPECT_EQ(provider->ShouldConvertImplementation(hs::ImplementationID(impl), 0), hs::IConversionProvider::kMustRemove)
            << std::hex << impl;
    // The neighbours of the dropped ids: 0x186204 and 0x186207 enclose the first two and 0xC1A06
    // and 0xC1A08 enclose the third, so a range test that is one too wide fails here.
    for (const hs::uint32 impl : {0x186204u, 0x186207u, 0xC1A06u, 0xC1A08u, 0xC1AA2u})
        EXPECT_EQ(provider->ShouldConvertImplementation(hs::ImplementationID(impl), 0), hs::IConversionProvider::kNothingToConvert)
            << std::hex << impl;
    EXPECT_EQ(provider->ShouldConvertClass(hs::kPageBoss, 0), hs::IConversionProvider::kNothingToConvert);
    EXPECT_EQ(provider->ConvertClass(hs::kPageBoss, 0), hs::kPageBoss);
    // Even a dropped implementation keeps its id in ConvertTag; the dropping rests on the
    // kMustRemove answer alone.
    EXPECT_EQ(provider->ConvertTag(hs::ImplementationID(0xC1A07), 0), hs::ImplementationID(0xC1A07));
}

TEST_F(DataConversionProviderTest, AnOlderDocumentOpensWithoutTheDroppedChunksAndKeepsTheOthers)
{
    TestTemporaryHome files;
    const hs::IDFile file(files.Path() / "old.hsd");
    const hs::UID page = Builder().GetPages().front();
    const hs::UID story = Text().AddStory("abc");
    hs::InterfacePtr<IVyPageData>(Ref(page), IVyPageData::kDefaultIID)->SetData(Record(1).data(), 12);
    hs::InterfacePtr<IVyPageData>(Ref(page), kOldPageDataIID)->SetData(Record(2).data(), 12);
    hs::InterfacePtr<IVyDataPersist>(Ref(story), IVyDataPersist::kDefaultIID)->SetData(Record(3).data(), 12);
    // The file is stamped 5.1, the version the provider converts from, so that opening it runs the
    // conversion.
    ASSERT_TRUE(Builder().WriteFile(file, hs::DocumentFile::Version{5, 1}));

    hs::UIDRef opened;
    ASSERT_EQ(Documents().Open(file, true, &opened), hs::kSuccess);
    // The UIDs survive the write and the open, so the old page UID is paired with the new
    // database; the builder's own document still holds its chunks.
    const hs::UIDRef openedPage(opened.GetDataBase(), page);
    EXPECT_TRUE(Read<IVyPageData>(openedPage, IVyPageData::kDefaultIID).empty()) << "the page blob is empty";
    EXPECT_TRUE(Read<IVyPageData>(openedPage, kOldPageDataIID).empty());
    EXPECT_EQ(Read<IVyDataPersist>(hs::UIDRef(opened.GetDataBase(), story), IVyDataPersist::kDefaultIID), Record(3))
        << "kept byte for byte";
    // The journal ties the empty reads above to the conversion, since Read would also answer empty
    // for a missing interface. Objects are named by their decimal UID.
    const std::vector<std::string> conversion = Journaled("conversion");
    EXPECT_NE(std::find(conversion.begin(), conversion.end(), "dropped 0x186205 of object " + std::to_string(page)),
              conversion.end());
    EXPECT_NE(std::find(conversion.begin(), conversion.end(), "dropped 0xC1A07 of object " + std::to_string(page)),
              conversion.end());
    EXPECT_EQ(Documents().Close(opened), hs::kSuccess);
}

} // namespace data_conversion_provider_test
