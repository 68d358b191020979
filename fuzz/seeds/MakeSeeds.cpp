// Writes the seed corpus of every fuzz target, and the inputs of the regressions found before the
// targets existed, with the program's own writers: `fuzz_make_seeds <fuzz folder>` (from the gcc
// build). The files are kept in the repository; run it again when a writer's format changes.

#include "common/VyIniFile.h"
#include "common/VyMemSerializer.h"
#include "common/ZelCompression.h"
#include "commonZi/Annotations/AnnotSpreadRecords.h"
#include "commonZi/Annotations/VyAnnotBezier.h"
#include "commonZi/Annotations/VyAnnotFile.h"
#include "commonZi/Annotations/VyAnnotLayer.h"
#include "commonZi/Annotations/VyAnnotTextShape.h"
#include "commonZi/VyDocEiInfo.h"
#include "commonZi/VyZiDocData.h"
#include "commonZi/VyZiItemData.h"
#include "commonZi/VyZiMathData.h"
#include "commonZi/VyZiPageData.h"
#include "commonZi/ZiPage.h"
#include "commonZi/ZiPageItem.h"
#include "host/base/IDFile.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "soapH.h"
#include "soapKelMiniSSvrProxy.h"
#include "tests/HostilePdf.h"
#include "tests/TestPictures.h"
#include "tests/common/MsgfmtCatalogue.h"

#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Set once by main before any seed is written; Put builds its paths from it.
std::filesystem::path gRoot;

// Writes root/folder/target/name, making missing folders and replacing a file of the same name.
// Binary mode keeps CR LF pairs and zero bytes as given. The stream is a temporary, so the file is
// closed when the statement ends. Files under names that are no longer written stay where they
// are.
void Put(const std::string& folder, const std::string& target, const std::string& name, const std::string& bytes)
{
    const std::filesystem::path path = gRoot / folder / target / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Ordinary seeds go under "corpus"; inputs that once made a target fail go through Put directly,
// under "regressions".
void Seed(const std::string& target, const std::string& name, const std::string& bytes)
{
    Put("corpus", target, name, bytes);
}

std::string FromVector(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Reads the whole file unchanged. A file that cannot be opened gives an empty string, not an
// error, so a wrong path shows up as an empty seed.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Stores the value little-endian whatever the machine's own byte order: 0x950412de becomes de 12
// 04 95. The four bytes from "at" must already exist, because indexing does not grow the string.
void Word(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i));
}

void Catalogues(const std::filesystem::path& scratch)
{
    Seed("message_catalogue", "little-endian.mo", FromVector(CompileCatalogue(SampleCatalogueSource(), "little", scratch / "le.mo")));
    Seed("message_catalogue", "big-endian.mo", FromVector(CompileCatalogue(SampleCatalogueSource(), "big", scratch / "be.mo")));
    // 118 KB: 2,000 entries whose sources and translations all point into one 100 KB run of bytes
    // at different starts; the run holds no repeating pattern, so that every entry is a key of its
    // own: copying them took some 400 MB before the parser refused such files.
    constexpr std::uint32_t kCount = 2000;
    // Each string claims the whole run, so copying 2,000 sources and 2,000 translations of 100,000
    // bytes takes 400 MB.
    constexpr std::uint32_t kRun = 100000;
    // The header is seven words of four bytes, 28 in all, and the table follows it directly.
    constexpr std::uint32_t kTable = 28;
    // A table entry is two words, length and offset, so 2,000 entries take 16,000 bytes and the
    // text starts at 28 + 16,000 = 16,028.
    constexpr std::uint32_t kText = kTable + 8 * kCount;
    // The extra kCount bytes leave room for the shifted starts: the last string begins at 16,028 +
    // 1,999 and ends at 118,027, inside the 118,028 bytes of the file.
    std::string bytes(kText + kRun + kCount, 'x');
    // A fixed, nonzero start: the file comes out the same on each run, and the shift-and-xor steps
    // below would stay at zero for ever if they began there.
    std::uint32_t random = 2463534242u;
    for (std::uint32_t at = kText; at < bytes.size(); ++at) {
        random ^= random << 13;
        random ^= random >> 17;
        random ^= random << 5;
        // The result lies between 1 and 255, so no zero byte falls inside a string.
        bytes[at] = static_cast<char>(1 + random % 255);
    }
    Word(bytes, 0, 0x950412de);
    Word(bytes, 4, 0);
    Word(bytes, 8, kCount);
    // Sources and translations name the same table, so each entry's translation is its own source
    // and the file needs one table instead of two.
    Word(bytes, 12, kTable);
    Word(bytes, 16, kTable);
    // An empty hash table: size and offset are both zero.
    Word(bytes, 20, 0);
    Word(bytes, 24, 0);
    // Entry i has the full run length and starts one byte after entry i - 1, so neighbouring
    // strings share all but one byte of their storage.
    for (std::uint32_t i = 0; i < kCount; ++i) {
        Word(bytes, kTable + 8 * i, kRun);
        Word(bytes, kTable + 8 * i + 4, kText + i);
    }
    Put("regressions", "message_catalogue", "overlapping-strings-amplify.mo", bytes);
}

