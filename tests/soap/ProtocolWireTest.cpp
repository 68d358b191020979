// Wire behaviour of the generated protocol layer: messages written into memory and read back from
// text, one case per row.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <typeinfo>

#include "soap/SoapWire.h"
#include "soapKelSSvrService.h"

namespace {

using soap_test::Envelope;
using soap_test::NewArray;
using soap_test::NewItem;
using soap_test::WireContext;

// The search resumes one character after the last match, so overlapping matches count separately:
// "aa" occurs twice in "aaa".
int CountOf(const std::string& text, const std::string& part)
{
  int count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

/// "<command xsi:type=\"vys:CRequest\">" + members + params array, inside nskel:ExecCommand.
std::string ExecCommandWithParams(const std::string& items, const std::string& members = {})
{
  return Envelope("<nskel:ExecCommand><command xsi:type=\"vys:CRequest\">" + members +
                  "<mParams xsi:type=\"vys:array\">" + items + "</mParams></command></nskel:ExecCommand>");
}

/// Writes the array as the parameters of an nskel:ExecCommand, reads the message back and returns
/// the array read (null when reading failed). `xml` receives the message.
vys__array* RoundTripParams(WireContext& wire, vys__array* params, std::string& xml)
{
  // The request and the array returned at the end live in the context, so the result stays valid
  // after the two stack objects are gone, for as long as the WireContext exists.
  vys__CRequest* request = soap_new_vys__CRequest(wire.get());
  request->mParams = params;
  nskel__ExecCommand out;
  out.command = request;
  xml = SOAP_TEST_WRITE(wire, nskel__ExecCommand, out, "nskel:ExecCommand");
  nskel__ExecCommand in;
  // Two outcomes give null: a read error, and a message that was read but had no command. The
  // callers print the message to tell them apart.
  if (SOAP_TEST_READ(wire, xml, nskel__ExecCommand, in, "nskel:ExecCommand") != SOAP_OK || !in.command)
    return nullptr;
  return in.command->mParams;
}

/// Reads one nskel:ExecCommand and returns its parameters, or null with the error in `error`.
vys__array* ReadParams(WireContext& wire, const std::string& xml, int* error = nullptr)
{
  nskel__ExecCommand in;
  const int result = SOAP_TEST_READ(wire, xml, nskel__ExecCommand, in, "nskel:ExecCommand");
  // Stored on success as well, so a caller can compare the code without looking at the returned
  // pointer. The pointer may also be null without an error, when the command or its parameters are
  // missing.
  if (error)
    *error = result;
  return result == SOAP_OK && in.command ? in.command->mParams : nullptr;
}

void NullSlotIsNoItemButEmptyKeepsPosition()
{
  WireContext wire;
  struct soap* c = wire.get();
  std::string xml;
  vys__array* back = RoundTripParams(
      wire, NewArray(c, {NewItem(c, soap_new_xsd__int_, 5), nullptr, NewItem(c, soap_new_xsd__string_, std::wstring(L"abc"))}), xml);
  ASSERT_NE(back, nullptr) << xml;
  // Three slots went in but two items are written, because a null slot leaves no trace. The string
  // therefore moves from index 2 to index 1, and a reader that counts positions would take the
  // wrong parameter.
  EXPECT_EQ(CountOf(xml, "<item "), 2) << xml;
  ASSERT_EQ(back->__sizeitem, 2);
  EXPECT_EQ(back->item[1]->ToString(), L"abc");

  back = RoundTripParams(
      wire,
      NewArray(c, {NewItem(c, soap_new_xsd__int_, 5), soap_new_vys__empty(c), NewItem(c, soap_new_xsd__string_, std::wstring(L"abc"))}),
      xml);
  ASSERT_NE(back, nullptr) << xml;
  // The vys:empty object does write an item, without content. It is the way to leave a parameter
  // out and still keep the string at index 2.
  EXPECT_NE(xml.find("<item xsi:type=\"xsd:int\">5</item><item xsi:type=\"vys:empty\"></item>"
                     "<item xsi:type=\"xsd:string\">abc</item>"),
            std::string::npos)
      << xml;
  ASSERT_EQ(back->__sizeitem, 3);
  EXPECT_TRUE(back->item[1]->IsEmpty());
  EXPECT_EQ(back->item[2]->ToString(), L"abc");
}

void EveryItemKindTravelsWithItsType()
{
  WireContext wire;
  struct soap* c = wire.get();
  auto* bytes = soap_new_xsd__base64Binary_(c);
  const unsigned char raw[] = {1, 2, 3};
  bytes->SetData(raw, 3);
  auto* file = soap_new_vys__attachedDataFile(c);
  file->mName = L"p1.indd";
  // One row for each item class: the object to send, the type name expected on the wire, the type
  // number expected after reading and the text that ToString then gives. The text is empty for
  // kinds that have no text form, which are checked separately below.
  struct Row {
    xsd__anyType* item;
    const char* xsiType;
    long typeId;
    std::wstring text;
  } rows[] = {
      {NewItem(c, soap_new_xsd__string_, std::wstring(L"w\u00e9")), "xsd:string", SOAP_TYPE_xsd__string_, L"w\u00e9"},
      {NewItem(c, soap_new_xsd__cstring_, std::string("narrow")), "xsd:cstring", SOAP_TYPE_xsd__cstring_, L"narrow"},
      {NewItem(c, soap_new_xsd__double_, 1.5), "xsd:double", SOAP_TYPE_xsd__double_, L"1.500000"},
      {NewItem(c, soap_new_xsd__float_, -0.25f), "xsd:float", SOAP_TYPE_xsd__float_, L"-0.250000"},
      {NewItem(c, soap_new_xsd__int_, -7), "xsd:int", SOAP_TYPE_xsd__int_, L"-7"},
      {NewItem(c, soap_new_xsd__boolean_, true), "xsd:boolean", SOAP_TYPE_xsd__boolean_, L"1"},
      {NewItem(c, soap_new_xsd__dateTime_, std::string("2024-01-02T03:04:05Z")), "xsd:dateTime", SOAP_TYPE_xsd__dateTime_, L"2024-01-02T03:04:05Z"},
      {bytes, "xsd:base64Binary", SOAP_TYPE_xsd__base64Binary_, L""},
      {NewItem(c, soap_new_xsd__date_, std::string("2024-01-02")), "xsd:date", SOAP_TYPE_xsd__date_, L"2024-01-02"},
      {NewItem(c, soap_new_xsd__time_, std::string("03:04:05")), "xsd:time", SOAP_TYPE_xsd__time_, L"03:04:05"},
      {soap_new_vys__empty(c), "vys:empty", SOAP_TYPE_vys__empty, L""},
      {file, "vys:attachedDataFile", SOAP_TYPE_vys__attachedDataFile, L""},
      {NewArray(c, {NewItem(c, soap_new_xsd__int_, 1)}), "vys:array", SOAP_TYPE_vys__array, L""},
  };
  vys__array* params = NewArray(c, {});
  params->__sizeitem = static_cast<int>(std::size(rows));
  // The slots are uninitialised until the loop below has copied a pointer from each row. The size
  // was set beforehand from the same table, so a new row needs no change here.
  params->item = static_cast<xsd__anyType**>(soap_malloc(c, sizeof(xsd__anyType*) * std::size(rows)));
  for (std::size_t i = 0; i < std::size(rows); ++i)
    params->item[i] = rows[i].item;

  std::string xml;
  vys__array* back = RoundTripParams(wire, params, xml);
  ASSERT_NE(back, nullptr) << xml;
  ASSERT_EQ(back->__sizeitem, static_cast<int>(std::size(rows)));
  std::size_t at = 0;
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].xsiType);
    // Each search starts at the previous match, so a type that appears too early is not found.
    // This relies on the rows having distinct types: two equal neighbours would match the same
    // item twice.
    at = xml.find(std::string("<item xsi:type=\"") + rows[i].xsiType + "\"", at);
    EXPECT_NE(at, std::string::npos) << "items out of order in " << xml;
    EXPECT_EQ(back->item[i]->soap_type(), rows[i].typeId);
    EXPECT_EQ(back->item[i]->ToString(), rows[i].text);
  }
  // Indexes 7, 11 and 12 are the positions of the bytes, the file and the nested array in the
  // table above. Adding a row before them shifts these numbers, and the static casts would then be
  // applied to the wrong class.
  auto* bytesBack = static_cast<xsd__base64Binary_*>(back->item[7]);
  // ToString gives nothing for bytes, so size and content are checked on the object itself.
  ASSERT_EQ(bytesBack->GetSize(), 3);
  EXPECT_EQ(bytesBack->GetData()[2], 3);
  EXPECT_EQ(static_cast<vys__attachedDataFile*>(back->item[11])->mName, L"p1.indd");
  auto* nested = static_cast<vys__array*>(back->item[12]);
  ASSERT_EQ(nested->__sizeitem, 1);
  EXPECT_EQ(nested->item[0]->ToString(), L"1");
}

