#pragma once
// What a content says, read the same way from the content a test gives and from what the client
// writes back, so that the two compare whole: every node in order with its own attributes, its text
// character by character with the formatting its marks give each character, and everything else it
// holds (tables and cells, inline and cell pictures, insertion points, hidden texts, a newer
// server's marks, elements and attributes, formulas) as it stands. What the writers make anew
// (line ends, frame marks, the table's picture, identifiers, preview files) is left out.
//
// The generators of the tests name what only a newer server writes with an "X" (marks) or an "x-"
// (attributes) and use elements this program does not write for markup; the reading keeps those
// exactly.

#include "common/VyXMLChConv.h"
#include "commonZi/ContentManager/CVyKelXMLGenerator.h"
#include "commonZi/ContentManager/ZelKeptMarkup.h"
#include "commonZi/TextXmlSupport.h"

#include <xercesc/dom/DOM.hpp>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cstdlib>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace content_reading
{

using XERCES_CPP_NAMESPACE::DOMElement;
using XERCES_CPP_NAMESPACE::DOMNode;

/** The formatting marks in force at a character, by key. */
using Formatting = std::map<std::wstring, std::wstring>;

/** One node: where it stands and what it holds. */
struct NodeReading {
    /** Name, node id and the attributes a content keeps, in document order of the nodes. */
    std::string head;
    /** "nodeType", where the content says it (an editor file's does not). */
    std::wstring kind;
    /** Characters and tokens of what the node holds. */
    std::wstring body;
    /** Per character of body that is text, the formatting in force there. */
    std::vector<Formatting> formatting;
    /** Per cell picture, the matrix its content records (none when it records none). */
    std::vector<std::map<std::wstring, std::wstring>> cellMatrices;
};

inline std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (const wchar_t c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            std::ostringstream code;
            code << "\\u" << std::hex << static_cast<unsigned>(c) << ' ';
            out += code.str();
        }
    }
    return out;
}

inline std::wstring Wide(const XMLCh* text)
{
    return text != nullptr ? VyXMLChConv(text).GetWideText() : std::wstring();
}

/** A number attribute's value as the writers write it (fixed, six decimals); any other as is. */
inline std::wstring NumberOrText(const std::wstring& value)
{
    wchar_t* end = nullptr;
    const double number = std::wcstod(value.c_str(), &end);
    if (value.empty() || end == nullptr || *end != 0)
        return value;
    wchar_t buffer[64];
    std::swprintf(buffer, 64, L"%.6f", number);
    return buffer;
}

/** The attributes named "x-..." (a newer server's), as "name=value" in name order. */
inline std::wstring NewerAttributes(const DOMElement& element)
{
    std::map<std::wstring, std::wstring> found;
    const XERCES_CPP_NAMESPACE::DOMNamedNodeMap* attributes = element.getAttributes();
    for (XMLSize_t i = 0; attributes != nullptr && i < attributes->getLength(); ++i) {
        const std::wstring name = Wide(attributes->item(i)->getNodeName());
        if (name.starts_with(L"x-"))
            found[name] = Wide(attributes->item(i)->getNodeValue());
    }
    std::wstring text;
    for (const auto& [name, value] : found)
        text += L" " + name + L"=" + value;
    return text;
}

/** Whether the text is a count of rows or columns. */
inline bool IsCount(const std::wstring& text)
{
    return !text.empty() && text.size() < 6 && std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; }) &&
           std::stoi(text) > 0;
}

/** The fields of a mark's data. */
inline std::vector<std::wstring> Fields(const std::wstring& data)
{
    std::vector<std::wstring> fields;
    std::wstring field;
    for (const wchar_t c : data) {
        if (c == L':') {
            fields.push_back(field);
            field.clear();
        } else {
            field.push_back(c);
        }
    }
    fields.push_back(field);
    return fields;
}

inline std::wstring Serialised(const DOMNode& node)
{
    return zel_kept_markup::PieceOf(node);
}