void Settings(const std::filesystem::path& scratch)
{
    VyIniFile settings;
    settings.SetString(std::string_view("Version"), std::string_view("6.1.16"));
    settings.SetString(std::string_view("HOST.Host"), std::string_view("server.example"));
    settings.SetInt("HOST.Port", 8080);
    settings.SetString(std::string_view("HOST.Scheme"), std::string_view("auto"));
    settings.SetBool("HOST.SSLVerify", true);
    // The wide overload, with one letter from Latin-1 and the euro sign from outside it, so the
    // saved file holds text beyond ASCII.
    settings.SetString(std::string_view("UI.Language"), L"espa\u00f1ol \u20ac");
    settings.SetString(std::string_view("A.B.C"), std::string_view("dotted key"));
    const std::filesystem::path path = scratch / "settings.cfg";
    settings.Save(path.wstring());
    // Read back after Save, so the seed is exactly what the writer put on disk.
    Seed("ini_file", "settings.cfg", ReadFile(path));
    // Written by hand for the irregular lines: both comment marks, spaces around a key and its
    // value, a line without an equals sign, an empty section name, an empty key, an unclosed
    // bracket, and a CR LF ending.
    Seed("ini_file", "comments.cfg", "; comment\n# comment\n[HOST]\n Port = 42 \nbroken line\n[]\n=value\n[UI\nkey=\r\n");
}

// Operation count, operation codes (see the target), then the stream.
void Streams()
{
    VyMemSerializer out(nullptr, 0, VySerializer::kModeWrite);
    out.WriteInt32(-7);
    out.WriteUInt32(7);
    out.WriteString("narrow text");
    out.WriteWString(L"wide \u00e9 text \U0001F600");
    out.WriteBool(true);
    out.WriteDouble(2.5);
    out.WriteInt64(1LL << 40);
    const char block[] = "block";
    // sizeof counts the terminating zero, so the block is six bytes long, not five.
    out.WriteBlock(block, sizeof block);
    // The braces build the string from single characters; a string literal starting with a zero
    // byte would give an empty string. There are fifteen codes, so the seed starts with the byte
    // 15. The two sums are 50 and 73, which leave 5 and 13 when divided by 15. The order of the
    // codes goes with the order of the writes above, so change them together.
    const std::string operations = {0, 1, 6, 7, 9, 10, 11, 8, 12, 3, 2, 4, 5 + 15 * 3, 13 + 15 * 4, 14};
    Seed("mem_serializer", "every-value.bin",
         std::string(1, static_cast<char>(operations.size())) + operations +
             std::string(reinterpret_cast<const char*>(out.GetData()), out.GetSize()));
}

void Dates()
{
    Seed("date_utils", "server-date-time.txt", "2024-05-07 14:03:09");
    Seed("date_utils", "server-date-minutes.txt", "2024-05-07 14:03");
    Seed("date_utils", "iso-date.txt", "2024-05-07");
    Seed("date_utils", "day-first.txt", "07/05/2024");
    // Has the shape of a date and time, but month 13, day 40, hour 25, minute 61 and second 61 are
    // all out of range, and the year has five digits.
    Seed("date_utils", "out-of-range.txt", "99999-13-40 25:61:61");
}

void Texts()
{
    // Holds valid sequences of one, two, three and four bytes, then two errors: a lead byte c3
    // followed by a space instead of a continuation byte, and ff, which UTF-8 does not use.
    Seed("text_conversion", "utf8.txt", "plain, espa\xc3\xb1ol, \xe2\x82\xac, \xf0\x9f\x98\x80, bad \xc3 \xff end");
    // UTF-16 little-endian units: 'a', a lone high surrogate, a pair, a lone low surrogate.
    Seed("text_conversion", "utf16-surrogates.bin", std::string("a\0\x00\xd8\x3d\xd8\x00\xde\x00\xdc", 10));
    Seed("text_conversion", "hex.txt", "00fF");
}

void Xml()
{
    // Covers a default namespace-free element, a prefixed one, CDATA beside plain text, an id with
    // spaces around its digits and a width that is not a number.
    Seed("xml_reader", "article.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<article id=\"12\" width=\"3.5\" xmlns:m=\"urn:m\">"
         "<title id=\" 4 \">Titular \xe2\x82\xac</title><body><![CDATA[a < b]]>text &amp; more</body>"
         "<m:math width=\"x\"><m:mi>x</m:mi></m:math></article>\n");
    // One entity is internal text, the other names an external file, so the parser's handling of
    // both is exercised. The id is larger than the greatest 32-bit integer, 2147483647.
    Seed("xml_reader", "doctype.xml",
         "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"text\"><!ENTITY x SYSTEM \"file:///etc/hostname\">]>"
         "<a id=\"99999999999\">&e;&x;</a>");
    // A little-endian byte order mark and the four characters of an empty element: 2 + 4 * 2 = 10
    // bytes. The length is given because the text holds zero bytes.
    Seed("xml_reader", "utf16.xml", std::string("\xff\xfe<\0a\0/\0>\0", 10));
}

void Archives(const std::filesystem::path& scratch)
{
    const std::filesystem::path path = scratch / "item.tgz";
    {
        // The inner block ends the archive object before the file is read, so the seed holds the
        // finished archive.
        ZelCompression archive(path.wstring());
        archive.OpenForWrite();
        const std::string xml = "<?xml version=\"1.0\"?><content id=\"1\">texto</content>";
        archive.AddEntry(L"content.xml", xml.data(), xml.size());
        // Not a multiple of tar's 512-byte block: 3,000 is five full blocks and 440 bytes of a
        // sixth, so the entry needs padding.
        const std::string bytes(3000, '\x5a');
        archive.AddEntry(L"content.bin", bytes.data(), bytes.size());
        archive.AddEntry(L"carpeta/\u00f1ame with a very long name that needs a pax header because it is long.txt", "x", 1);
        archive.Close();
    }
    Seed("archive", "editor-file.tgz", ReadFile(path));
}

