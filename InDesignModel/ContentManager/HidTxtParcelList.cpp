/*
 * Creates the iterator helpers of the empty parcel list on the heap.
 */
#include "InDesignModel/ContentManager/HidTxtParcelList.h"

#include "InDesignModel/Core/ZelModelIDs.h"
#include "host/framework/ModuleRegistrations.h"

#include <new>

HS_REGISTER_IMPLEMENTATION(HidTxtParcelList, kHidTxtParcelListImpl);

hs::IParcelList::const_iterator_helper* HidTxtParcelList::dummyHelper::Clone() const
{
    return new (std::nothrow) dummyHelper(list_, count_, position_);
}

hs::IParcelList::const_iterator_helper* HidTxtParcelList::CreateIteratorHelper(hs::int32 position) const
{
    // The count passed is 0. A failed allocation gives a null helper instead of an exception.
    return new (std::nothrow) dummyHelper(this, GetParcelCount(), position);
}
