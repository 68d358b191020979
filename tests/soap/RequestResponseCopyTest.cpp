// Copies of the generic command request and answer: which fields travel and in which domain.

#include <gtest/gtest.h>

#include <memory>

#include "soap/SoapWire.h"

namespace {

using soap_test::WireContext;

// Builds the one-element array that the request and answer fixtures put in their array fields.
// Each field gets its own number, so a copy that mixes up two fields shows a wrong value. The
// array shares its owner's `context`, so its `soap` pointer tells which domain it belongs to.
vys__array* IntList(struct soap* context, int value)
{
  vys__array* list = soap_new_vys__array(context);
  list->Resize(1);
  list->SetInt(0, value);
  return list;
}

/// A request with every field set, in `context` (on the heap without one).
vys__CRequest* FullRequest(struct soap* context)
{
  vys__CRequest* request = soap_new_vys__CRequest(context);
  request->mIdSesion = 1;
  request->mIdUsuario = 2;
  request->mCommandType = 3;
  request->mTransaction = 4;
  request->mTransactionId = 5;
  request->mParams = IntList(context, 6);
  request->mExtraData = IntList(context, 7);
  // An empty request has this flag true, as the copy constructor test expects, so false reveals a
  // copy that skipped the field.
  request->mSessionNeeded = false;
  request->mIsQueued = true;
  request->mQueuedCommandId = 8;
  request->mNonOwnedTransaction = true;
  request->SetClientVersion("6.1.16");
  return request;
}

// Compares with the literals FullRequest() sets; `source` only serves to show that the copy has
// its own objects. `context` is the domain the copy must belong to, null for the heap.
void ExpectCopyOf(const vys__CRequest& copy, const vys__CRequest& source, struct soap* context)
{
  EXPECT_EQ(copy.soap, context);
  EXPECT_EQ(copy.mIdSesion, 1);
  EXPECT_EQ(copy.mIdUsuario, 2);
  EXPECT_EQ(copy.mCommandType, 3);
  EXPECT_EQ(copy.mTransaction, 4);
  EXPECT_EQ(copy.mTransactionId, 5);
  EXPECT_FALSE(copy.mSessionNeeded);
  EXPECT_TRUE(copy.mIsQueued);
  EXPECT_EQ(copy.mQueuedCommandId, 8);
  EXPECT_TRUE(copy.mNonOwnedTransaction);
  // A fatal failure leaves this helper before the null pointer is used, but the calling test
  // carries on.
  ASSERT_NE(copy.mParams, nullptr);
  EXPECT_NE(copy.mParams, source.mParams);
  EXPECT_EQ(copy.mParams->soap, context);
  EXPECT_EQ(copy.mParams->GetInt(0), 6);
  ASSERT_NE(copy.mExtraData, nullptr);
  EXPECT_EQ(copy.mExtraData->GetInt(0), 7);
  ASSERT_NE(copy.mClientVersion, nullptr);
  EXPECT_NE(copy.mClientVersion, source.mClientVersion);
  EXPECT_EQ(copy.mClientVersion->__item, L"6.1.16");
}

TEST(RequestCopy, CopyConstructorMakesAHeapCopyOfAHeapOrContextRequest)
{
  WireContext wire;
  for (struct soap* context : {static_cast<struct soap*>(nullptr), wire.get()}) {
    vys__CRequest* source = FullRequest(context);
    vys__CRequest copy(*source);
    ExpectCopyOf(copy, *source, nullptr);
    // A request made in the context belongs to it and goes with WireContext's soap_destroy(), so
    // just the heap one is deleted by hand.
    if (context == nullptr)
      delete source;
  }
  vys__CRequest empty;
  vys__CRequest emptyCopy(empty);
  EXPECT_EQ(emptyCopy.mParams, nullptr);
  EXPECT_EQ(emptyCopy.mClientVersion, nullptr);
  EXPECT_TRUE(emptyCopy.mSessionNeeded);
}

TEST(RequestCopy, AssignmentReplacesTheTargetsArraysInItsOwnDomain)
{
  WireContext wire;
  std::unique_ptr<vys__CRequest> source(FullRequest(nullptr));
  std::unique_ptr<vys__CRequest> heapTarget(FullRequest(nullptr));
  // Both requests start out equal, so the target's 6 becomes 99; reading 6 again afterwards proves
  // the array was replaced.
  heapTarget->mParams->SetInt(0, 99);
  *heapTarget = *source;
  ExpectCopyOf(*heapTarget, *source, nullptr);
  *heapTarget = *heapTarget;
  // Self-assignment must not release the arrays before reading them, so the 6 has to survive.
  EXPECT_EQ(heapTarget->mParams->GetInt(0), 6);

  // With the source on the heap and the target in the context, the copied arrays must follow the
  // target.
  vys__CRequest* contextTarget = soap_new_vys__CRequest(wire.get());
  *contextTarget = *source;
  ExpectCopyOf(*contextTarget, *source, wire.get());
}

TEST(RequestCopy, ClientVersionIsConvertedFromUtf8WithReplacement)
{
  vys__CRequest request;
  // The byte FF can't occur in UTF-8, so it turns into one U+FFFD while the text before it stays.
  request.SetClientVersion("6.1\xFF");
  ASSERT_NE(request.mClientVersion, nullptr);
  EXPECT_EQ(request.mClientVersion->__item, L"6.1\uFFFD");
  // A second call must write into the existing string object, so a pointer taken earlier stays
  // valid and shows the new text.
  xsd__string_* kept = request.mClientVersion;
  request.SetClientVersion("7");
  EXPECT_EQ(request.mClientVersion, kept);
  EXPECT_EQ(kept->__item, L"7");
}

/// An answer with every field set, in `context` (on the heap without one).
vys__CResponseData* FullResponse(struct soap* context)
{
  vys__CResponseData* data = soap_new_vys__CResponseData(context);
  data->mCommandType = 1;
  data->mCommandId = 2;
  data->mRunStatus = 3;
  data->mTransactionId = 4;
  // The arrays hold 5 to 10 in this order; the assignment test computes its expected values from
  // that.
  data->mData = IntList(context, 5);
  data->mUpdateGroup = IntList(context, 6);
  data->mError = IntList(context, 7);
  data->mWarnings = IntList(context, 8);
  data->mInfo = IntList(context, 9);
  data->mStatus = IntList(context, 10);
  data->mHasQueuedCommands = true;
  return data;
}

TEST(ResponseCopy, AssignmentCopiesIntoTheTargetsDomainAndLeavesTheStatusOut)
{
  WireContext source;
  WireContext target;
  vys__CResponseData* received = FullResponse(source.get());
  for (struct soap* context : {static_cast<struct soap*>(nullptr), target.get()}) {
    std::unique_ptr<vys__CResponseData> owner;
    vys__CResponseData* copy = FullResponse(context);
    if (context == nullptr)
      owner.reset(copy);
    // Both answers hold 10 in their status, so comparing contents couldn't tell them apart; the
    // pointer taken before the assignment can.
    vys__array* ownStatus = copy->mStatus;
    *copy = *received;
    EXPECT_EQ(copy->soap, context);
    EXPECT_EQ(copy->mCommandType, 1);
    EXPECT_EQ(copy->mCommandId, 2);
    EXPECT_EQ(copy->mRunStatus, 3);
    EXPECT_EQ(copy->mTransactionId, 4);
    EXPECT_TRUE(copy->mHasQueuedCommands);
    // Same order as in FullResponse(), so entry k holds k + 5: mError is entry 2 and must read 7.
    const vys__array* copies[] = {copy->mData, copy->mUpdateGroup, copy->mError, copy->mWarnings, copy->mInfo};
    const vys__array* sources[] = {received->mData, received->mUpdateGroup, received->mError,
                                   received->mWarnings, received->mInfo};
    for (int k = 0; k < 5; ++k) {
      ASSERT_NE(copies[k], nullptr) << k;
      EXPECT_NE(copies[k], sources[k]) << k;
      EXPECT_EQ(copies[k]->soap, context) << k;
      EXPECT_EQ(copies[k]->GetInt(0), k + 5) << k;
    }
    EXPECT_EQ(copy->mStatus, ownStatus) << "the status is not copied";
    EXPECT_TRUE(copy->HasError());
    *copy = *copy;
    EXPECT_EQ(copy->mData->GetInt(0), 5);
  }
}

TEST(ResponseCopy, AnAnswerWithoutArraysClearsTheTargetsAndCopiesStartFromAnEmptyAnswer)
{
  std::unique_ptr<vys__CResponseData> heap(FullResponse(nullptr));
  vys__CResponseData empty;
  EXPECT_FALSE(empty.HasError());
  *heap = empty;
  EXPECT_EQ(heap->mData, nullptr);
  EXPECT_EQ(heap->mError, nullptr);
  EXPECT_FALSE(heap->HasError());
  EXPECT_NE(heap->mStatus, nullptr) << "the status stays the target's own";

  // `heap` still has its status here, so the null status below shows that the constructor neither
  // copies nor shares it.
  vys__CResponseData copy(*heap);
  EXPECT_EQ(copy.soap, nullptr);
  EXPECT_EQ(copy.mStatus, nullptr);
  std::unique_ptr<vys__CResponseData> full(FullResponse(nullptr));
  vys__CResponseData fullCopy(*full);
  EXPECT_NE(fullCopy.mData, full->mData);
  EXPECT_EQ(fullCopy.mData->GetInt(0), 5);
  EXPECT_EQ(fullCopy.mStatus, nullptr);
}

} // namespace