// A type name that has no item class does not stop the reading. The item becomes a plain
// xsd__anyType, its content is dropped and the items after it are read as usual.
void UnknownItemTypesArrivePlain()
{
  WireContext wire;
  // The first type is a standard one with no item class here, and the second is an unknown name
  // with a child element, which the reader has to skip as a whole to reach the third item.
  vys__array* back = ReadParams(wire, ExecCommandWithParams(
                                          "<item xsi:type=\"xsd:long\">12</item>"
                                          "<item xsi:type=\"vys:nothing\"><x>1</x></item>"
                                          "<item xsi:type=\"xsd:int\">4</item>"));
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->__sizeitem, 3);
  // typeid compares the exact class of the object. A dynamic_cast to the base would also succeed
  // for the derived item classes and prove nothing.
  EXPECT_EQ(typeid(*back->item[0]), typeid(xsd__anyType));
  EXPECT_EQ(typeid(*back->item[1]), typeid(xsd__anyType));
  // The value 12 sent with xsd:long is lost, so a sender has to use one of the known item types.
  EXPECT_EQ(back->item[0]->ToString(), L"");
  EXPECT_EQ(back->item[2]->soap_type(), SOAP_TYPE_xsd__int_);
  EXPECT_EQ(back->item[2]->ToString(), L"4");
}

