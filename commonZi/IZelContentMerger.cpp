#include "commonZi/IZelContentMerger.h"

#include <utility>

namespace
{

ZelContentMergerFactory& InstalledFactory()
{
    static ZelContentMergerFactory factory;
    return factory;
}

}  // namespace

ZelContentMergerFactory SetContentMergerFactory(ZelContentMergerFactory factory)
{
    return std::exchange(InstalledFactory(), std::move(factory));
}

std::unique_ptr<IZelContentMerger> CreateContentMerger(KelDocument& document)
{
    const ZelContentMergerFactory& factory = InstalledFactory();
    return factory ? factory(document) : nullptr;
}
