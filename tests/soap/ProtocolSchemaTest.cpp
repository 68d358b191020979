// Messages of every kind against the XML schemas generated from the service definition: each part
// ("command", "data", "response", "commandInfo") is cut out of the Body with the Envelope's
// namespace declarations and validated with xmllint; a message holding "xsd:cstring" items (a type
// name no schema can define) is only parsed. Every message is then read back and written again.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "soap/SoapWire.h"

namespace {

namespace fs = std::filesystem;
using soap_test::NewArray;
using soap_test::NewItem;
using soap_test::WireContext;

// ZEL_BINARY_DIR has to be a string literal supplied by the build, since it is joined to the
// folder name at compile time.
const char* const kSchemaFolder = ZEL_BINARY_DIR "/soap/schemas";
// Pairs of namespace URI and schema file. The file name without its extension doubles as the
// namespace prefix in WrapperSchema, so "vys.xsd" makes "vys:CRequest" resolvable. Renaming a file
// here therefore also changes the prefix it declares.
const char* const kNamespaces[][2] = {
    {"urn:kelstream-types", "vys.xsd"},   {"urn:kelstream-header", "h.xsd"},  {"urn:kelstream-mini", "mkel.xsd"},
    {"urn:kelstream-client", "ckel.xsd"}, {"urn:kelstream-engine", "ide.xsd"}, {"urn:zeleditor", "zele.xsd"},
    {"urn:kelstream", "nskel.xsd"},
};

// Bundles the generated gSOAP functions of one operation type with its element name, so that
// writing and reading can be coded once for the different operations.
template <class Op>
struct Codec {
  // Has to run before put: it walks the object graph and records the pointers, which put uses to
  // recognise data that is referenced more than once.
  void (*mark)(struct soap*, const Op*);
  int (*put)(struct soap*, const Op*, const char*, const char*);
  Op* (*get)(struct soap*, Op*, const char*, const char*);
  const char* tag;
};
// Token pasting builds the function names, so the type must be given as one plain identifier:
// nskel__ExecCommand yields soap_put_nskel__ExecCommand and its siblings.
#define CODEC(type, tag) Codec<type>{soap_serialize_##type, soap_put_##type, soap_get_##type, tag}

// One message to check. The operation's C++ type is hidden inside the two functions, so cases of
// different operations fit into one vector.
struct SchemaCase {
  std::string name;
  std::string part;      // element name of the part inside the operation element
  std::string partType;  // its declared type, qualified
  // Selects the weaker check, well-formedness without a schema. The test also compares it with the
  // message text, so a wrong flag fails in either direction.
  bool holdsCString;
  std::function<std::string(WireContext&)> write;
  std::function<std::string(WireContext&, const std::string&)> reread;  // empty when reading fails
};

// Passes marking and writing as two separate steps, because WireContext decides when each one
// runs. Both are called with the same object and context.
template <class Op>
std::string WriteOp(WireContext& wire, const Codec<Op>& codec, const Op& op)
{
  return wire.Write([&] { codec.mark(wire.get(), &op); }, [&] { return codec.put(wire.get(), &op, codec.tag, ""); });
}

// Turns a codec and a fill function into the type-free pair of write and reread. Both are captured
// by value, as the lambdas outlive this call. The strings are moved into the result.
template <class Op>
SchemaCase Case(std::string name, std::string part, std::string partType, Codec<Op> codec,
                std::function<void(struct soap*, Op&)> fill, bool holdsCString = false)
{
  return {std::move(name), std::move(part), std::move(partType), holdsCString,
          [codec, fill](WireContext& wire) {
            // The operation lives on the stack for the length of one write. What fill hangs below
            // it is allocated in the context, so nothing has to be released here.
            Op op;
            fill(wire.get(), op);
            return WriteOp(wire, codec, op);
          },
          [codec](WireContext& wire, const std::string& xml) {
            Op back;
            // An empty result stands for a failed read. It cannot be mistaken for success, because
            // the test has already asserted that the original message is not empty.
            if (wire.Read(xml, [&] { codec.get(wire.get(), &back, codec.tag, nullptr); }) != SOAP_OK)
              return std::string();
            // Writing the object just read, with the same codec, lets the test compare two texts
            // instead of comparing members type by type.
            return WriteOp(wire, codec, back);
          }};
}

// The array belongs to the context and must not be passed to free. The caller has to set the
// matching size member itself, as the length is not stored with the list.
int* IntList(struct soap* c, std::initializer_list<int> values)
{
  int* list = static_cast<int*>(soap_malloc(c, sizeof(int) * values.size()));
  std::copy(values.begin(), values.end(), list);
  return list;
}

/// An item of every kind whose type a schema can define: all but the narrow string and the attached
/// file, whose "mFileType" is a narrow string.
vys__array* SchemaTypedItems(struct soap* c)
{
  auto* bytes = soap_new_xsd__base64Binary_(c);
  // A zero byte and two bytes above 127 show that the data is handled as binary with a length and
  // not as text. In base64 they read "AID/".
  const unsigned char raw[] = {0, 128, 255};
  bytes->SetData(raw, 3);
  // The last entry is an array inside the array and ends with an empty item, so the recursive part
  // of the item type is validated too.
  return NewArray(c, {NewItem(c, soap_new_xsd__string_, std::wstring(L"t\u00e9xt")), NewItem(c, soap_new_xsd__double_, 1.5),
                      NewItem(c, soap_new_xsd__float_, -0.25f), NewItem(c, soap_new_xsd__int_, -7),
                      NewItem(c, soap_new_xsd__boolean_, true),
                      NewItem(c, soap_new_xsd__dateTime_, std::string("2024-01-02T03:04:05Z")), bytes,
                      NewItem(c, soap_new_xsd__date_, std::string("2024-01-02")),
                      NewItem(c, soap_new_xsd__time_, std::string("03:04:05")), soap_new_vys__empty(c),
                      NewArray(c, {NewItem(c, soap_new_xsd__int_, 1), soap_new_vys__empty(c)})});
}

/// The items that carry "xsd:cstring": a narrow string and an attached file with inline bytes.
vys__array* NarrowStringItems(struct soap* c)
{
  auto* file = soap_new_vys__attachedDataFile(c);
  file->file = soap_new_vys__Data(c);
  // The bytes come from the context like the rest of the message, and __size below has to state
  // their number, since they have no terminator.
  file->file->__ptr = static_cast<unsigned char*>(soap_malloc(c, 2));
  file->file->__ptr[0] = 'P';
  file->file->__ptr[1] = 'K';
  file->file->__size = 2;
  file->mName = L"p1.indd";
  file->mSrcFilePath = L"/tmp/p1.indd";
  file->mDeleteOnClose = true;
  file->mFileType = "indd";
  // The byte E9 is a character outside ASCII, so the item also tests the conversion of narrow text
  // when it is written and read back.
  return NewArray(c, {NewItem(c, soap_new_xsd__cstring_, std::string("caf\xE9")), file});
}

// Builds a request with its scalar members, its parameters and two further members that hold typed
// items, so that these are validated besides mParams. The array passed in is attached and not
// copied, so it should come from the same context.
vys__CRequest* Request(struct soap* c, vys__array* params)
{
  vys__CRequest* request = soap_new_vys__CRequest(c);
  request->mIdSesion = 11;
  request->mIdUsuario = 3;
  request->mCommandType = 101;
  request->mTransaction = 2;
  request->mParams = params;
  request->mExtraData = NewArray(c, {NewItem(c, soap_new_xsd__int_, 8)});
  request->mClientVersion = NewItem(c, soap_new_xsd__string_, std::wstring(L"6.1.16"));
  return request;
}

// Shared by the operations that answer with a "data" part. The members hold distinct kinds of
// content: a full item array, a mixed error array and an array without items.
vys__CResponseData* ResponseData(struct soap* c)
{
  vys__CResponseData* data = soap_new_vys__CResponseData(c);
  data->mCommandType = 101;
  data->mCommandId = 77;
  data->mRunStatus = 3;
  data->mData = SchemaTypedItems(c);
  data->mError = NewArray(c, {NewItem(c, soap_new_xsd__int_, 5), NewItem(c, soap_new_xsd__string_, std::wstring(L"no"))});
  // An array with no items is a different case from a null pointer: the member is present and
  // empty, and it has to survive the round trip in that form.
  data->mWarnings = NewArray(c, {});
  data->mHasQueuedCommands = true;
  return data;
}

template <class Info>
Info** Infos(struct soap* c, Info* (*create)(struct soap*, int), int n)
{
  // soap_malloc leaves the slots uninitialised, so the loop has to fill each of the n pointers
  // before the list is attached to an answer. With n = 2 the codes are 20 and 21.
  auto** list = static_cast<Info**>(soap_malloc(c, sizeof(Info*) * n));
  for (int i = 0; i < n; ++i) {
    list[i] = create(c, -1);
    list[i]->m_Codigo = 20 + i;
    list[i]->m_Descripcion = L"info";
  }
  return list;
}

// Fills the lists and members that belong to the concrete request class, which is known only at
// run time. The first matching branch wins. A class without a branch, such as AreYouReady, keeps
// the state it was created with and tests the bare message.
void FillListenerRequest(struct soap* c, mkel__Command_Request* request)
{
  if (auto* r = dynamic_cast<mkel__RetirarPagina_Request*>(request)) {
    r->m_SoloLectura = r->m_AllEis = true;
    r->m_StageId = 4;
    // Size and pointer have to agree, because the writer goes through as many entries as the size
    // says. The same holds for the other lists in this function.
    r->__sizePaginas = 2;
    r->m_Paginas = IntList(c, {7, 8});
    r->__sizeEis = 1;
    r->m_Eis = IntList(c, {9});
  } else if (auto* r = dynamic_cast<mkel__CheckoutDocStyles_Request*>(request)) {
    r->__sizeDocuments = 2;
    r->m_Documents = IntList(c, {1, 2});
  } else if (auto* r = dynamic_cast<mkel__DepositarPagina_Request*>(request)) {
    r->__sizePaginas = 1;
    r->m_Paginas = IntList(c, {3});
  } else if (auto* r = dynamic_cast<mkel__ImportDocument_Request*>(request)) {
    r->m_NombreDoc = L"doc.indd";
    r->mIdObjFunc = 6;
    r->__sizeInfoImportDoc = 1;
    r->m_InfoImportDoc = static_cast<mkel__InfoImportDoc**>(soap_malloc(c, sizeof(mkel__InfoImportDoc*)));
    // The one slot of the array is uninitialised until this assignment, so it has to come before
    // any use of the entry.
    r->m_InfoImportDoc[0] = soap_new_mkel__InfoImportDoc(c);
    r->m_InfoImportDoc[0]->m_nMedianilV = 12;
  } else if (auto* r = dynamic_cast<mkel__ShowDocumentVersion_Request*>(request)) {
    r->__sizeInfoShowVersionDoc = 1;
    r->m_InfoShowVersionDoc = static_cast<mkel__InfoShowVersionDoc**>(soap_malloc(c, sizeof(mkel__InfoShowVersionDoc*)));
    r->m_InfoShowVersionDoc[0] = soap_new_mkel__InfoShowVersionDoc(c);
    r->m_InfoShowVersionDoc[0]->m_filename = L"v2.indd";
  } else if (auto* r = dynamic_cast<mkel__BookInDesign_Request*>(request)) {
    r->m_filename = L"book.indb";
    r->__sizeInfoBookInDesign = 1;
    r->m_InfoBookInDesign = static_cast<mkel__InfoBookInDesign**>(soap_malloc(c, sizeof(mkel__InfoBookInDesign*)));
    r->m_InfoBookInDesign[0] = soap_new_mkel__InfoBookInDesign(c);
    r->m_InfoBookInDesign[0]->__sizePages = 2;
    r->m_InfoBookInDesign[0]->m_Pages = IntList(c, {4, 5});
  }
}

std::vector<SchemaCase> SchemaCases()
{
  std::vector<SchemaCase> cases = {
      Case("ExecCommand", "command", "vys:CRequest", CODEC(nskel__ExecCommand, "nskel:ExecCommand"),
           std::function<void(struct soap*, nskel__ExecCommand&)>(
               [](struct soap* c, nskel__ExecCommand& op) { op.command = Request(c, SchemaTypedItems(c)); })),
      Case("ExecCommand with narrow strings and a file", "command", "vys:CRequest", CODEC(nskel__ExecCommand, "nskel:ExecCommand"),
           std::function<void(struct soap*, nskel__ExecCommand&)>([](struct soap* c, nskel__ExecCommand& op) {
             op.command = Request(c, NarrowStringItems(c));
           }),
           true),
      Case("ExecCommandResponse", "data", "vys:CResponseData", CODEC(nskel__ExecCommandResponse, "nskel:ExecCommandResponse"),
           std::function<void(struct soap*, nskel__ExecCommandResponse&)>(
               [](struct soap* c, nskel__ExecCommandResponse& op) { op.data = ResponseData(c); })),
      Case("BeginCommandResponse", "data", "vys:CResponseData",
           CODEC(nskel__BeginCommandResponse, "nskel:BeginCommandResponse"),
           std::function<void(struct soap*, nskel__BeginCommandResponse&)>(
               [](struct soap* c, nskel__BeginCommandResponse& op) {
                 op.data = ResponseData(c);
                 // The token stands beside the "data" part and not inside it. The schema check
                 // does not see it, but the comparison of the rewritten message does.
                 op.commandToken = 17;
               })),
      Case("GetCommandStatus", "commandInfo", "vys:CStatusRequest", CODEC(nskel__GetCommandStatus, "nskel:GetCommandStatus"),
           std::function<void(struct soap*, nskel__GetCommandStatus&)>([](struct soap* c, nskel__GetCommandStatus& op) {
             op.commandInfo = soap_new_vys__CStatusRequest(c);
             op.commandInfo->mCommandToken = 17;
             op.commandInfo->mTimeout = 30;
           })),
      Case("GetCommandResponse", "command", "vys:CResponseRequest",
           CODEC(nskel__GetCommandResponse, "nskel:GetCommandResponse"),
           std::function<void(struct soap*, nskel__GetCommandResponse&)>([](struct soap* c, nskel__GetCommandResponse& op) {
             op.command = soap_new_vys__CResponseRequest(c);
             op.command->mCommandId = 77;
           })),
      Case("Command", "command", "nskel:Command-Request", CODEC(nskel__Command, "nskel:Command"),
           std::function<void(struct soap*, nskel__Command&)>([](struct soap* c, nskel__Command& op) {
             op._command = soap_new_nskel__Command_Request(c);
             op._command->m_nIDSesion = 11;
           })),
      Case("Response", "response", "nskel:Command-Response", CODEC(nskel__Response, "nskel:Response"),
           std::function<void(struct soap*, nskel__Response&)>([](struct soap* c, nskel__Response& op) {
             op._response = soap_new_nskel__Command_Response(c);
             // The response was made in the context, so its two warnings are made there as well.
             // They keep their default values, which tests entries that nobody filled.
             op._response->SetWarningsCount(2);
             op._response->m_Error = soap_new_nskel__Info(c);
             op._response->m_UpdateGroup = SchemaTypedItems(c);
           })),
      Case("EngineExecCommand", "command", "vys:CRequest", CODEC(ide__EngineExecCommand, "ide:EngineExecCommand"),
           std::function<void(struct soap*, ide__EngineExecCommand&)>(
               [](struct soap* c, ide__EngineExecCommand& op) { op.command = Request(c, SchemaTypedItems(c)); })),
      Case("EngineExecCommandResponse", "data", "vys:CResponseData",
           CODEC(ide__EngineExecCommandResponse, "ide:EngineExecCommandResponse"),
           std::function<void(struct soap*, ide__EngineExecCommandResponse&)>(
               [](struct soap* c, ide__EngineExecCommandResponse& op) { op.data = ResponseData(c); })),
      Case("EditorExecCommand", "command", "vys:CRequest", CODEC(zele__EditorExecCommand, "zele:EditorExecCommand"),
           std::function<void(struct soap*, zele__EditorExecCommand&)>(
               [](struct soap* c, zele__EditorExecCommand& op) { op.command = Request(c, NewArray(c, {})); })),
      Case("EditorExecCommandResponse", "data", "vys:CResponseData",
           CODEC(zele__EditorExecCommandResponse, "zele:EditorExecCommandResponse"),
           std::function<void(struct soap*, zele__EditorExecCommandResponse&)>(
               [](struct soap* c, zele__EditorExecCommandResponse& op) { op.data = ResponseData(c); })),
  };
  // Each name becomes one case, for example "RetirarPagina" gives "mkel:RetirarPagina-Request".
  // The part is declared with the base type in the schema, so validation also checks that the
  // xsi:type names a type derived from it.
  for (const char* type : {"RetirarPagina", "CheckoutDocStyles", "DepositarPagina", "AreYouReady", "GetInfoCurDoc",
                           "ImportDocument", "ShowDocumentVersion", "ClientCloseSession", "BookInDesign"}) {
    const std::string xsiType = std::string("mkel:") + type + "-Request";
    cases.push_back(Case(xsiType, "command", "mkel:Command-Request", CODEC(mkel__Command, "mkel:Command"),
                         std::function<void(struct soap*, mkel__Command&)>([xsiType](struct soap* c, mkel__Command& op) {
                           // Creates the class named by the string and returns it through the base
                           // pointer, which is how a reader picks it from xsi:type. The name is
                           // captured by value because the loop variable is gone when the case
                           // runs.
                           op._command = soap_instantiate_mkel__Command_Request(c, -1, xsiType.c_str(), nullptr, nullptr);
                           FillListenerRequest(c, op._command);
                         })));
  }
  for (const char* type : {"Command", "RetirarPagina", "CheckoutDocStyles", "DepositarPagina", "AreYouReady",
                           "GetInfoCurDoc", "ImportDocument", "ShowDocumentVersion", "LoginInDesignUserID",
                           "ClientCloseSession", "BookInDesign"}) {
    const std::string xsiType = std::string("mkel:") + type + "-Response";
    cases.push_back(Case(xsiType, "response", "mkel:Command-Response", CODEC(mkel__Response, "mkel:Response"),
                         std::function<void(struct soap*, mkel__Response&)>([xsiType](struct soap* c, mkel__Response& op) {
                           op._response = soap_instantiate_mkel__Command_Response(c, -1, xsiType.c_str(), nullptr, nullptr);
                           op._response->m_Error = soap_new_mkel__Info(c);
                           op._response->m_Error->m_Codigo = 34;
                           // The size must equal the number of entries requested from Infos in the
                           // next statement.
                           op._response->__sizeWarnings = 2;
                           op._response->m_Warnings = Infos(c, soap_new_mkel__Info, 2);
                         })));
  }
  return cases;
}

/// Runs a command line; true when it exits with status 0. Its output goes to `output`.
bool RunCommand(const std::string& command, std::string& output)
{
  output.clear();
  // xmllint reports its findings on the error stream, and joining it to the pipe puts them into
  // the failure message.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr)
    return false;
  char buffer[512];
  // The pipe is read to its end before it is closed, so the command cannot stall on a full pipe. A
  // line longer than the buffer simply arrives in several pieces.
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
    output += buffer;
  // pclose returns a wait status and not the exit code. A command killed by a signal counts as
  // failed, and so does one the shell cannot find, which ends with status 127.
  const int status = pclose(pipe);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// The part element cut out of the message, with the Envelope's namespace declarations on it.
std::string CutPart(const std::string& xml, const std::string& part)
{
  static const std::regex kDeclaration("xmlns:[A-Za-z-]+=\"[^\"]*\"");
  // Only the text before the Body is searched, so declarations made further down are not copied.
  const std::string envelopeTag = xml.substr(0, xml.find("<SOAP-ENV:Body"));
  std::string declarations;
  for (std::sregex_iterator it(envelopeTag.begin(), envelopeTag.end(), kDeclaration), end; it != end; ++it)
    declarations += " " + it->str();
  // The space after the name keeps "<command " from matching "<commandInfo". It also means that
  // the element needs at least one attribute, which is xsi:type in these messages.
  const std::size_t start = xml.find("<" + part + " ");
  if (start == std::string::npos)
    return {};
  const std::size_t startEnd = xml.find('>', start);
  std::size_t end = startEnd + 1;
  // A self-closing element ends with its own start tag and has no closing tag to look for.
  if (xml[startEnd - 1] != '/') {
    const std::size_t close = xml.find("</" + part + ">", startEnd);
    if (close == std::string::npos)
      return {};
    // Three is the length of "</" and ">" together: for "data" the closing tag takes 4 + 3 = 7
    // characters.
    end = close + part.size() + 3;
  }
  std::string cut = xml.substr(start, end - start);
  // Inserts directly behind the element name, at index 5 for "<data". The declarations begin with
  // a space, and the space before the existing attributes is still there. Without them the
  // prefixes in the cut part would be unbound.
  cut.insert(1 + part.size(), declarations);
  return cut;
}

// Keeps adapted copies of the generated schemas in a temporary folder for the length of the test.
// The wrapper schemas and the message part are written beside them.
class ProtocolSchema : public testing::Test {
 protected:
  void SetUp() override
  {
    std::string output;
    ASSERT_TRUE(RunCommand("xmllint --version", output)) << "xmllint is needed (Debian package libxml2-utils)";
    // The process id keeps test processes that run at the same time out of each other's folder.
    folder_ = fs::path(testing::TempDir()) / ("protocol-schemas-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    // The definition's own "xsd:cstring" cannot be defined by any schema: its declarations are
    // validated as xsd:string, the narrowest standard type for the same text.
    for (const auto& [uri, file] : kNamespaces) {
      std::ifstream in(fs::path(kSchemaFolder) / file);
      ASSERT_TRUE(in) << "missing generated schema " << file;
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      text = std::regex_replace(text, std::regex("\"xsd:cstring\""), "\"xsd:string\"");
      // The temporary stream is closed at the end of the statement, so the file is complete before
      // xmllint opens it.
      std::ofstream(folder_ / file) << text;
    }
  }
  void TearDown() override { fs::remove_all(folder_); }

  /// A schema without target namespace that imports the generated ones and declares `part` as a
  /// global element of its declared type.
  fs::path WrapperSchema(const SchemaCase& c)
  {
    const std::string prefix = c.partType.substr(0, c.partType.find(':'));
    std::string schema = "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"";
    for (const auto& [uri, file] : kNamespaces)
      schema += " xmlns:" + std::string(file).substr(0, std::string(file).find('.')) + "=\"" + uri + "\"";
    schema += ">";
    // The locations are bare file names. They resolve because the wrapper is saved in the same
    // folder as the copies.
    for (const auto& [uri, file] : kNamespaces)
      schema += std::string("<xs:import namespace=\"") + uri + "\" schemaLocation=\"" + file + "\"/>";
    schema += "<xs:element name=\"" + c.part + "\" type=\"" + c.partType + "\"/></xs:schema>";
    // Cases with the same part and prefix share a file name, for example the two vys types used
    // for "command". This works because the wrapper is written again right before each validation.
    const fs::path path = folder_ / ("wrapper-" + c.part + "-" + prefix + ".xsd");
    std::ofstream(path) << schema;
    return path;
  }

  fs::path folder_;
};

TEST_F(ProtocolSchema, PartsValidateAndReadBackUnchanged)
{
  for (const SchemaCase& c : SchemaCases()) {
    SCOPED_TRACE(c.name);
    // A new context for each case keeps objects and errors of one message away from the next.
    WireContext wire;
    const std::string xml = c.write(wire);
    ASSERT_FALSE(xml.empty());
    const std::string part = CutPart(xml, c.part);
    ASSERT_FALSE(part.empty()) << xml;
    // Compares in both directions: a narrow string in an unflagged case fails here, and so does a
    // flagged case that lost its narrow string.
    EXPECT_EQ(part.find("xsd:cstring") != std::string::npos, c.holdsCString);

    const fs::path instance = folder_ / "part.xml";
    std::ofstream(instance) << part;
    std::string output;
    // The xsi:type in the message itself still says "xsd:cstring", which no schema resolves, so
    // xmllint only checks that these parts are well-formed XML.
    if (c.holdsCString) {
      EXPECT_TRUE(RunCommand("xmllint --nonet --noout '" + instance.string() + "'", output)) << output << part;
    } else {
      EXPECT_TRUE(RunCommand("xmllint --nonet --noout --schema '" + WrapperSchema(c).string() + "' '" + instance.string() + "'",
                      output))
          << output << part;
    }
    // Compares the whole message and not just the part, so the Envelope and members beside the
    // part have to come back unchanged too.
    EXPECT_EQ(c.reread(wire, xml), xml);
  }
}

} // namespace