// Sends the structure [[1, [2]], 3]. The trailing 3 shows that the reader returns to the outer
// array after leaving two inner levels.
void NestedArraysReadRecursively()
{
  WireContext wire;
  struct soap* c = wire.get();
  std::string xml;
  vys__array* back = RoundTripParams(
      wire,
      NewArray(c, {NewArray(c, {NewItem(c, soap_new_xsd__int_, 1), NewArray(c, {NewItem(c, soap_new_xsd__int_, 2)})}),
                   NewItem(c, soap_new_xsd__int_, 3)}),
      xml);
  ASSERT_NE(back, nullptr) << xml;
  ASSERT_EQ(back->__sizeitem, 2);
  // The cast to vys__array yields null if the item came back as a plain object, and the assertion
  // then stops before the pointer is used.
  auto* outer = dynamic_cast<vys__array*>(back->item[0]);
  ASSERT_NE(outer, nullptr);
  ASSERT_EQ(outer->__sizeitem, 2);
  auto* inner = dynamic_cast<vys__array*>(outer->item[1]);
  ASSERT_NE(inner, nullptr);
  ASSERT_EQ(inner->__sizeitem, 1);
  EXPECT_EQ(inner->item[0]->ToString(), L"2");
  EXPECT_EQ(back->item[1]->ToString(), L"3");
}

void NarrowStringTravelsAsLatin1Characters()
{
  WireContext wire;
  struct soap* c = wire.get();
  std::string xml;
  vys__array* back = RoundTripParams(wire, NewArray(c, {NewItem(c, soap_new_xsd__cstring_, std::string("caf\xE9"))}), xml);
  ASSERT_NE(back, nullptr) << xml;
  // The single byte E9 is taken as the character U+00E9 and written in UTF-8 as the two bytes C3
  // A9. Reading turns them back into the one byte E9.
  EXPECT_NE(xml.find("<item xsi:type=\"xsd:cstring\">caf\xC3\xA9</item>"), std::string::npos) << xml;
  EXPECT_EQ(static_cast<xsd__cstring_*>(back->item[0])->__item, "caf\xE9");
}

// The default depends on how the object came about. Code that constructs a request gets true,
// while a request read without the member gets false. A sender that needs a session therefore has
// to transmit the member.
void SessionNeededTrueByConstructorFalseWhenMissing()
{
  WireContext wire;
  EXPECT_TRUE(vys__CRequest().mSessionNeeded);
  // Objects made in a context run the same constructor, so they start with true as well.
  EXPECT_TRUE(soap_new_vys__CRequest(wire.get())->mSessionNeeded);
  nskel__ExecCommand in;
  ASSERT_EQ(SOAP_TEST_READ(wire,
                           Envelope("<nskel:ExecCommand><command xsi:type=\"vys:CRequest\">"
                                    "<mCommandType xsi:type=\"xsd:int\">9</mCommandType></command></nskel:ExecCommand>"),
                           nskel__ExecCommand, in, "nskel:ExecCommand"),
            SOAP_OK);
  ASSERT_NE(in.command, nullptr);
  EXPECT_EQ(in.command->mCommandType, 9);
  EXPECT_FALSE(in.command->mSessionNeeded);
  // A missing array stays a null pointer and does not become an empty array, so a handler has to
  // test for it before using the parameters.
  EXPECT_EQ(in.command->mParams, nullptr);
}

