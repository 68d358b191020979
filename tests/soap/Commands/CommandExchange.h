#pragma once
// Test support for scripted command exchanges: a test driver fills a command as its sender would,
// the simulated server answers from a script, the journal shows what travelled, and the driver reads
// the answer back while the call still holds it.

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/VyFile.h"
#include "common/VyTextUtils.h"
#include "session/KelRepositorioLocal.h"
#include "session/ServerCallTestSupport.h"
#include "session/SoapUserContext.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCGetDocuments.h"
#include "soap/Commands/SoapCommand.h"

namespace command_exchange {

namespace fs = std::filesystem;
using server_call_test::ReadFile;

/// The client type the test drivers send (ZelLoginData::GetClientType of a desktop client).
constexpr int kClientType = 3;
/// The document, page and editorial-item ids the exchanges speak of.
constexpr int kDocumentId = 7001;
constexpr int kPageId = 101;
constexpr int kItemId = 501;

/// The slots (or fields) of a row of `count` items: the given ones, `vys:empty` everywhere else.
inline SimValue Row(int count, std::initializer_list<std::pair<int, SimValue>> set)
{
  std::vector<SimValue> items(static_cast<std::size_t>(count), SimValue::Empty());
  for (const auto& [index, value] : set)
    items.at(static_cast<std::size_t>(index)) = value;
  return SimValue::Array(std::move(items));
}

inline SimValue Ints(std::initializer_list<int> values)
{
  std::vector<SimValue> items;
  for (int value : values)
    items.push_back(SimValue::Int(value));
  return SimValue::Array(std::move(items));
}

inline SimValue List(std::vector<SimValue> rows)
{
  return SimValue::Array(std::move(rows));
}

/// An attached file as the server sends it: the DIME option "<name>:<size>" and mName both the name.
inline SimValue ServerFile(const std::string& name, const std::string& bytes)
{
  return SimValue::File("DocumentFile", name + ":" + std::to_string(bytes.size()), bytes, Utf8ToUtf16(name));
}

/// An uploaded file as the journal must show it: its type, "<own name>:<size>" and its bytes.
inline SimValue UploadedFile(const std::string& type, const std::string& name, const std::string& bytes)
{
  return SimValue::File(type, name + ":" + std::to_string(bytes.size()), bytes, Utf8ToUtf16(name));
}

/// Compares every item's kind and value at its index; for files the name, attachment type, option
/// text, bytes and the item's file-type element.
inline void ExpectSameValue(const SimValue& actual, const SimValue& expected, const std::string& where)
{
  ASSERT_EQ(SimValue::KindName(actual.kind), std::string(SimValue::KindName(expected.kind))) << where;
  switch (expected.kind) {
  case SimValue::Kind::Array:
    ASSERT_EQ(actual.items.size(), expected.items.size()) << where;
    for (std::size_t i = 0; i < expected.items.size(); ++i)
      ExpectSameValue(actual.items[i], expected.items[i], where + "[" + std::to_string(i) + "]");
    return;
  case SimValue::Kind::File:
    EXPECT_EQ(actual.text, expected.text) << where;
    EXPECT_EQ(actual.attachmentType, expected.attachmentType) << where;
    EXPECT_EQ(actual.option, expected.option) << where;
    EXPECT_TRUE(actual.bytes == expected.bytes) << where << ": the bytes differ";
    EXPECT_EQ(actual.narrow, expected.narrow) << where << ": file type";
    return;
  default:
    EXPECT_EQ(actual, expected) << where;
  }
}

/// Where a command's received files go.
enum class Folder
{
  None,
  Pages,    // the document's page folder (GetPaginasPath)
  Temp,     // the repository's temporary folder (GetTempPath)
  Document, // the folder of the document's file
  Chosen    // the folder the command chooses itself (SCGetDocuments::GetFolder)
};

class ExchangeTest;

/**
    One scripted exchange: the driver makes and fills the command as its sender does, `answer` is
    what the script sends back, `sent` every parameter slot the journal must show, and `readBack`
    reads the answer (and checks files) while the call still holds the response.
*/
struct ExchangeRow
{
  std::string name;
  int code = 0;
  bool report = true;
  Folder folder = Folder::None;
  std::function<std::unique_ptr<SoapCommand>(ExchangeTest&)> drive;
  std::function<SimAnswer(ExchangeTest&)> answer;
  std::function<SimValue(ExchangeTest&)> sent;
  std::function<void(const SoapCommand&, ExchangeTest&)> readBack;
};

template <typename Command>
const Command& As(const SoapCommand& command)
{
  const auto* typed = dynamic_cast<const Command*>(&command);
  EXPECT_NE(typed, nullptr);
  return *typed;
}

/// Bytes of a test file, different per name.
inline std::string BytesFor(const std::string& name, std::size_t size = 3000)
{
  return server_call_test::RandomBytes(size, static_cast<unsigned>(std::hash<std::string>()(name)));
}

/** A profile folder as $HOME, the simulated server and the local repository of one test user. */
class ExchangeTest : public server_call_test::ServerCallTest
{
public:
  void SetUp() override
  {
    ServerCallTest::SetUp();
    StartServer();
  }

