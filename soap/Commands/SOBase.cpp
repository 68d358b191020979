/*
 * Maps rows of server data to objects of the class that fits their kind, and gives those classes
 * shared helpers for nested data. CreateFromRow reads the kind from slot 0 and wraps the same row
 * in the chosen class; GetNestedObject applies it to a row inside another row. The auxiliary-data
 * helper returns an independent copy, whereas the channel helpers work on the object's own list
 * and may create it.
 */
#include "soap/Commands/SOBase.h"

#include "soap/Commands/SDChannel.h"
#include "soap/Commands/SOBinaries.h"
#include "soap/Commands/SODepartment.h"
#include "soap/Commands/SODocument.h"
#include "soap/Commands/SOFolder.h"
#include "soap/Commands/SOInfEntity.h"
#include "soap/Commands/SOInstanceGroup.h"
#include "soap/Commands/SOLibrary.h"
#include "soap/Commands/SOObjFuncReal.h"
#include "soap/Commands/SOPage.h"
#include "soap/Commands/SOPubInstance.h"
#include "soap/Commands/SOPublication.h"
#include "soap/Commands/SOPublicity.h"
#include "soap/Commands/SOSketches.h"
#include "soap/Commands/SOTask.h"
#include "soap/Commands/SOUser.h"

#include <new>

SOBase::SOBase(vys__array* row) : SoapData(row) {}

// The kind goes into slot 0, where CreateFromRow looks for it, so n must be at least 1.
SOBase::SOBase(int kind, struct soap* context, int n) : SoapData(n, context)
{
  SetInt(0, kind);
}

std::unique_ptr<SOBase> SOBase::CreateFromRow(vys__array* row)
{
  if (row == nullptr)
    return nullptr;
  // A temporary SOBase borrows the row just to read its kind, and leaves the row intact when it is
  // destroyed.
  const int kind = SOBase(row).GetIntField0();
  // A row with 5 in slot 0 becomes an SOPage, while 11 has no case and gives null.
  switch (kind) {
  // With nothrow a failed allocation also yields null, so callers have one result to test for
  // every failure here.
  case 1: return std::unique_ptr<SOBase>(new (std::nothrow) SOPublication(row));
  case 2: return std::unique_ptr<SOBase>(new (std::nothrow) SOInstanceGroup(row));
  case 3: return std::unique_ptr<SOBase>(new (std::nothrow) SOPubInstance(row));
  case 4: return std::unique_ptr<SOBase>(new (std::nothrow) SOObjFuncReal(row));
  case 5: return std::unique_ptr<SOBase>(new (std::nothrow) SOPage(row));
  case 6: return std::unique_ptr<SOBase>(new (std::nothrow) SOInfEntity(row));
  case 7: return std::unique_ptr<SOBase>(new (std::nothrow) SODocument(row));
  case 8: return std::unique_ptr<SOBase>(new (std::nothrow) SOLibrary(row));
  case 9: return std::unique_ptr<SOBase>(new (std::nothrow) SOPublicity(row));
  case 10: return std::unique_ptr<SOBase>(new (std::nothrow) SOFolder(row));
  case 12: return std::unique_ptr<SOBase>(new (std::nothrow) SOTask(row));
  case 13: return std::unique_ptr<SOBase>(new (std::nothrow) SOUser(row));
  case 14: return std::unique_ptr<SOBase>(new (std::nothrow) SODepartment(row));
  case 16: return std::unique_ptr<SOBase>(new (std::nothrow) SOBinaries(row));
  case 18: return std::unique_ptr<SOBase>(new (std::nothrow) SOSketches(row));
  default: return nullptr;
  }
}

std::unique_ptr<SOBase> SOBase::GetNestedObject(int index) const
{
  // CreateFromRow accepts null, so an empty slot needs no test of its own.
  return CreateFromRow(GetArray(index));
}

std::unique_ptr<vys__array> SOBase::CloneAuxDataRows(int index) const
{
  const vys__array* rows = GetArray(index);
  if (rows == nullptr)
    return nullptr;
  // Cloning without a context lets the caller keep the rows after this object and its row are
  // gone.
  return std::unique_ptr<vys__array>(static_cast<vys__array*>(rows->Clone(nullptr)));
}

// Not const, because counting can add the missing list to the row.
int SOBase::GetChannelCount(int index)
{
  const vys__array* channels = GetOrCreateList(index);
  // The list can still be null here, for instance when the object has no row, and then counts as
  // 0.
  return channels != nullptr ? channels->__sizeitem : 0;
}

bool SOBase::GetChannel(int index, int i, SDChannel& out)
{
  // Called only for its effect: the list exists before ReadListRow looks for it.
  GetOrCreateList(index);
  return ReadListRow(index, i, out);
}
