#pragma once
// What content XML holds that the story cannot show, kept in the story at its place as hidden text.

#include "host/base/HostTypes.h"

#include <xercesc/util/XercesDefs.hpp>

#include <optional>
#include <string>

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
class DOMElement;
class DOMNode;
XERCES_CPP_NAMESPACE_END

namespace hs {
class ITextModel;
}

class VyTextStyle;

/**
    The content updater writes a text node's text into a story; what the node holds besides text
    and the marks the reader knows (a mark of a newer server, an element the reader does not know,
    a graphic that stands for no inline) has no place in a story. It is kept as a hidden text (the
    system's text that belongs to a story position without being shown) whose text begins with one
    of the prefixes below; the story walker writes it back where it stands. Hidden text of any other
    kind travels as the "HIDDENTEXT" mark.

    An element the reader does not know shows its text: its start tag and end tag are kept apart,
    around the text the updater writes for what it holds.
*/
namespace zel_kept_markup {

/** Followed by a whole piece of XML: a processing instruction or an element with all it holds. */
inline constexpr wchar_t kPiece[] = L"<@ZelXML@>";
/** Followed by the element the text after it goes into, written empty ("<EM a=\"1\"/>"). */
inline constexpr wchar_t kOpen[] = L"<@ZelXMLOpen@>";
/** Followed by the name of the element that closes. */
inline constexpr wchar_t kClose[] = L"<@ZelXMLClose@>";

/** The mark that carries a hidden text of no kind above. */
inline constexpr wchar_t kHiddenTextMark[] = L"HIDDENTEXT";

/** The hidden text as the data of a "HIDDENTEXT" mark: "%", "?" and characters below U+0020 or
    that XML cannot hold written "%XX" (or "%uXXXX" above U+00FF), so that the data never holds
    "?>" nor a character the content file's line-end escapes would change. */
std::wstring EncodeHiddenText(const std::wstring& text);
/** The text of a "HIDDENTEXT" mark's data; an escape that does not read stays as it stands. */
std::wstring DecodeHiddenText(const std::wstring& data);

/** The node (an element with all it holds, or a processing instruction) as XML text. */
std::wstring PieceOf(const XERCES_CPP_NAMESPACE::DOMNode& node);
/** The element with its attributes and nothing inside, as XML text. */
std::wstring StartTagOf(const XERCES_CPP_NAMESPACE::DOMElement& element);
/** The first node a piece of XML text holds, made in the document and not inserted anywhere;
    null when the text does not parse. Parsed as outside input: no DTD, no entities. */
XERCES_CPP_NAMESPACE::DOMNode* ParsePiece(const std::wstring& xml, XERCES_CPP_NAMESPACE::DOMDocument& into);

/** Anchors a hidden text holding the text at the position (its anchor character goes in there);
    whether it was made. */
bool InsertHiddenText(hs::ITextModel* model, hs::int32 position, const std::wstring& text);

/** Whether the content updaters know the mark: a structure or table mark, a marked character, or
    a mark of the formatting the style writers write (the writers of the document's styles). */
bool IsKnownMark(const std::wstring& target, VyTextStyle& writers);

/** The text of the hidden text anchored at the index (its thread without the final paragraph
    return); empty when no hidden text is anchored there. */
std::optional<std::wstring> HiddenTextAt(const hs::ITextModel& model, hs::int32 index);

}  // namespace zel_kept_markup
