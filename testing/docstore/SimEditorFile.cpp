/*
 * Turns the described editor document into XML strings and packs them into one archive. Write adds
 * the item document first, then a layout and a content entry for each EI, and Bytes runs Write on
 * a scratch file and reads the result back. The XML is joined by hand, so attribute values and
 * node texts go through EditorFileEscaped. DocumentXml and Write each sort the EIs and derive the
 * entry names from the extra id, and the two must stay in step for the listed names to exist in
 * the archive.
 */
#include "testing/docstore/SimEditorFile.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "common/ZelCompression.h"

namespace {

// Serves both attribute values and element text. Other bytes pass through unchanged, so multi-byte
// UTF-8 characters stay whole.
std::string EditorFileEscaped(const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        // An XML parser turns a raw tab or line feed in an attribute into a space, and a raw
        // carriage return in text into a line feed. Character references keep all three as they
        // were.
        case '\t':
            escaped += "&#x9;";
            break;
        case '\n':
            escaped += "&#xA;";
            break;
        case '\r':
            escaped += "&#xD;";
            break;
        default:
            escaped.push_back(c);
        }
    }
    return escaped;
}

// Reals in fixed notation with six decimals, "." as the separator.
std::string EditorFileReal(double value)
{
    // A width of 612 becomes "612.000000". snprintf cuts a longer result to the buffer instead of
    // writing past it.
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

// The leading space lets calls be chained straight after an element name. Only the value is
// escaped, so the name must already be a valid XML name.
std::string EditorFileAttribute(const char* name, const std::string& value)
{
    return std::string(" ") + name + "=\"" + EditorFileEscaped(value) + "\"";
}

std::string EditorFileAttribute(const char* name, int value)
{
    return EditorFileAttribute(name, std::to_string(value));
}

const char kEditorFileDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>";

// Sorts its own copy, so the caller's list keeps its order. EIs with equal extra ids stay in the
// order given.
std::vector<SimEditorFile::Ei> EditorFileEisInOrder(std::vector<SimEditorFile::Ei> eis)
{
    std::stable_sort(eis.begin(), eis.end(),
                     [](const SimEditorFile::Ei& a, const SimEditorFile::Ei& b) { return a.extraId < b.extraId; });
    return eis;
}

}  // namespace

// Changes the first match only. If an EI with the right extra id lacks the node, the search goes
// on to later EIs with the same id.
bool SimEditorFile::SetNodeText(int extraId, int nodeId, const std::string& text)
{
    for (Ei& ei : eis)
        if (ei.extraId == extraId)
            for (Node& node : ei.nodes)
                if (node.nodeId == nodeId) {
                    node.text = text;
                    return true;
                }
    return false;
}

std::string SimEditorFile::DocumentXml() const
{
    int firstPageId = 0;
    std::string layout = "<LAYOUT>";
    for (const std::vector<Page>& spread : spreads) {
        if (!spread.empty())
            firstPageId = spread.front().pageId;
        layout += "<spread>";
        for (const Page& page : spread)
            layout += "<PAGE" + EditorFileAttribute("x", EditorFileReal(page.x)) +
                      EditorFileAttribute("y", EditorFileReal(page.y)) +
                      EditorFileAttribute("width", EditorFileReal(page.width)) +
                      EditorFileAttribute("height", EditorFileReal(page.height)) + EditorFileAttribute("id", page.pageId) +
                      EditorFileAttribute("idei", page.extraEiId) + "/>";
        layout += "</spread>";
    }
    layout += "</LAYOUT>";
    std::string files = "<EIFILES>";
    for (const Ei& ei : EditorFileEisInOrder(eis)) {
        // Extra id 3 gives "EI-3.xml" and "LAY-3.xml", the same names Write uses for the entries.
        const std::string n = std::to_string(ei.extraId);
        files += "<EIFILE" + EditorFileAttribute("idei", ei.extraId) + EditorFileAttribute("CONTENT", "EI-" + n + ".xml") +
                 EditorFileAttribute("LAYOUT", "LAY-" + n + ".xml") + EditorFileAttribute("pageid", ei.pageId) +
                 EditorFileAttribute("contentid", ei.contentId) + EditorFileAttribute("type", ei.type) + "/>";
    }
    files += "</EIFILES>";
    return std::string(kEditorFileDeclaration) + "<ZelEiDoc" + EditorFileAttribute("docid", editorDocumentId) +
           EditorFileAttribute("LastTextFlowId", lastTextFlowId) + EditorFileAttribute("lastid", lastId) +
           EditorFileAttribute("auxid", 0) + EditorFileAttribute("firstpageid", firstPageId) +
           EditorFileAttribute("ceid", ceId) + EditorFileAttribute("instpupid", instPubId) +
           EditorFileAttribute("relateddocid", relatedDocumentId) + EditorFileAttribute("version", version) + ">" +
           layout + files + "</ZelEiDoc>";
}