void HeaderCarriesItsTypesWithoutMustUnderstand()
{
  WireContext wire;
  struct soap* c = wire.get();
  // The header belongs to the context and not to the operation, so it has to be set there before
  // the message is written.
  c->header = soap_new_SOAP_ENV__Header(c);
  c->header->h__sessionid = 12;
  c->header->h__compresedResponse = true;
  c->header->h__userId = 3;
  nskel__testConnection out;
  const std::string xml = SOAP_TEST_WRITE(wire, nskel__testConnection, out, "nskel:testConnection");
  // The whole header is compared as one string, which fixes the order of its elements and their
  // xsi:type besides the values.
  EXPECT_NE(xml.find("<SOAP-ENV:Header><h:sessionid xsi:type=\"xsd:unsignedInt\">12</h:sessionid>"
                     "<h:compresedResponse xsi:type=\"xsd:boolean\">true</h:compresedResponse>"
                     "<h:userId xsi:type=\"xsd:unsignedInt\">3</h:userId></SOAP-ENV:Header>"),
            std::string::npos)
      << xml;
  EXPECT_EQ(xml.find("mustUnderstand"), std::string::npos);

  // Without this reset the checks below would still see the values set above, and a header that
  // was never read would go unnoticed.
  c->header = nullptr;
  nskel__testConnection in;
  ASSERT_EQ(SOAP_TEST_READ(wire, xml, nskel__testConnection, in, "nskel:testConnection"), SOAP_OK);
  ASSERT_NE(c->header, nullptr);
  EXPECT_EQ(c->header->h__sessionid, 12u);
  EXPECT_TRUE(c->header->h__compresedResponse);
  EXPECT_EQ(c->header->h__userId, 3u);
}

// The constructor and the reader give different starting values. m_IDPag is -1 in a constructed
// request but 0 in one read without the member, so -1 cannot be used to recognise a missing page
// on the receiving side.
void CheckInRequestFromWireStartsAtZero()
{
  WireContext wire;
  EXPECT_EQ(mkel__DepositarPagina_Request().m_IDPag, -1);
  EXPECT_TRUE(mkel__DepositarPagina_Request().m_CheckoutContent);
  mkel__Command in;
  ASSERT_EQ(SOAP_TEST_READ(wire,
                           Envelope("<mkel:Command><command xsi:type=\"mkel:DepositarPagina-Request\">"
                                    "<m-Revision xsi:type=\"xsd:boolean\">1</m-Revision>"
                                    "<m-Paginas xsi:type=\"xsd:int\">4</m-Paginas><m-Paginas xsi:type=\"xsd:int\">5</m-Paginas>"
                                    "</command></mkel:Command>"),
                           mkel__Command, in, "mkel:Command"),
            SOAP_OK);
  // The operation holds a base pointer, and the cast succeeds only if the reader created the class
  // named by xsi:type.
  auto* request = dynamic_cast<mkel__DepositarPagina_Request*>(in._command);
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->m_IDPag, 0);
  // The member is absent from the message. m_Revision was sent as "1", which is read as true just
  // like the word.
  EXPECT_FALSE(request->m_CheckoutLayout);
  EXPECT_TRUE(request->m_Revision);
  // A list is sent as repeated elements without a wrapper or a count, so two m-Paginas elements
  // give a list of size two with 4 and 5.
  ASSERT_EQ(request->__sizePaginas, 2);
  EXPECT_EQ(request->m_Paginas[1], 5);
}