  /// The repository of the logged-in user, below the profile folder.
  KelRepositorioLocal Repository() const { return KelRepositorioLocal(RepositoryRoot().wstring()); }
  fs::path RepositoryRoot() const { return home_.Path() / "repository" / "tester"; }
  fs::path PagesFolder() const { return fs::path(Repository().GetPaginasPath(kDocumentId)); }
  fs::path TempFolder() const { return fs::path(Repository().GetTempPath()); }
  fs::path DocumentFolder() const { return fs::path(Repository().GetDocumentosPath(kDocumentId)); }

  fs::path FolderOf(Folder folder, const SoapCommand& command) const
  {
    switch (folder) {
    case Folder::None:
      return {};
    case Folder::Pages:
      return PagesFolder();
    case Folder::Temp:
      return TempFolder();
    case Folder::Document:
      return DocumentFolder();
    case Folder::Chosen:
      return fs::path(As<SCGetDocuments>(command).GetFolder(Repository()));
    }
    return {};
  }

  /// A file of the given bytes in the upload folder, opened for sending.
  std::unique_ptr<VyFile> FileToSend(const std::string& name, const std::string& bytes) const
  {
    const fs::path path = home_.Path() / "upload" / name;
    TestTemporaryHome::WriteFile(path, bytes);
    return std::make_unique<VyFile>(path.wstring(), VyFile::kRead | VyFile::kBinary, false);
  }

  /// Every regular file below the folder, recursively.
  static std::vector<fs::path> FilesUnder(const fs::path& root)
  {
    std::vector<fs::path> files;
    std::error_code ignored;
    if (!fs::exists(root, ignored))
      return files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      if (!entry.is_directory())
        files.push_back(entry.path());
    }
    return files;
  }

  /// The last request the server handled; fails the test when there is none.
  SimRequest LastRequest()
  {
    const std::vector<SimRequest> requests = server_.Journal().Requests();
    EXPECT_FALSE(requests.empty());
    return requests.empty() ? SimRequest{} : requests.back();
  }

  /// Runs the row: drive, answer, execute, then the journal and the read-back checks.
  void RunExchange(const ExchangeRow& row)
  {
    SCOPED_TRACE(row.name);
    server_.Journal().Clear();
    server_.SetAnswer(row.code, row.answer(*this));

    ZelServerCall call;
    std::unique_ptr<SoapCommand> command = row.drive(*this);
    ASSERT_EQ(command->GetCommandType(), row.code);
    SoapUserContext context;
    const fs::path folder = FolderOf(row.folder, *command);
    if (!folder.empty())
      context.SetAttachmentFolder(folder.wstring());
    ASSERT_TRUE(call.Execute(*command, row.folder == Folder::None ? nullptr : &context, row.report));
    EXPECT_TRUE(reporter_.Reports().empty());

    const SimRequest request = LastRequest();
    EXPECT_EQ(server_.Journal().Size(), 1u);
    EXPECT_EQ(request.commandType, row.code);
    ASSERT_TRUE(request.params.has_value());
    ExpectSameValue(*request.params, row.sent(*this), "slot");
    for (const SimAttachment& attachment : request.attachments)
      EXPECT_TRUE(attachment.complete) << attachment.type;
    if (row.readBack)
      row.readBack(*command, *this);
  }

  SimulatedServer& Server() { return server_; }
};

}  // namespace command_exchange