// One stored block: the kind byte of the target, the 8-byte header and the record's payload.
template <class Record>
void StoredRecord(const std::string& name, int kind, const Record& record)
{
    // Record may be any type with a const Write that takes a serializer; no common base is needed,
    // which lets LocalUsers take part beside the program's own classes.
    VyMemSerializer out(nullptr, 0, VySerializer::kModeWrite);
    record.Write(out);
    // Eight bytes are reserved first so that Word can fill them: the number 1, then the payload's
    // size in bytes. The size is known once the record has been written.
    std::string block(8, '\0');
    Word(block, 0, 1);
    Word(block, 4, static_cast<std::uint32_t>(out.GetSize()));
    block.append(reinterpret_cast<const char*>(out.GetData()), out.GetSize());
    Seed("black_box_records", name, std::string(1, static_cast<char>(kind)) + block);
    // The same block again with the top bit of the kind byte set: kind 3 becomes 0x83. Kinds must
    // therefore stay below 0x80, or the two forms would be the same.
    Seed("black_box_records", name + ".blob", std::string(1, static_cast<char>(kind | 0x80)) + block);
}

// The local login's users as a document stores them: a count, then (name, password) pairs. Written
// here rather than through the record's class, whose destructor stores into a document.
struct LocalUsers {
    // The leading 2 must equal the number of pairs that follow. The chain stops at the first write
    // that fails. The second user has an empty password, so the stored form of an empty string is
    // covered too.
    bool Write(VySerializer& out) const
    {
        return out.WriteUInt32(2) && out.WriteWString(L"ana") && out.WriteWString(L"s3cr\u00e9t") &&
               out.WriteWString(L"jos\u00e9") && out.WriteWString(L"");
    }
};

// The numbers are the kind bytes by which the target picks a record class, so they must stay in
// step with it. The classes are built from empty or minimal arguments; the seeds show the layout
// of a record rather than real content.
void Records()
{
    StoredRecord("item", 0, VyZiItemData{ZiPageItem()});
    StoredRecord("math", 1, VyZiMathData{ZiPageItem()});
    StoredRecord("page", 2, VyZiPageData{ZiPage()});
    StoredRecord("document", 3, VyZiDocData{hs::UIDRef()});
    StoredRecord("ei-info", 4, VyDocEiInfo(7));
    StoredRecord("local-login", 5, LocalUsers());
}

// A document's annotations as the document writes them: two spreads, one with a note and a line.
class SeedAnnotFile : public VyAnnotFile
{
public:
    explicit SeedAnnotFile(std::wstring path) : path_(std::move(path)) {}
    // The layers are locals, and the records take plain pointers to them, so the records must be
    // written before this method returns. The first layer stays empty to cover a spread without
    // shapes.
    bool WriteBody(VySerializer& out) override
    {
        VyAnnotLayer empty(nullptr);
        VyAnnotLayer drawn(nullptr);
        auto note = std::make_unique<VyAnnotTextShape>(5, 6, 40, 30);
        // The shapes carry spread 9, the same number that is paired with their layer in the call
        // below; keep the two equal.
        note->SetSpreadUID(9);
        note->SetAuthor(4, L"Bo", L"");
        note->SetText(L"nota \u00e9");
        // The layer takes ownership here, and "note" is null afterwards, so its properties have to
        // be set before this call. The line is handled the same way.
        drawn.AddShape(std::move(note));
        auto line = std::make_unique<VyAnnotBezier>(1, 2);
        line->SetSpreadUID(9);
        line->AddPoint(10, 20);
        line->AddPoint(30, 5);
        drawn.AddShape(std::move(line));
        return WriteAnnotSpreadRecords(out, {{5, &empty}, {9, &drawn}});
    }
    // This class exists to write a seed, so reading is refused.
    bool ReadBody(VySerializer&) override { return false; }
    std::wstring GetPath() override { return path_; }

private:
    std::wstring path_;
};

void Annotations(const std::filesystem::path& scratch)
{
    const std::filesystem::path path = scratch / "document.annot";
    SeedAnnotFile file(path.wstring());
    // A failed write is reported on stderr and does not stop the run.
    if (!file.Write())
        std::fprintf(stderr, "cannot write the annotation file\n");
    Seed("annotation_side_file", "two-spreads.annot", ReadFile(path));
}

void ContentSchemas()
{
    // ZEL_SOURCE_DIR comes from the build and must name the source tree; the seeds are copies of
    // data the tests already use, so a change there reaches the corpus at the next run.
    const std::filesystem::path data = std::filesystem::path(ZEL_SOURCE_DIR) / "tests/commonclient/Content/data";
    Seed("content_schema", "article.xsd", ReadFile(data / "article.xsd"));
    Seed("xml_reader", "article-content.xml", ReadFile(data / "article-sample.xml"));
}

