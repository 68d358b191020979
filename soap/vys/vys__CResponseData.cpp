// Hand-written members of the generic command answer.

#include "soap/detail/ValueItems.h"

using protocol_detail::CloneInto;

vys__CResponseData::vys__CResponseData()
  : soap(nullptr),
    mCommandType(0),
    mCommandId(0),
    mRunStatus(0),
    mTransactionId(0),
    mData(nullptr),
    mUpdateGroup(nullptr),
    mError(nullptr),
    mWarnings(nullptr),
    mInfo(nullptr),
    mStatus(nullptr),
    mHasQueuedCommands(false)
{
}

// Delegating to the default constructor first matters: the assignment deletes the old members when
// there is no context, so they must already be null.
vys__CResponseData::vys__CResponseData(const vys__CResponseData& other) : vys__CResponseData()
{
  *this = other;
}

vys__CResponseData& vys__CResponseData::operator=(const vys__CResponseData& other)
{
  // Self-assignment must stop here, or the deletes below would free the source before it is
  // cloned.
  if (&other == this)
    return *this;
  if (soap == nullptr) {
    delete mData;
    delete mError;
    delete mWarnings;
    delete mInfo;
    delete mUpdateGroup;
  }
  // Clones go into this answer's own context, or on the heap without one, so both answers can be
  // destroyed independently.
  mData = CloneInto(other.mData, soap);
  mUpdateGroup = CloneInto(other.mUpdateGroup, soap);
  mError = CloneInto(other.mError, soap);
  mWarnings = CloneInto(other.mWarnings, soap);
  mInfo = CloneInto(other.mInfo, soap);
  mCommandType = other.mCommandType;
  mCommandId = other.mCommandId;
  mRunStatus = other.mRunStatus;
  mHasQueuedCommands = other.mHasQueuedCommands;
  mTransactionId = other.mTransactionId;
  return *this;
}

vys__CResponseData::~vys__CResponseData()
{
  if (soap != nullptr)
    return;
  delete mData;
  delete mError;
  delete mWarnings;
  delete mInfo;
  delete mUpdateGroup;
  delete mStatus;
}

// The mere presence of an error item counts, whatever code or text it holds.
bool vys__CResponseData::HasError() const { return mError != nullptr; }