/** Reads what the element holds besides its child nodes into the node reading. */
class BodyReader
{
public:
    /** A node of the kind whose picture is its frame's: its "GRAPHIC" is read as that picture. */
    BodyReader(NodeReading& node, bool framePicture) : node_(node), framePicture_(framePicture) {}

    void Read(const DOMElement& element)
    {
        for (const DOMNode* child = element.getFirstChild(); child != nullptr; child = child->getNextSibling())
            ReadChild(*child);
    }

private:
    void Character(wchar_t character)
    {
        node_.body.push_back(character);
        node_.formatting.push_back(state_);
    }
    void Token(const std::wstring& token) { node_.body += L"\u27e6" + token + L"\u27e7"; }
    /** The paragraph style in force, for what stands in a paragraph without text of its own. */
    std::wstring Style() const
    {
        const auto style = state_.find(L"PSTYLENAME");
        return style != state_.end() ? L" in " + style->second : std::wstring();
    }

    void ReadChild(const DOMNode& child)
    {
        switch (child.getNodeType()) {
        case DOMNode::TEXT_NODE:
        case DOMNode::CDATA_SECTION_NODE:
            for (const wchar_t c : Wide(child.getNodeValue()))
                Character(c);
            return;
        case DOMNode::PROCESSING_INSTRUCTION_NODE:
            ReadMark(Wide(child.getNodeName()), Wide(child.getNodeValue()), child);
            return;
        case DOMNode::ELEMENT_NODE:
            ReadElement(static_cast<const DOMElement&>(child));
            return;
        default:
            return;
        }
    }

    void ReadMark(const std::wstring& target, const std::wstring& data, const DOMNode& mark)
    {
        if (const std::optional<char16_t> character = CVyKelXMLGenerator::CharacterOfMark(target)) {
            Character(*character);
        } else if (target.starts_with(L"X")) {
            Token(Serialised(mark));
        } else if (target == L"ZelINSPOINT") {
            Token(L"insertion point " + data);
        } else if (target == zel_kept_markup::kHiddenTextMark) {
            Token(L"hidden " + zel_kept_markup::DecodeHiddenText(data));
        } else if (target == L"TABLE") {
            // A table that cannot be made (too few fields, a size that is no number) and a close
            // without its table change nothing.
            const std::vector<std::wstring> fields = Fields(data);
            if (fields.front() == L"on") {
                const bool made = fields.size() > 3 && IsCount(fields[2]) && IsCount(fields[3]);
                tables_.push_back(made);
                if (made)
                    Token(L"table " + fields[2] + L"x" + fields[3] + Style());
            } else if (!tables_.empty()) {
                if (tables_.back())
                    Token(L"/table");
                tables_.pop_back();
            }
        } else if (target == L"TABLECELL") {
            const std::vector<std::wstring> fields = Fields(data);
            if (tables_.empty() || !tables_.back()) {
                // No cell without a table.
            } else if (fields.front() == L"on" && fields.size() > 4) {
                ++cells_;
                Token(L"cell " + fields[1] + L"," + fields[2] + L" " + fields[3] + L"x" + fields[4]);
            } else if (cells_ > 0) {
                --cells_;
                Token(L"/cell");
            }
        } else if (target.size() > 1 && (target[0] == L'P' || target[0] == L'C') && target != L"TEXTINBOX") {
            // Paragraph and character formatting (a rule by its side).
            state_[target == L"PRULE" ? target + L":" + data.substr(0, data.find(L':')) : target] = data;
        }
        // Line ends, frame marks, replaced objects, table and cell attributes are the writer's.
    }

