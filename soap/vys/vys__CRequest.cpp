// Hand-written members of the generic command request.

#include "soapH.h"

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
