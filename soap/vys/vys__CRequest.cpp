// Hand-written members of the generic command request.

#include "soap/detail/ValueItems.h"

using protocol_detail::CloneInto;

// Starts outside a context with null owned pointers, so the destructor is valid at once; a session
// is needed unless the caller says otherwise.
vys__CRequest::vys__CRequest()
  : soap(nullptr),
    mIdSesion(0),
    mIdUsuario(0),
    mCommandType(0),
    mTransaction(0),
    mTransactionId(0),
    mParams(nullptr),
    mExtraData(nullptr),
    mSessionNeeded(true),
    mIsQueued(false),
    mQueuedCommandId(0),
    mNonOwnedTransaction(false),
    mClientVersion(nullptr)
{
}

// The copy has no context even when the source has one, so its three pointer members are cloned
// with a null context and belong to the copy.
vys__CRequest::vys__CRequest(const vys__CRequest& other)
  : soap(nullptr),
    mIdSesion(other.mIdSesion),
    mIdUsuario(other.mIdUsuario),
    mCommandType(other.mCommandType),
    mTransaction(other.mTransaction),
    mTransactionId(other.mTransactionId),
    mParams(CloneInto(other.mParams, nullptr)),
    mExtraData(CloneInto(other.mExtraData, nullptr)),
    mSessionNeeded(other.mSessionNeeded),
    mIsQueued(other.mIsQueued),
    mQueuedCommandId(other.mQueuedCommandId),
    mNonOwnedTransaction(other.mNonOwnedTransaction),
    mClientVersion(CloneInto(other.mClientVersion, nullptr))
{
}

vys__CRequest& vys__CRequest::operator=(const vys__CRequest& other)
{
  // Without this check, self-assignment would delete the very members that are cloned below.
  if (&other == this)
    return *this;
  // In a context the old members stay with it until it is cleaned up; the clones below go into
  // this request's context, not the source's.
  if (soap == nullptr) {
    delete mParams;
    delete mExtraData;
    delete mClientVersion;
  }
  mIdSesion = other.mIdSesion;
  mIdUsuario = other.mIdUsuario;
  mCommandType = other.mCommandType;
  mTransaction = other.mTransaction;
  mTransactionId = other.mTransactionId;
  mParams = CloneInto(other.mParams, soap);
  mExtraData = CloneInto(other.mExtraData, soap);
  mSessionNeeded = other.mSessionNeeded;
  mIsQueued = other.mIsQueued;
  mQueuedCommandId = other.mQueuedCommandId;
  mNonOwnedTransaction = other.mNonOwnedTransaction;
  mClientVersion = CloneInto(other.mClientVersion, soap);
  return *this;
}

vys__CRequest::~vys__CRequest()
{
  if (soap != nullptr)
    return;
  delete mParams;
  delete mExtraData;
  delete mClientVersion;
}

void vys__CRequest::SetClientVersion(const std::string& version)
{
  // An existing item is reused; if a new one cannot be made, the version is dropped silently.
  if (mClientVersion == nullptr)
    mClientVersion = soap_new_xsd__string_(soap);
  if (mClientVersion != nullptr)
    mClientVersion->SetUtf8(version);
}