    void ReadElement(const DOMElement& element)
    {
        const std::wstring name = Wide(element.getTagName());
        if (name == L"GRAPHIC") {
            if (element.hasAttribute(u"inlineid")) {
                Token(L"inline " + NumberOrText(Wide(element.getAttribute(u"width"))) + L"x" +
                      NumberOrText(Wide(element.getAttribute(u"height"))) + NewerAttributes(element) + Style());
            } else if (cells_ > 0) {
                Token(L"cell picture" + NewerAttributes(element));
                std::map<std::wstring, std::wstring> matrix;
                for (const char16_t* name : {u"mat00", u"mat10", u"mat01", u"mat11", u"mat02", u"mat12"})
                    if (element.hasAttribute(name))
                        matrix[Wide(name)] = Wide(element.getAttribute(name));
                node_.cellMatrices.push_back(std::move(matrix));
            } else if (framePicture_) {
                Token(L"picture" + NewerAttributes(element));
            } else {
                Token(L"kept " + Serialised(element));
            }
            return;
        }
        if (name == L"TABLEGRAPHIC" || name == L"math" || element.hasAttribute(u"nodeid"))
            return;
        Token(L"<" + name + NewerAttributes(element) + L">");
        Read(element);
        Token(L"</" + name + L">");
    }

    NodeReading& node_;
    const bool framePicture_;
    Formatting state_;
    int cells_ = 0;
    /** Per open table mark, whether its table was made. */
    std::vector<bool> tables_;
};

/** The reading of every node of the content below its root, in document order; the kinds of the
    nodes from the content's "nodeType", or, for a content without (an editor file's), from the
    reading of the content it was written from. */
inline std::vector<NodeReading> ReadContent(const DOMElement& root, const std::vector<NodeReading>* kindsFrom = nullptr)
{
    std::vector<NodeReading> nodes;
    const XERCES_CPP_NAMESPACE::DOMNodeList* all = root.getElementsByTagName(u"*");
    for (XMLSize_t i = 0; all != nullptr && i < all->getLength(); ++i) {
        const auto* element = static_cast<const DOMElement*>(all->item(i));
        if (!element->hasAttribute(u"nodeid") || Wide(element->getTagName()) == L"GRAPHIC")
            continue;
        NodeReading node;
        node.kind = kindsFrom != nullptr && nodes.size() < kindsFrom->size() ? (*kindsFrom)[nodes.size()].kind
                                                                            : Wide(element->getAttribute(u"nodeType"));
        std::wstring head = Wide(element->getTagName()) + L" " + Wide(element->getAttribute(u"nodeid"));
        const XERCES_CPP_NAMESPACE::DOMNamedNodeMap* attributes = element->getAttributes();
        std::map<std::wstring, std::wstring> kept;
        for (XMLSize_t a = 0; attributes != nullptr && a < attributes->getLength(); ++a) {
            const std::wstring name = Wide(attributes->item(a)->getNodeName());
            if (name != L"nodeid" && name != L"nodeType" && name != L"lastid" && name != L"inlineref" &&
                name != L"tableref")
                kept[name] = Wide(attributes->item(a)->getNodeValue());
        }
        for (const auto& [name, value] : kept)
            head += L" " + name + L"=" + value;
        node.head = Narrow(head);
        BodyReader(node, node.kind == L"image" || node.kind == L"math").Read(*element);
        // A formula's MathML stands in the node whole.
        for (const DOMElement* child = element->getFirstElementChild(); child != nullptr;
             child = child->getNextElementSibling()) {
            if (Wide(child->getTagName()) == L"math")
                node.body += L"\u27e6math " + Serialised(*child) + L"\u27e7";
        }
        nodes.push_back(std::move(node));
    }
    return nodes;
}

/** Whether the value read back stands for the value given: the same text, the same number, or for
    a line the same first field. */
inline bool SameValue(const std::wstring& key, const std::wstring& given, const std::wstring& read)
{
    if (given == read)
        return true;
    if (key == L"CUNDERLINE" || key == L"CSTRIKETHROUGH")
        return given.substr(0, given.find(L':')) == read.substr(0, read.find(L':'));
    try {
        return std::stod(given) == std::stod(read);
    } catch (const std::exception&) {
        return false;
    }
}