std::string SimEditorFile::LayoutXml(const Ei& ei)
{
    std::string xml = std::string(kEditorFileDeclaration) + "<LAYOUT" + EditorFileAttribute("idei", ei.extraId) + ">";
    // An EI of type 1 gets a LAYOUT element with no text box and no text flow; its nodes then
    // appear only in ContentXml.
    if (ei.type != 1) {
        xml += "<ITEMS><TEXTBOX" + EditorFileAttribute("TextFlowId", ei.textFlowId) +
               EditorFileAttribute("x", EditorFileReal(ei.x)) + EditorFileAttribute("y", EditorFileReal(ei.y)) +
               EditorFileAttribute("width", EditorFileReal(ei.width)) +
               EditorFileAttribute("height", EditorFileReal(ei.height)) + EditorFileAttribute("id", ei.frameUid) +
               EditorFileAttribute("spread", 0) + EditorFileAttribute("zorder", 0) + "/></ITEMS>";
        // The text box above points to this flow by textFlowId, so both must carry the same
        // number. Nodes are listed in the order of ei.nodes, as in ContentXml.
        xml += "<TEXTFLOWS><TEXTFLOW" + EditorFileAttribute("id", ei.textFlowId) + ">";
        for (const Node& node : ei.nodes)
            xml += "<NODE" + EditorFileAttribute("id", node.nodeId) + "/>";
        xml += "</TEXTFLOW></TEXTFLOWS>";
    }
    return xml + "</LAYOUT>";
}

// The node's element name goes in as it stands and must be a valid XML name; only its text is
// escaped.
std::string SimEditorFile::ContentXml(const Ei& ei)
{
    std::string xml = std::string(kEditorFileDeclaration) + "<CONTENT" + EditorFileAttribute("lastid", ei.lastId) + ">";
    for (const Node& node : ei.nodes)
        xml += "<" + node.element + EditorFileAttribute("nodeid", node.nodeId) + ">" + EditorFileEscaped(node.text) +
               "</" + node.element + ">";
    return xml + "</CONTENT>";
}

bool SimEditorFile::Write(const std::filesystem::path& path) const
{
    ZelCompression archive(path.wstring());
    // Opening can fail by returning false or by throwing a filesystem error, and callers see false
    // for both.
    try {
        if (!archive.OpenForWrite())
            return false;
    } catch (const std::filesystem::filesystem_error&) {
        return false;
    }
    // Widens the name byte by byte, which is right only for ASCII names such as the ones built
    // here.
    const auto add = [&archive](const std::string& name, const std::string& text) {
        archive.AddEntry(std::wstring(name.begin(), name.end()), text.data(), text.size());
    };
    add("document.xml", DocumentXml());
    for (const Ei& ei : EditorFileEisInOrder(eis)) {
        const std::string n = std::to_string(ei.extraId);
        add("LAY-" + n + ".xml", LayoutXml(ei));
        add("EI-" + n + ".xml", ContentXml(ei));
    }
    // Closed before the check below, so that the file is looked at in its finished state.
    archive.Close();
    std::error_code error;
    // The error_code overloads keep a failed lookup from throwing.
    return std::filesystem::is_regular_file(path, error) && std::filesystem::file_size(path, error) > 0;
}

// An empty string is the failure signal, which SimEditorPageDocument::Add tests for.
std::string SimEditorFile::Bytes(const std::filesystem::path& scratch) const
{
    if (!Write(scratch))
        return {};
    std::ifstream in(scratch, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Closed before the removal, since Windows does not normally delete a file that is still open.
    // A failed removal is ignored and the bytes are still returned.
    in.close();
    std::error_code error;
    std::filesystem::remove(scratch, error);
    return bytes;
}
