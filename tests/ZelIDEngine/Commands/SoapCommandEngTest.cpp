// The engine command factory: the class of each code, its two bases, where its response lives,
// and what its work says to a request without parameters (the work not built yet says so).

#include "ZelIDEngine/Commands/SoapCommandEng.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ZelIDEngine/Commands/SCApplyDocPagesEng.h"
#include "ZelIDEngine/Commands/SCApplyPasteDocBoxesEng.h"
#include "ZelIDEngine/Commands/SCCreateDocPagesEng.h"
#include "ZelIDEngine/Commands/SCMakeDocumentPdfEng.h"
#include "ZelIDEngine/Commands/SCMakePdfEng.h"
#include "ZelIDEngine/Commands/SCMakeRelatedEditorEng.h"
#include "ZelIDEngine/Commands/SCMergeRelatedInDesignDocEng.h"
#include "ZelIDEngine/Commands/SCPlaceEisEng.h"
#include "ZelIDEngine/EngineTestSupport.h"
#include "common/VySoapException.h"
#include "soap/SoapWire.h"

namespace {

using engine_test::NewRequest;
using soap_test::WireContext;

/// The SoapCommand part of `command` seen through its engine class, null when it is another class.
template <class Engine>
const SoapCommand* AsClass(SoapCommandEng& command)
{
  auto* engine = dynamic_cast<Engine*>(&command);
  return engine != nullptr ? static_cast<const SoapCommand*>(engine) : nullptr;
}

struct FactoryRow {
  int code;
  const SoapCommand* (*firstBase)(SoapCommandEng&);
  // The failure of Execute on a request without parameters, without a session: the page commands
  // refuse the rows, a fetch without any id is refused, a fetch of document 0 fails without a
  // session (66, with the transport's reason).
  int emptyRequestCode;
  const char* emptyRequestError;
};

constexpr const char* kNoServer = "Connection refused: connect failed in tcp_connect()";
constexpr const char* kNothingToFetch = "no page, document or third-set id to fetch documents for";

const FactoryRow kFactoryRows[] = {
    {101, AsClass<SCMakePdfEng>, 36, kNothingToFetch},
    {202, AsClass<SCCreateDocPagesEng>, 36, "Invalid data"},
    {208, AsClass<SCApplyDocPagesEng>, 36, "Invalid data"},
    {236, AsClass<SCMakeDocumentPdfEng>, 66, kNoServer},
    {272, AsClass<SCPlaceEisEng>, 36, kNothingToFetch},
    {282, AsClass<SCMakeRelatedEditorEng>, 66, kNoServer},
    {285, AsClass<SCMergeRelatedInDesignDocEng>, 66, kNoServer},
    {293, AsClass<SCApplyPasteDocBoxesEng>, 66, kNoServer},
};

TEST(SoapCommandEngFactory, EachCodeGivesItsEngineClassOnTheRequestsContext)
{
  for (const FactoryRow& row : kFactoryRows) {
    SCOPED_TRACE(row.code);
    WireContext wire;
    vys__CRequest* request = NewRequest(wire.get(), row.code);
    std::unique_ptr<SoapCommandEng> command = SoapCommandEng::Create(request);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(row.firstBase(*command), &command->GetCommand()) << "the SC class of the code is the first base";
    EXPECT_EQ(command->GetCommand().GetCommandType(), row.code);
    EXPECT_EQ(command->GetCommand().GetRequest(), request) << "the request is borrowed";
    vys__CResponseData* response = command->GetCommand().GetResponse();
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(response->soap, wire.get()) << "the response lives in the request's context";
    EXPECT_EQ(response->mCommandType, row.code);
    EXPECT_EQ(response->mRunStatus, 0);
    try {
      command->Execute();
      ADD_FAILURE() << "Execute must refuse a request without parameters";
    } catch (const VySoapException& error) {
      EXPECT_EQ(error.GetCode(), row.emptyRequestCode);
      EXPECT_EQ(error.GetMessage(), row.emptyRequestError);
      EXPECT_NE(error.GetThrowFile(), nullptr);
    }
    command->Cleanup();
    command.reset();
    EXPECT_EQ(response->mCommandType, row.code) << "the context's response outlives the command";
    EXPECT_EQ(request->mCommandType, row.code);
  }
}

TEST(SoapCommandEngFactory, OtherCodesAndNoRequestGiveNoCommand)
{
  WireContext wire;
  for (int code : {102, 999, 0, -1, 100, 294}) {
    vys__CRequest* request = NewRequest(wire.get(), code);
    EXPECT_EQ(SoapCommandEng::Create(request), nullptr) << code;
  }
  EXPECT_EQ(SoapCommandEng::Create(nullptr), nullptr);
}

TEST(SoapCommandEngFactory, WithoutAContextTheCommandOwnsItsResponse)
{
  // Leak and double-free checks come from the sanitizer builds: the command frees the heap
  // response and its arrays, and leaves the heap request to its owner.
  auto request = std::make_unique<vys__CRequest>();
  request->mCommandType = 236;
  std::unique_ptr<SoapCommandEng> command = SoapCommandEng::Create(request.get());
  ASSERT_NE(command, nullptr);
  vys__CResponseData* response = command->GetCommand().GetResponse();
  EXPECT_EQ(response->soap, nullptr);
  EXPECT_EQ(response->mCommandType, 236);
  auto& pdf = dynamic_cast<SCMakeDocumentPdfEng&>(*command);
  pdf.AllocateResMembers(2);
  pdf.SetPdfFilename(L"doc.pdf");
  EXPECT_EQ(pdf.GetPdfFilename(), L"doc.pdf");
  command.reset();
  EXPECT_EQ(request->mCommandType, 236) << "the request is not freed";
}

} // namespace