/** The character style a character has: the one a custom instruction names, else the one the
    text was written with. */
inline std::wstring CharacterStyleOf(const Formatting& formatting)
{
    const auto instruction = formatting.find(L"CPI");
    if (instruction != formatting.end() && instruction->second.starts_with(L"on:"))
        return instruction->second.substr(instruction->second.rfind(L"#") + 1);
    const auto name = formatting.find(L"CSTYLENAME");
    return name != formatting.end() ? name->second : L"[None]";
}

/** One line per difference between what the given content says and what the written one does:
    nodes, attributes and bodies compared whole; per character, every formatting mark the given
    content sets (of the keys the reader applies) must read back with its value. Empty when the
    written content says everything the given one does. */
inline std::string Differences(const std::vector<NodeReading>& given, const std::vector<NodeReading>& written)
{
    static const std::wstring kKept[] = {L"CFONTSIZE", L"CBOLD",          L"CITALIC", L"CCAP",     L"CSCRIPT",
                                         L"CTRACKING", L"CUNDERLINE",     L"CSTRIKETHROUGH",       L"PALIGN",
                                         L"PLINDENT",  L"PSTYLENAME"};
    std::ostringstream out;
    if (given.size() != written.size())
        out << given.size() << " nodes given, " << written.size() << " written\n";
    for (std::size_t n = 0; n < given.size() && n < written.size(); ++n) {
        const NodeReading& a = given[n];
        const NodeReading& b = written[n];
        if (a.head != b.head)
            out << "node " << n << ": " << a.head << " | " << b.head << "\n";
        if (a.body != b.body)
            out << "node " << a.head << " holds: " << Narrow(a.body) << "\n   written: " << Narrow(b.body) << "\n";
        // A cell picture whose content records its matrix keeps it (within a thousandth of a point).
        for (std::size_t p = 0; p < a.cellMatrices.size() && p < b.cellMatrices.size(); ++p) {
            for (const auto& [key, value] : a.cellMatrices[p]) {
                const auto kept = b.cellMatrices[p].find(key);
                const bool same = kept != b.cellMatrices[p].end() &&
                                  std::abs(std::wcstod(value.c_str(), nullptr) - std::wcstod(kept->second.c_str(), nullptr)) < 1e-3;
                if (!same)
                    out << "node " << a.head << " cell picture " << p << ": " << Narrow(key) << " " << Narrow(value)
                        << " | " << (kept == b.cellMatrices[p].end() ? "none" : Narrow(kept->second)) << "\n";
            }
        }
        if (a.formatting.size() != b.formatting.size())
            continue;
        for (std::size_t i = 0; i < a.formatting.size(); ++i) {
            for (const std::wstring& key : kKept) {
                const auto value = a.formatting[i].find(key);
                if (value == a.formatting[i].end())
                    continue;
                const auto kept = b.formatting[i].find(key);
                if (kept == b.formatting[i].end() || !SameValue(key, value->second, kept->second))
                    out << "node " << a.head << " character " << i << ": " << Narrow(key) << " "
                        << Narrow(value->second) << " | "
                        << (kept == b.formatting[i].end() ? "none" : Narrow(kept->second)) << "\n";
            }
            if (CharacterStyleOf(a.formatting[i]) != CharacterStyleOf(b.formatting[i]))
                out << "node " << a.head << " character " << i << ": character style\n";
        }
    }
    return out.str();
}

/** The differences between what the given content (XML text) says and what the written one does;
    the written content may lack "nodeType" (an editor file's does), the given one says it. */
inline std::string Differences(const std::string& given, const std::string& written)
{
    const text_xml_test::ParsedXml a(given);
    const text_xml_test::ParsedXml b(written);
    if (a.Root() == nullptr || b.Root() == nullptr)
        return "no content: " + written;
    const std::vector<NodeReading> nodes = ReadContent(*a.Root());
    return Differences(nodes, ReadContent(*b.Root(), &nodes));
}

}  // namespace content_reading
