#pragma once
// Byte blobs of the model plug-in (page and story records) for tests, counting their stores.

#include "InDesignModel/Interfaces/IVyDataPersist.h"
#include "InDesignModel/Interfaces/IVyPageData.h"
#include "host/documents/DocumentConstants.h"
#include "host/framework/CPMUnknown.h"
#include "host/objects/InterfacePtr.h"
#include "host/testing/InstallAddIn.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

/** A one-block blob of the interface I: the bytes last set and how often they were set. */
template <class I>
class TestBlob : public hs::CPMUnknown<I>
{
public:
    using Bytes = std::vector<std::uint8_t>;

    explicit TestBlob(hs::IPMUnknown* boss) : hs::CPMUnknown<I>(boss) {}
    void SetData(const void* bytes, hs::int32 length) override
    {
        ++stores;
        const auto* first = static_cast<const std::uint8_t*>(bytes);
        blob = length > 0 ? Bytes(first, first + length) : Bytes();
    }
    hs::int32 GetData(void* destination, hs::int32 capacity) const override
    {
        const auto count = std::min<std::size_t>(blob.size(), static_cast<std::size_t>(std::max(capacity, 0)));
        if (count > 0)
            std::memcpy(destination, blob.data(), count);
        return static_cast<hs::int32>(count);
    }

    /** The blob of the object; it must have been installed. */
    static TestBlob& Of(const hs::UIDRef& object)
    {
        const hs::InterfacePtr<I> blob(object, I::kDefaultIID);
        return static_cast<TestBlob&>(*blob.get());
    }

    Bytes blob;
    int stores = 0;
};

using TestPageDataBlob = TestBlob<IVyPageData>;

/** The story blob: its stream form is not used by these tests. */
class TestStoryBlob final : public TestBlob<IVyDataPersist>
{
public:
    using TestBlob::TestBlob;
    void ReadWrite(hs::IPMStream*, hs::ImplementationID) override {}

    static TestStoryBlob& Of(const hs::UIDRef& story)
    {
        return static_cast<TestStoryBlob&>(TestBlob<IVyDataPersist>::Of(story));
    }
};

/** Binds the two blobs to pages and stories of the running host. */
inline void InstallTestBlobs()
{
    hs::InstallAddIn(hs::kPageBoss, IVyPageData::kDefaultIID, [](hs::IPMUnknown* boss) { return new TestPageDataBlob(boss); });
    hs::InstallAddIn(hs::kTextStoryBoss, IVyDataPersist::kDefaultIID,
                     [](hs::IPMUnknown* boss) { return new TestStoryBlob(boss); });
}