// The Body element written by the runtime as a service writes it, in an HTTP answer.
std::string HttpAnswer(struct soap* context, const std::function<int()>& put, const std::function<void()>& mark)
{
    std::ostringstream out;
    soap_begin(context);
    // Version 2 selects the SOAP 1.2 envelope, which goes with the application/soap+xml content
    // type of the header below.
    soap_set_version(context, 2);
    context->encodingStyle = "";
    // Sends the runtime's output into the string stream instead of a socket.
    context->os = &out;
    // The serialize pass has to come before sending: it records which objects are reached through
    // pointers, and the output step uses that to write shared ones.
    mark();
    // Each step returns zero on success, so the chain stops at the first one that fails. The order
    // is that of the elements in the envelope: header, then body, then the closing tags.
    if (soap_begin_send(context) || soap_envelope_begin_out(context) || soap_putheader(context) ||
        soap_body_begin_out(context) || put() || soap_body_end_out(context) || soap_envelope_end_out(context) ||
        soap_end_send(context))
        std::fprintf(stderr, "cannot write an answer\n");
    // The context outlives this function but the stream does not, so the pointer must not be left
    // behind.
    context->os = nullptr;
    const std::string body = out.str();
    return "HTTP/1.1 200 OK\r\nContent-Type: application/soap+xml; charset=utf-8\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// The array belongs to the context and is released with it by soap_destroy; callers must not
// delete it. It gets its size here, before the setters address items by index.
vys__array* Array(struct soap* context, int size)
{
    vys__array* array = soap_new_vys__array(context);
    array->soap = context;
    array->Resize(size);
    return array;
}

void Answers()
{
    struct soap* context = soap_new();
    soap_set_namespaces(context, namespaces);
    // The answer itself lives on the stack; the objects it points to come from the context, so it
    // must not be used after the clean-up at the end.
    nskel__ExecCommandResponse answer{};
    answer.data = soap_new_vys__CResponseData(context);
    // A row that mixes the value kinds: two integers, wide text, narrow text, a double and a date.
    vys__array* row = Array(context, 6);
    row->SetInt(0, 13);
    row->SetInt(1, 42);
    row->SetString(2, L"Usuario \u00f1");
    row->SetCString(3, "narrow");
    row->SetDouble(4, 1.5);
    row->SetDate(5, "2024-05-07");
    vys__array* data = Array(context, 4);
    data->SetInt(0, 1);
    data->SetArray(1, row);
    // Includes a zero and the highest byte value, so the data cannot pass for text; sizeof gives
    // the five bytes.
    const unsigned char bytes[] = {1, 2, 3, 0, 255};
    data->SetBase64(2, bytes, sizeof bytes);
    vys__attachedDataFile* file = soap_new_vys__attachedDataFile(context);
    file->SetName(L"page.pdf");
    file->SetSize(3);
    // Stored directly in the last of the four slots, index 3, after the setters have filled 0 to
    // 2.
    data->item[3] = file;
    answer.data->mData = data;
    vys__array* errors = Array(context, 2);
    errors->SetInt(0, 36);
    errors->SetString(1, L"error text");
    answer.data->mError = errors;
    // Both lambdas capture by reference, so they see the answer as filled above; HttpAnswer calls
    // mark first, then put.
    const auto put = [&] { return soap_put_nskel__ExecCommandResponse(context, &answer, "nskel:ExecCommandResponse", ""); };
    const auto mark = [&] { soap_serialize_nskel__ExecCommandResponse(context, &answer); };
    const std::string http = HttpAnswer(context, put, mark);
    Seed("server_answer", "answer.http", http);
    // The same answer chunked.
    const std::size_t split = http.find("\r\n\r\n") + 4;
    // Everything after the blank line, which is why split skips the four characters of the CR LF
    // pair.
    const std::string body = http.substr(split);
    char size[32];
    // Chunk sizes are written in hexadecimal: a body of 300 bytes gives "12c". The whole body is
    // one chunk, and the chunk of size 0 ends it. The buffer has ample room for the 16 digits of a
    // 64-bit size.
    std::snprintf(size, sizeof size, "%zx", body.size());
    Seed("server_answer", "answer-chunked.http",
         "HTTP/1.1 200 OK\r\nContent-Type: application/soap+xml; charset=utf-8\r\nTransfer-Encoding: chunked\r\n\r\n" +
             std::string(size) + "\r\n" + body + "\r\n0\r\n\r\n");
    // A received attached file whose name holds a lone surrogate: its copy once threw.
    std::string lone = http;
    // Looks for the name given to SetName above. If that name changes here or there alone, the
    // search finds nothing and the regression file is not written.
    const std::size_t name = lone.find("page.pdf");
    if (name != std::string::npos) {
        lone.replace(name, 8, "a&#xD800;b.pdf");
        const std::size_t length = lone.find("Content-Length: ") + 16;
        lone.replace(length, lone.find("\r\n", length) - length, std::to_string(lone.size() - split - 6));
        Put("regressions", "server_answer", "attached-file-name-lone-surrogate.http", lone);
    }
    // The order matters: soap_destroy deletes the C++ objects, soap_end releases the remaining
    // memory of the context, and soap_free releases the context itself.
    soap_destroy(context);
    soap_end(context);
    soap_free(context);
}

void Requests()
{
    // Opens the envelope and the body and leaves both open; the request lambda adds the closing
    // tags after the operation.
    const std::string envelope =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope"
        " xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
        " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:vys=\"urn:kelstream-types\" xmlns:mkel=\"urn:kelstream-mini\""
        " xmlns:ide=\"urn:kelstream-engine\"><SOAP-ENV:Body>";
    // The first byte selects the listener and stands before the HTTP text. "extra" is either empty
    // or whole header lines with their own CR LF. Content-Length counts the XML alone, neither the
    // selecting byte nor the headers.
    const auto request = [&](char listener, const std::string& body, const std::string& extra) {
        const std::string xml = envelope + body + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
        return std::string(1, listener) + "POST / HTTP/1.1\r\nHost: localhost:8080\r\nContent-Type: application/soap+xml; charset=utf-8\r\n" +
               extra + "Content-Length: " + std::to_string(xml.size()) + "\r\n\r\n" + xml;
    };
    Seed("listener_request", "are-you-ready.http",
         request('\0', "<mkel:Command><command xsi:type=\"mkel:AreYouReady-Request\"/></mkel:Command>", ""));
    // Carries an Origin header, as a browser sends for a request made by a page of another site.
    Seed("listener_request", "from-a-web-page.http",
         request('\0', "<mkel:InicioCliente/>", "Origin: http://example.com\r\n"));
    Seed("listener_request", "engine-command.http",
         request('\1', "<ide:EngineExecCommand><command xsi:type=\"vys:CRequest\"><mCommandType>5</mCommandType>"
                       "</command></ide:EngineExecCommand>", ""));
}

// What the generated client of the local listener sends for the call, read from the other end of a
// socket pair that stands for its connection.
std::string ClientRequest(const std::function<int(KelMiniSSvrProxy&)>& call)
{
    // The proxy gets end 0 as its connection and this function reads end 1. Without a pair there
    // is nothing to record, and the result is empty.
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0)
        return {};
    std::string bytes;
    {
        KelMiniSSvrProxy proxy;
        // A write to a closed peer then returns an error instead of raising SIGPIPE, which would
        // end the program.
        proxy.socket_flags = MSG_NOSIGNAL;
        proxy.user = &pair[0];
        // The hook is a plain function pointer, so the lambda cannot capture; it gets the socket
        // through the context's user pointer. It returns the ready end of the pair, so the
        // endpoint is never connected to.
        proxy.fopen = [](struct soap* context, const char*, const char*, int) -> SOAP_SOCKET {
            return *static_cast<int*>(context->user);
        };
        // The request has to fit in the socket's buffer, because nothing reads it until the call
        // has returned. No answer is ever written to the other end, so the call must be one that
        // sends without waiting for a reply.
        if (call(proxy) != SOAP_OK)
            std::fprintf(stderr, "cannot write a request\n");
        char buffer[4096];
        // MSG_DONTWAIT makes recv fail once the buffered bytes are used up, which ends the loop; a
        // blocking read would wait for more while the proxy still holds its end open.
        for (ssize_t count; (count = ::recv(pair[1], buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
            bytes.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(pair[1]);
    return bytes;
}

// Copies the values into memory of the context, which soap_end releases. The memory is raw, so T
// must be a plain type. The count is not stored: the caller sets the matching __size field itself.
template <class T>
T* Ints(struct soap* context, std::initializer_list<T> values)
{
    T* array = static_cast<T*>(soap_malloc(context, sizeof(T) * values.size()));
    std::copy(values.begin(), values.end(), array);
    return array;
}

// Each request of the local listener as the generated client writes it: every kind of mkel:Command
// filled as a caller fills it, and the two other operations.
void OrderRequests()
{
    // Nothing listens or connects here; the address just serves the client for writing the
    // request's headers.
    constexpr const char* kEndpoint = "http://localhost:8080/";
    struct soap* context = soap_new();
    // Takes any kind of command through its base pointer, sets its context and records what the
    // client sends for it. The request must be filled before the call, because it is written at
    // once.
    const auto command = [&](const std::string& name, mkel__Command_Request* request) {
        request->soap = context;
        Seed("listener_orders", name + ".http", ClientRequest([&](KelMiniSSvrProxy& proxy) {
                 return proxy.send_Command(kEndpoint, nullptr, request);
             }));
    };
    command("are-you-ready", soap_new_mkel__AreYouReady_Request(context));
    auto* checkOut = soap_new_mkel__RetirarPagina_Request(context);
    checkOut->m_CheckoutLayout = true;
    checkOut->m_CheckoutContent = true;
    checkOut->m_StageId = 4;
    checkOut->m_Paginas = Ints(context, {101, 102});
    // The count must match the list just given to Ints; a larger one would make the client read
    // past the array.
    checkOut->__sizePaginas = 2;
    checkOut->m_Eis = Ints(context, {7});
    checkOut->__sizeEis = 1;
    command("check-out-pages", checkOut);
    auto* styles = soap_new_mkel__CheckoutDocStyles_Request(context);
    styles->m_SoloLectura = true;
    styles->m_Documents = Ints(context, {12, 13});
    styles->__sizeDocuments = 2;
    command("check-out-styles", styles);
    auto* checkIn = soap_new_mkel__DepositarPagina_Request(context);
    checkIn->m_IDPag = 101;
    checkIn->m_CheckoutLayout = true;
    checkIn->m_CheckoutContent = true;
    checkIn->m_Revision = true;
    checkIn->m_Paginas = Ints(context, {101});
    checkIn->__sizePaginas = 1;
    command("check-in-page", checkIn);
    command("info-current-document", soap_new_mkel__GetInfoCurDoc_Request(context));
    auto* import = soap_new_mkel__ImportDocument_Request(context);
    import->m_NombreDoc = L"Portada \u00f1";
    import->m_idInstPub = 3;
    import->mIdObjFunc = 2;
    import->m_InfoImportDoc =
        static_cast<mkel__InfoImportDoc**>(soap_malloc(context, sizeof(mkel__InfoImportDoc*) * 2));
    // The pointer array comes uninitialised from soap_malloc, so each slot has to be filled. The
    // pages come out as number 1 with id 101 at position 0, and number 2 with id 102 at position
    // 1.
    for (int i = 0; i < 2; ++i) {
        mkel__InfoImportDoc* page = soap_new_mkel__InfoImportDoc(context);
        page->m_NumPagDoc = i + 1;
        page->m_idPagina = 101 + i;
        page->m_idDocument = 12;
        page->m_PosInsert = i;
        page->m_nNumFolio = i + 1;
        page->m_nModulosH = 5;
        page->m_nModulosV = 8;
        import->m_InfoImportDoc[i] = page;
    }
    import->__sizeInfoImportDoc = 2;
    command("import-document", import);
    auto* versions = soap_new_mkel__ShowDocumentVersion_Request(context);
    versions->m_InfoShowVersionDoc =
        static_cast<mkel__InfoShowVersionDoc**>(soap_malloc(context, sizeof(mkel__InfoShowVersionDoc*) * 2));
    for (int i = 0; i < 2; ++i) {
        mkel__InfoShowVersionDoc* version = soap_new_mkel__InfoShowVersionDoc(context);
        version->m_IdDocumento = 12;
        version->m_VersionDocumento = i + 1;
        // The two versions differ on purpose: the first is not local and has an empty file name,
        // the second is local and has one.
        version->m_LocalDocumento = i == 1;
        version->m_filename = i == 1 ? L"portada.indd" : L"";
        versions->m_InfoShowVersionDoc[i] = version;
    }
    versions->__sizeInfoShowVersionDoc = 2;
    command("show-document-versions", versions);
    command("client-close-session", soap_new_mkel__ClientCloseSession_Request(context));
    auto* book = soap_new_mkel__BookInDesign_Request(context);
    book->m_filename = L"libro";
    book->m_InfoBookInDesign =
        static_cast<mkel__InfoBookInDesign**>(soap_malloc(context, sizeof(mkel__InfoBookInDesign*) * 2));
    for (int i = 0; i < 2; ++i) {
        mkel__InfoBookInDesign* document = soap_new_mkel__InfoBookInDesign(context);
        document->soap = context;
        document->m_DocumentId = 12 + i;
        // Gives consecutive pages across the two documents: 1 and 2 for the first, 3 and 4 for the
        // second.
        document->m_Pages = Ints(context, {1 + 2 * i, 2 + 2 * i});
        document->__sizePages = 2;
        book->m_InfoBookInDesign[i] = document;
    }
    book->__sizeInfoBookInDesign = 2;
    command("book", book);
    // The two remaining operations take no request object, so they go to ClientRequest without the
    // command lambda.
    Seed("listener_orders", "start-client.http", ClientRequest([&](KelMiniSSvrProxy& proxy) {
             return proxy.send_InicioCliente(kEndpoint, nullptr);
         }));
    Seed("listener_orders", "login-user-id.http", ClientRequest([&](KelMiniSSvrProxy& proxy) {
             return proxy.send_LoginInDesignUserID(kEndpoint, nullptr);
         }));
    soap_destroy(context);
    soap_end(context);
    soap_free(context);
}

// Document files as the host writes them (current format, and an older one that opens converted),
// without their trailing checksum: the target appends it.
void HostDocuments(const std::filesystem::path& scratch)
{
    // Declared first, so that the host is destroyed after the builders that work in it.
    hs::TestHost host;
    hs::DocBuilder document(hs::DocumentSetup{400, 600, true, 2});
    hs::TextBuilder text(document);
    const hs::UID spread = document.GetSpreads().at(0);
    (void)document.AddLayer("Fotos");
    (void)document.AddSwatch("Rojo", 1, {1, 0, 0});
    const hs::UID frame = text.AddTextFrame(spread, {10, 10, 200, 300});
    const hs::UID story = text.StoryOf(frame);
    // The literal is split after the accented letter because a following "c" would be read as
    // another digit of the hexadecimal escape. The carriage return separates the two paragraphs.
    text.Insert(story, 0, "Titular\rcuerpo del art\xc3\xad" "culo");
    // "Titular" takes the indexes 0 to 6, so 7 is the end of the first paragraph. The table, the
    // footnote and the inline frame go in at 7, 3 and 2, from back to front, so that one insertion
    // does not move the place of the next.
    const hs::UID table = text.AddTable(story, 7, 2, 2, 1);
    text.SetCellText(table, hs::GridAddress{1, 1}, "celda");
    (void)text.AddFootnote(story, 3, "nota");
    (void)text.AddInline(story, 2, {0, 0, 20, 20});
    (void)document.AddFrame(spread, {220, 10, 380, 200}, 1);
    (void)document.AddHyperlink("enlace", document.AddTextSource(story, 0, 7),
                                document.AddURLDestination("web", "https://example.com/"), false);
    const std::filesystem::path path = scratch / "document.hsd";
    // The same document is written twice to the same path, first in the current format and then in
    // version 5.2.
    for (const auto& [name, version] : {std::pair{"document.hsd", hs::DocumentFile::kCurrentVersion},
                                        std::pair{"older-format.hsd", hs::DocumentFile::Version{5, 2}}}) {
        if (!document.WriteFile(hs::IDFile(path), version)) {
            std::fprintf(stderr, "cannot write the document file\n");
            // Skips the seed, because the path may still hold the file of the previous pass, which
            // would be stored under the wrong name.
            continue;
        }
        const std::string bytes = ReadFile(path);
        // Drops the last four bytes, the checksum: a file of 1,000 bytes gives a seed of 996.
        Seed("host_document", name, bytes.substr(0, bytes.size() - 4));
    }
    // A second document with the default setup and no content of its own, as the smallest case.
    hs::DocBuilder empty;
    if (empty.WriteFile(hs::IDFile(path))) {
        const std::string bytes = ReadFile(path);
        Seed("host_document", "new-document.hsd", bytes.substr(0, bytes.size() - 4));
    }
}

// Text XML as the content generator writes it from stories (its checked outputs).
void TextXml()
{
    const std::filesystem::path data = std::filesystem::path(ZEL_SOURCE_DIR) / "tests/commonZi/ContentManager/data";
    for (const char* name : {"MarkedCharacters.xml", "ParagraphReturns.xml", "InsertionPoint.xml", "Footnote.xml",
                             "Hyperlinks.xml", "TextTable2x2.xml"})
        Seed("text_xml_story", name, ReadFile(data / name));
}

// The gzip stream's content (empty when it does not inflate).
std::string Gunzip(const std::string& bytes)
{
    z_stream stream{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer; a plain zlib
    // stream is refused.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return {};
    std::string out;
    char buffer[16384];
    // zlib declares its input pointer non-const but does not write through it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    int result = Z_OK;
    // Each pass reuses the buffer and appends just the part that inflate filled. Cut or empty
    // input ends the loop too: with no progress possible inflate returns Z_BUF_ERROR, which is not
    // Z_OK.
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - stream.avail_out);
    }
    inflateEnd(&stream);
    // Output gathered before an error is dropped, so a caller gets the whole content or nothing.
    return result == Z_STREAM_END ? out : std::string();
}

// Editor archives as the archive writer makes them: the item document naming the EI entries, and
// the entries (EI 20 has extra id 9, EI 21 extra id 7 in the target's document).
void EditorArchives(const std::filesystem::path& scratch)
{
    // Writes one archive and seeds it in two forms, compressed and plain. The inner block closes
    // the writer before the file is read.
    const auto archive = [&](const std::string& name, const std::vector<std::pair<std::wstring, std::string>>& entries) {
        const std::filesystem::path path = scratch / name;
        {
            ZelCompression writer(path.wstring());
            writer.OpenForWrite();
            for (const auto& [entry, bytes] : entries)
                writer.AddEntry(entry, bytes.data(), bytes.size());
            writer.Close();
        }
        Seed("editor_merge", name, ReadFile(path));
        // The same tar without its compression (the reader takes both), so that a changed byte
        // reaches the entries.
        Seed("editor_merge", name + ".tar", Gunzip(ReadFile(path)));
    };
    // Names four EI files. Three have an entry in the archive below, while number 3, of type 1,
    // has none; number 22 has an entry but no content id.
    const std::string item =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ZelEiDoc docid=\"0\"><LAYOUT/><EIFILES>"
        "<EIFILE type=\"2\" idei=\"9\" contentid=\"4\"/><EIFILE type=\"2\" idei=\"7\" contentid=\"5\"/>"
        "<EIFILE type=\"1\" idei=\"3\"/><EIFILE type=\"2\" idei=\"22\"/></EIFILES></ZelEiDoc>";
    // The lastid of 2 equals the highest nodeid in use. The processing instruction puts a
    // character attribute in front of the text.
    const std::string content = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT nodeid=\"1\" lastid=\"2\">"
                                "<P nodeid=\"2\"><?CBOLD on?>texto</P></ROOT>";
    archive("editor-file.zele", {{L"document.xml", item}, {L"EI-9.xml", content}, {L"EI-7.xml", content},
                                 {L"EI-22.xml", content}});
    // The item document has no EIFILES element and the archive no further entries, so there is
    // nothing to merge.
    archive("without-eifiles.zele",
            {{L"document.xml", "<?xml version=\"1.0\"?><ZelEiDoc docid=\"0\"><LAYOUT/></ZelEiDoc>"}});
}

// Small valid pictures of each form the decoder reads, and the damaged and oversized ones that
// crashed or exhausted the toolkit's own loader (regressions).
void Pictures()
{
    using namespace test_pictures;
    // Three pixels of four bytes: opaque red, green at alpha 128, and blue with alpha 0. The
    // length is given because the data holds zero bytes.
    const std::string rgba = std::string("\xff\x00\x00\xff\x00\xff\x00\x80\x00\x00\xff\x00", 12);
    Seed("picture_decoder", "rgba.png", WritePng(3, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {rgba}));
    // A row is 9 pixels of 3 bytes, 27 in all. Nine by nine is just larger than the 8 by 8 pattern
    // of PNG interlacing, so the passes also reach into a second, partial pattern.
    Seed("picture_decoder", "rgb-interlaced.png",
         WritePng(9, 9, PNG_COLOR_TYPE_RGB, 8, true, std::vector<std::string>(9, std::string(27, '\x40'))));
    // Four pixels of two bits fit in one byte: 1b holds the palette indexes 0, 1, 2, 3 and e4 the
    // same in reverse. The transparency list covers the first two of the four colours; in PNG the
    // remaining ones are opaque.
    Seed("picture_decoder", "palette-transparency.png",
         WritePng(4, 2, PNG_COLOR_TYPE_PALETTE, 2, false, {std::string(1, '\x1b'), std::string(1, '\xe4')},
                  std::string("\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\xff", 12), std::string("\xff\x80", 2)));
    Seed("picture_decoder", "grey-1bit.png", WritePng(8, 2, PNG_COLOR_TYPE_GRAY, 1, false, {"\xaa", "\x55"}));
    // Samples are two bytes, high byte first: grey 1234 with full alpha, then grey 0001 with alpha
    // 8000. Two pixels of two samples make the eight bytes.
    Seed("picture_decoder", "grey-alpha-16bit.png",
         WritePng(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, {std::string("\x12\x34\xff\xff\x00\x01\x80\x00", 8)}));
    Seed("picture_decoder", "baseline.jpg", FlatJpeg(16, 8, 200, 40, 90));
    Seed("picture_decoder", "progressive.jpg", FlatJpeg(24, 16, 20, 140, 90, true));
    Seed("picture_decoder", "grey.jpg", WriteJpeg(8, 8, JCS_GRAYSCALE, 1, std::string(64, '\x77'), false));
    // 8 by 8 pixels of four components, 256 bytes, to match the size and the component count
    // passed below.
    std::string cmyk;
    for (int i = 0; i < 64; ++i)
        cmyk += std::string("\xff\x00\x00\xff", 4);
    Seed("picture_decoder", "cmyk.jpg", WriteJpeg(8, 8, JCS_CMYK, 4, cmyk, false));

    const std::string jpeg = FlatJpeg(64, 64, 9, 8, 7);
    // Four bytes, the first half of PNG's eight-byte signature, with nothing after them.
    Put("regressions", "picture_decoder", "png-signature-alone", "\x89PNG");
    Put("regressions", "picture_decoder", "png-palette-checksum-wrong.png", PngWithBadPaletteChecksum());
    // 16,000 by 16,000 is 256 million pixels, about 1 GB at four bytes each, claimed by a file
    // that holds no such amount of data.
    Put("regressions", "picture_decoder", "png-claims-16000x16000.png", PngClaiming(16000, 16000));
    Put("regressions", "picture_decoder", "jpeg-cut-in-its-scans.jpg", jpeg.substr(0, jpeg.size() / 2));
    // 65,500 squared is 4,290,250,000 pixels, just under 2^32, so a byte count for several
    // components no longer fits in 32 bits.
    Put("regressions", "picture_decoder", "jpeg-claims-65500x65500.jpg", JpegHeaderClaiming(65500, 65500));
}

// Small valid PDFs of the forms a preview takes, and the hostile ones that held the message thread
// (regressions).
void PdfPreviews()
{
    using hostile_pdf::WritePdf;
    // Builds a stream object whose /Length counts the content and its final newline. The content
    // must end with that newline, because "endstream" follows directly; the rectangle below gives
    // a length of 26.
    const auto stream = [](const std::string& content) {
        return "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream";
    };
    Seed("pdf_preview", "one-page.pdf", hostile_pdf::PdfClaimingPages(1));
    // Objects are numbered by their place in the list, starting at 1, so inserting one shifts the
    // references after it. The first page has its own size; the second, object 5, inherits 300 by
    // 200 and the rotation of 90 degrees from its parent node, so it shows as 200 wide and 300
    // high.
    Seed("pdf_preview", "two-sizes-nested-tree.pdf",
         WritePdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
                   "<< /Type /Pages /Parent 2 0 R /Kids [5 0 R] /Count 1 /MediaBox [0 0 300 200] /Rotate 90 >>",
                   "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 140] /Contents 6 0 R >>",
                   "<< /Type /Page /Parent 3 0 R /Contents 6 0 R >>", stream("0 0 1 rg 10 10 50 50 re f\n")}));
    // Helvetica is one of the standard PDF fonts and is not embedded, so the reader has to supply
    // it.
    Seed("pdf_preview", "text.pdf",
         WritePdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                   "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R "
                   "/Resources << /Font << /F1 5 0 R >> >> >>",
                   stream("BT /F1 12 Tf 10 50 Td (Preview) Tj ET\n"),
                   "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}));
    Seed("pdf_preview", "image.pdf",
         WritePdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                   "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R "
                   "/Resources << /XObject << /Im0 5 0 R >> >> >>",
                   stream("q 80 0 0 80 10 10 cm /Im0 Do Q\n"),
                   "<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray "
                   "/BitsPerComponent 8 /Length 4 >>\nstream\n\x00\x55\xaa\xff\nendstream"}));

    Put("regressions", "pdf_preview", "count-claims-100000000.pdf", hostile_pdf::PdfClaimingPages(100000000));
    // 64u << 20 is 67,108,864 bytes, the size of the content once inflated.
    Put("regressions", "pdf_preview", "content-inflates-to-64-mib.pdf", hostile_pdf::PdfInflatingTo(64u << 20));
}

} // namespace

// Expects the fuzz folder as its one argument and returns 2 when the count is wrong. The steps
// share the scratch folder but use file names of their own there.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <fuzz folder>\n", argv[0]);
        return 2;
    }
    gRoot = argv[1];
    // The name is fixed, so just one run at a time can use the folder. It is emptied first,
    // because an interrupted run may have left files that would otherwise be read as new ones.
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "zel-fuzz-seeds";
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    Catalogues(scratch);
    Settings(scratch);
    Streams();
    Dates();
    Texts();
    Xml();
    Archives(scratch);
    Records();
    Annotations(scratch);
    ContentSchemas();
    Answers();
    Requests();
    OrderRequests();
    HostDocuments(scratch);
    TextXml();
    EditorArchives(scratch);
    Pictures();
    PdfPreviews();
    std::filesystem::remove_all(scratch);
    return 0;
}