// Shows how the class of the request is chosen: by the namespace and local name in xsi:type, not
// by the prefix or the name of the element. Without a usable type the base class is created, and
// when two parts follow each other the first one stays.
void ListenerRequestClassFollowsXsiType()
{
  // Binds the prefix q to the namespace that the service itself calls mkel, so the first row
  // resolves only if prefixes are looked up and not compared as text.
  const std::string kAnyPrefix = " xmlns:q=\"urn:kelstream-mini\"";
  struct Row {
    const char* name;
    std::string body;
    long typeId;
  } rows[] = {
      {"foreign prefix, other part name", "<req" + kAnyPrefix + " xsi:type=\"q:AreYouReady-Request\"/>", SOAP_TYPE_mkel__AreYouReady_Request},
      {"no xsi:type", "<command/>", SOAP_TYPE_mkel__Command_Request},
      {"unknown xsi:type", "<command xsi:type=\"mkel:Nothing-Request\"/>", SOAP_TYPE_mkel__Command_Request},
      {"second part skipped",
       "<command xsi:type=\"mkel:RetirarPagina-Request\"><m-Eis xsi:type=\"xsd:int\">8</m-Eis></command>"
       "<command xsi:type=\"mkel:AreYouReady-Request\"/>",
       SOAP_TYPE_mkel__RetirarPagina_Request},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WireContext wire;
    mkel__Command in;
    ASSERT_EQ(SOAP_TEST_READ(wire, Envelope("<mkel:Command>" + row.body + "</mkel:Command>"), mkel__Command, in,
                             "mkel:Command"),
              SOAP_OK);
    ASSERT_NE(in._command, nullptr);
    // Reading succeeds in the unknown cases too, so a handler cannot take SOAP_OK as a sign that
    // the type was recognised. The type number tells.
    EXPECT_EQ(in._command->soap_type(), row.typeId);
  }
}

// The same member name has two widths on the wire: xsd:long in the answer of RetirarPagina and
// xsd:int in that of DepositarPagina. A peer has to expect the type that belongs to the answer.
void WindowHandleWidthDependsOnAnswer()
{
  WireContext wire;
  struct soap* c = wire.get();
  mkel__Response out;
  auto* checkOut = soap_new_mkel__RetirarPagina_Response(c);
  // This value needs more than 32 bits: 0x123456789 is 4294967296 + 591751049 = 4886718345. If it
  // were narrowed on the way, only 591751049 would be left.
  checkOut->m_Hwnd = 0x123456789LL;
  out._response = checkOut;
  std::string xml = SOAP_TEST_WRITE(wire, mkel__Response, out, "mkel:Response");
  EXPECT_NE(xml.find("<response xsi:type=\"mkel:RetirarPagina-Response\"><m-nSuccess xsi:type=\"xsd:int\">-1</m-nSuccess>"
                     "<m-Hwnd xsi:type=\"xsd:long\">4886718345</m-Hwnd></response>"),
            std::string::npos)
      << xml;

  // The handle is not set here, so the answer shows the default 0 written with the narrower type.
  out._response = soap_new_mkel__DepositarPagina_Response(c);
  xml = SOAP_TEST_WRITE(wire, mkel__Response, out, "mkel:Response");
  EXPECT_NE(xml.find("<m-Hwnd xsi:type=\"xsd:int\">0</m-Hwnd>"), std::string::npos) << xml;

  mkel__Response in;
  ASSERT_EQ(SOAP_TEST_READ(wire,
                           Envelope("<mkel:Response><response xsi:type=\"mkel:DepositarPagina-Response\">"
                                    "<m-Hwnd xsi:type=\"xsd:int\">7</m-Hwnd></response></mkel:Response>"),
                           mkel__Response, in, ""),
            SOAP_OK);
  auto* back = dynamic_cast<mkel__DepositarPagina_Response*>(in._response);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->m_Hwnd, 7);
  EXPECT_EQ(back->m_nSuccess, 0) << "an answer read from the wire starts from the default step";
}

// The type given for the file element decides whether its content is accepted. Either binary type
// name works, while a known type of another kind makes the whole read fail with SOAP_TYPE.
void AttachedFileAcceptsOnlyBinaryTypes()
{
  struct Row {
    const char* fileType;
    int error;
  } rows[] = {{"xsd:base64Binary", SOAP_OK}, {"vys:Data", SOAP_OK}, {"xsd:int", SOAP_TYPE}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fileType);
    WireContext wire;
    // Starts with a value that matches none of the rows, so the comparison fails if the reader
    // never stores its result.
    int error = -1;
    vys__array* back = ReadParams(
        wire,
        ExecCommandWithParams(std::string("<item xsi:type=\"vys:attachedDataFile\"><file xsi:type=\"") + row.fileType +
                              "\">AQID</file><mName xsi:type=\"xsd:string\">a.pdf</mName></item>"),
        &error);
    EXPECT_EQ(error, row.error);
    // After the expected failure there is no array to look into, so the content checks are skipped
    // for that row.
    if (row.error != SOAP_OK)
      continue;
    ASSERT_NE(back, nullptr);
    auto* file = static_cast<vys__attachedDataFile*>(back->item[0]);
    ASSERT_NE(file->file, nullptr);
    // The text "AQID" is base64 for the three bytes 1, 2 and 3.
    ASSERT_EQ(file->file->__size, 3);
    EXPECT_EQ(file->file->__ptr[2], 3);
    EXPECT_EQ(file->mName, L"a.pdf");
  }
}

