/*
 * Keeps one factory slot for the process and consults it at each creation, so installing a factory
 * affects later mergers only.
 */
#include "commonZi/IZelContentMerger.h"

#include "commonZi/ContentManager/ZelDefaultContentMerger.h"

#include <utility>

namespace
{

ZelContentMergerFactory& InstalledFactory()
{
    // Made on first use, so it exists even for a caller running during static initialization.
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
    if (!factory)
        return std::make_unique<ZelDefaultContentMerger>(document);
    return factory(document);
}
