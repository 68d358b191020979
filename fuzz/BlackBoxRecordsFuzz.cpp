// The system's records stored in documents (page items, MathML, pages, documents and their items,
// the local login's users): the record header, then the payload read by the record's own reader.
// Input: one byte naming the record kind (low seven bits; the high bit: stored without a known
// length), then the stored block.

#include "FuzzProcess.h"
#include "common/VyMemSerializer.h"
#include "commonZi/VyDocEiInfo.h"
#include "commonZi/VyRecordSerializer.h"
#include "commonZi/VyZiDocData.h"
#include "commonZi/VyZiItemData.h"
#include "commonZi/VyZiMathData.h"
#include "commonZi/VyZiPageData.h"
#include "commonZi/ZiPage.h"
#include "commonZi/ZiPageItem.h"
#include "ui/session/VyLocalLoginDocData.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

// Loads the block the way a serialiser loads it from its storage: through a block reader, with the
// length known (a black-box key) or not (a blob interface).
std::vector<std::uint8_t> LoadStored(const std::uint8_t* data, std::size_t size, bool lengthKnown)
{
    return VyRecordSerializer::LoadRecord(
        [data, size](void* buffer, std::int64_t capacity) {
            const std::size_t count = std::min(size, static_cast<std::size_t>(std::max<std::int64_t>(capacity, 0)));
            if (count > 0)
                std::memcpy(buffer, data, count);
            return static_cast<std::int64_t>(count);
        },
        lengthKnown ? static_cast<std::int64_t>(size) : -1, "fuzz record");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zel_fuzz::PrepareProcess();
    if (size == 0)
        return 0;
    const std::uint8_t kind = data[0];
    const std::vector<std::uint8_t> record = LoadStored(data + 1, size - 1, (kind & 0x80) != 0);
    if (record.empty())
        return 0;
    VyMemSerializer in(record.data() + VyRecordSerializer::kHeaderBytes,
                       record.size() - VyRecordSerializer::kHeaderBytes, VySerializer::kModeRead);
    switch ((kind & 0x7F) % 6) {
    case 0: {
        VyZiItemData item{ZiPageItem()};
        (void)item.Read(in);
        break;
    }
    case 1: {
        VyZiMathData math{ZiPageItem()};
        (void)math.Read(in);
        break;
    }
    case 2: {
        VyZiPageData page{ZiPage()};
        (void)page.Read(in);
        break;
    }
    case 3: {
        VyZiDocData document{hs::UIDRef()};
        (void)document.Read(in);
        break;
    }
    case 4: {
        VyDocEiInfo info;
        (void)info.Read(in);
        break;
    }
    default: {
        VyLocalLoginDocData users{hs::UIDRef()};
        (void)users.Read(in);
        break;
    }
    }
    return 0;
}