void BeginCommandAnswerWithAndWithoutData()
{
  WireContext wire;
  nskel__BeginCommandResponse in;
  ASSERT_EQ(SOAP_TEST_READ(wire,
                           Envelope("<nskel:BeginCommandResponse><data xsi:type=\"vys:CResponseData\">"
                                    "<mCommandId xsi:type=\"xsd:int\">5</mCommandId></data>"
                                    "<commandToken xsi:type=\"xsd:int\">17</commandToken></nskel:BeginCommandResponse>"),
                           nskel__BeginCommandResponse, in, ""),
            SOAP_OK);
  ASSERT_NE(in.data, nullptr);
  EXPECT_EQ(in.data->mCommandId, 5);
  EXPECT_EQ(in.commandToken, 17);

  nskel__BeginCommandResponse bare;
  // The operation element has another name here and is still read. The data part is missing, which
  // leaves a null pointer beside a valid token, so a client has to check the pointer separately.
  ASSERT_EQ(SOAP_TEST_READ(wire,
                           Envelope("<nskel:AnyName><commandToken xsi:type=\"xsd:int\">17</commandToken></nskel:AnyName>"),
                           nskel__BeginCommandResponse, bare, ""),
            SOAP_OK);
  EXPECT_EQ(bare.data, nullptr);
  EXPECT_EQ(bare.commandToken, 17);
}

void UpdateAnswerWithTwoMembers()
{
  WireContext wire;
  nskel__DownloadUpdateRes in;
  ASSERT_EQ(SOAP_TEST_READ(wire,
                           Envelope("<nskel:DownloadUpdateRes><mPlugins xsi:type=\"vys:attachedDataFile\">"
                                    "<mName xsi:type=\"xsd:string\">plugins.zip</mName></mPlugins>"
                                    "<mInDesignVersion xsi:type=\"xsd:int\">16</mInDesignVersion></nskel:DownloadUpdateRes>"),
                           nskel__DownloadUpdateRes, in, ""),
            SOAP_OK);
  // The attached files are independent pointers. Those not sent remain null, and the one that is
  // present can be used without them.
  EXPECT_EQ(in.mApplication, nullptr);
  EXPECT_EQ(in.mHelpExtension, nullptr);
  ASSERT_NE(in.mPlugins, nullptr);
  EXPECT_EQ(in.mPlugins->mName, L"plugins.zip");
  EXPECT_EQ(in.mInDesignVersion, 16);
}

// The schema namespaces carry the year 1999, and the other prefixes differ from the usual ones.
// The types are still recognised, since the URIs are matched against the patterns of the namespace
// table, where a star stands for the year.
void SchemaNamespacesOf1999ReadLike2001()
{
  WireContext wire;
  const std::string xml =
      "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\""
      " xmlns:xsi=\"http://www.w3.org/1999/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/1999/XMLSchema\""
      " xmlns:v=\"urn:kelstream-types\" xmlns:n=\"urn:kelstream\"><SOAP-ENV:Body><n:ExecCommand>"
      "<command xsi:type=\"v:CRequest\"><mParams xsi:type=\"v:array\"><item xsi:type=\"xsd:int\">6</item>"
      "<item xsi:type=\"xsd:cstring\">x</item></mParams></command></n:ExecCommand></SOAP-ENV:Body></SOAP-ENV:Envelope>";
  vys__array* back = ReadParams(wire, xml);
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->__sizeitem, 2);
  EXPECT_EQ(back->item[0]->soap_type(), SOAP_TYPE_xsd__int_);
  EXPECT_EQ(back->item[0]->ToString(), L"6");
  // The narrow string type is found through the older schema namespace as well, although it is no
  // standard type.
  EXPECT_EQ(back->item[1]->soap_type(), SOAP_TYPE_xsd__cstring_);
}

/// Answers nskel:ExecCommand with the request's command code.
class EchoService : public KelSSvrService {
 public:
  // A service is copied to handle a connection, as LoopbackServer does. The override keeps the
  // derived class, so the copy still answers with the ExecCommand below.
  KelSSvrService* copy() override { return new EchoService(*this); }
  int ExecCommand(vys__CRequest* command, nskel__ExecCommandResponse& result) override
  {
    // The service is its own gSOAP context. The answer is allocated in it and has to outlive this
    // method, because it is written after the return.
    result.data = soap_new_vys__CResponseData(this);
    // The command may be null when the request has no such part, and -1 then marks that in the
    // answer.
    result.data->mCommandType = command ? command->mCommandType : -1;
    return SOAP_OK;
  }
};

// The rows are the namespaces of SOAP 1.1 and SOAP 1.2. The service has to answer in the version
// it was asked in, or a client of the older version could not read the reply.
void ServiceAnswersInTheVersionOfTheRequest()
{
  struct Row {
    const char* envelope;
    const char* encoding;
  } rows[] = {
      {"http://schemas.xmlsoap.org/soap/envelope/", "http://schemas.xmlsoap.org/soap/encoding/"},
      {"http://www.w3.org/2003/05/soap-envelope", "http://www.w3.org/2003/05/soap-encoding"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.envelope);
    std::istringstream in(std::string("<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"") + row.envelope +
                          "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
                          " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:vys=\"urn:kelstream-types\""
                          " xmlns:nskel=\"urn:kelstream\"><SOAP-ENV:Body><nskel:ExecCommand><command xsi:type=\"vys:CRequest\">"
                          "<mCommandType xsi:type=\"xsd:int\">42</mCommandType></command></nskel:ExecCommand>"
                          "</SOAP-ENV:Body></SOAP-ENV:Envelope>");
    std::ostringstream out;
    // A new service for each row, so that the version remembered from the first request cannot
    // influence the second answer.
    EchoService service;
    // The streams take the place of the socket, so serve reads one request from the string and
    // writes the answer into memory without a connection.
    service.is = &in;
    service.os = &out;
    EXPECT_EQ(service.serve(), SOAP_OK);
    const std::string answer = out.str();
    EXPECT_NE(answer.find(std::string("xmlns:SOAP-ENV=\"") + row.envelope + "\""), std::string::npos) << answer;
    // The encoding namespace has to change together with the envelope. An answer that mixes the
    // two versions would fail one of these checks.
    EXPECT_NE(answer.find(std::string("SOAP-ENV:encodingStyle=\"") + row.encoding + "\""), std::string::npos) << answer;
    EXPECT_NE(answer.find("<mCommandType xsi:type=\"xsd:int\">42</mCommandType>"), std::string::npos) << answer;
  }
}

void BadInputEndsAsErrorCode()
{
  std::string valid = ExecCommandWithParams("<item xsi:type=\"xsd:int\">1</item>");
  std::string deep;
  // Far more levels than the reader accepts. The opening and closing tags are balanced, so the
  // message is well-formed and fails because of its depth alone.
  const int kDepth = 10000;
  for (int i = 0; i < kDepth; ++i)
    deep += "<item xsi:type=\"vys:array\">";
  for (int i = 0; i < kDepth; ++i)
    deep += "</item>";
  // Four ways to fail: no XML at all, a message cut in the middle, too many levels and a boolean
  // without a value. The last one shows that an empty element is an error for this type and not
  // the same as false.
  struct Row {
    const char* name;
    std::string xml;
  } rows[] = {
      {"garbage", "this is \x01 no XML at all"},
      {"truncated", valid.substr(0, valid.size() / 2)},
      {"nested to the depth limit", ExecCommandWithParams(deep)},
      {"empty boolean", Envelope("<nskel:ExecCommand><command xsi:type=\"vys:CRequest\">"
                                 "<mSessionNeeded xsi:type=\"xsd:boolean\"></mSessionNeeded></command></nskel:ExecCommand>")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Starts as success, so a reader that stores nothing makes the check below fail.
    int error = SOAP_OK;
    // Listener threads have the default stack; reading must not overflow it.
    std::thread reader([&] {
      // The context is created inside the thread, so it is used by that thread alone and released
      // before the thread ends.
      WireContext wire;
      ReadParams(wire, row.xml, &error);
    });
    // The thread refers to row and error by reference. Joining it first keeps both alive while it
    // runs and makes the stored code visible to the check.
    reader.join();
    EXPECT_NE(error, SOAP_OK);
  }
}

// Pairs a test name with its function. The functions return void because the fatal ASSERT macros
// leave them with a plain return.
struct WireCase {
  const char* name;
  void (*run)();
};

// A case function runs only if it is listed here. The names become part of the test names, so they
// must be unique and made of letters, digits or underscores.
const WireCase kWireCases[] = {
    {"NullSlotIsNoItemButEmptyKeepsPosition", NullSlotIsNoItemButEmptyKeepsPosition},
    {"EveryItemKindTravelsWithItsType", EveryItemKindTravelsWithItsType},
    {"UnknownItemTypesArrivePlain", UnknownItemTypesArrivePlain},
    {"NestedArraysReadRecursively", NestedArraysReadRecursively},
    {"NarrowStringTravelsAsLatin1Characters", NarrowStringTravelsAsLatin1Characters},
    {"SessionNeededTrueByConstructorFalseWhenMissing", SessionNeededTrueByConstructorFalseWhenMissing},
    {"HeaderCarriesItsTypesWithoutMustUnderstand", HeaderCarriesItsTypesWithoutMustUnderstand},
    {"CheckInRequestFromWireStartsAtZero", CheckInRequestFromWireStartsAtZero},
    {"ListenerRequestClassFollowsXsiType", ListenerRequestClassFollowsXsiType},
    {"WindowHandleWidthDependsOnAnswer", WindowHandleWidthDependsOnAnswer},
    {"AttachedFileAcceptsOnlyBinaryTypes", AttachedFileAcceptsOnlyBinaryTypes},
    {"BeginCommandAnswerWithAndWithoutData", BeginCommandAnswerWithAndWithoutData},
    {"UpdateAnswerWithTwoMembers", UpdateAnswerWithTwoMembers},
    {"SchemaNamespacesOf1999ReadLike2001", SchemaNamespacesOf1999ReadLike2001},
    {"ServiceAnswersInTheVersionOfTheRequest", ServiceAnswersInTheVersionOfTheRequest},
    {"BadInputEndsAsErrorCode", BadInputEndsAsErrorCode},
};

class ProtocolWire : public testing::TestWithParam<WireCase> {};

// A fatal assertion leaves only the function that was called. Since nothing follows the call, the
// case ends there and the other cases still run.
TEST_P(ProtocolWire, Case) { GetParam().run(); }

INSTANTIATE_TEST_SUITE_P(Cases, ProtocolWire, testing::ValuesIn(kWireCases),
                         [](const testing::TestParamInfo<WireCase>& info) { return std::string(info.param.name); });

// gSOAP finds the first four entries by their position, so their order is part of the contract.
// The remaining ones define the prefixes that the other tests expect in written messages.
TEST(ProtocolNamespaces, TableHasElevenEntriesInOrder)
{
  const char* const expected[][2] = {
      {"SOAP-ENV", "http://www.w3.org/2003/05/soap-envelope"},
      {"SOAP-ENC", "http://www.w3.org/2003/05/soap-encoding"},
      {"xsi", "http://www.w3.org/2001/XMLSchema-instance"},
      {"xsd", "http://www.w3.org/2001/XMLSchema"},
      {"vys", "urn:kelstream-types"},
      {"h", "urn:kelstream-header"},
      {"mkel", "urn:kelstream-mini"},
      {"ckel", "urn:kelstream-client"},
      {"ide", "urn:kelstream-engine"},
      {"zele", "urn:zeleditor"},
      {"nskel", "urn:kelstream"},
  };
  std::size_t count = 0;
  // The table has no length. Its end is marked by an entry with a null id, and without it this
  // loop would run past the array.
  while (namespaces[count].id != nullptr)
    ++count;
  // Fatal on purpose, because the loop below uses the same index for both tables and a longer one
  // would read outside the expected values.
  ASSERT_EQ(count, std::size(expected));
  for (std::size_t i = 0; i < count; ++i) {
    EXPECT_STREQ(namespaces[i].id, expected[i][0]);
    EXPECT_STREQ(namespaces[i].ns, expected[i][1]);
  }
  // The third column is a second namespace accepted when reading. Messages are thus recognised in
  // SOAP 1.1 as well as in SOAP 1.2, which the ns column names.
  EXPECT_STREQ(namespaces[0].in, "http://schemas.xmlsoap.org/soap/envelope/");
  EXPECT_STREQ(namespaces[1].in, "http://schemas.xmlsoap.org/soap/encoding/");
  // The star matches any text in that place, so the 1999 schema namespaces are accepted like those
  // of 2001.
  EXPECT_STREQ(namespaces[2].in, "http://www.w3.org/*/XMLSchema-instance");
  EXPECT_STREQ(namespaces[3].in, "http://www.w3.org/*/XMLSchema");
}

} // namespace
