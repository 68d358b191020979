// Run attributes and styles of the content updater: text marks, character and paragraph formatting.

#include "InDesignModel/ContentManager/ZelContentUpdater.h"

#include "common/VyConversions.h"
#include "commonZi/ContentManager/CVyKelXMLGenerator.h"
#include "commonZi/ContentManager/ZelKeptMarkup.h"
#include "commonZi/TextAttributes/VyTextStyle.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/base/HostConstants.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/data/IIntData.h"
#include "host/database/IDataBase.h"
#include "host/documents/IDocument.h"
#include "host/fonts/FontIDs.h"
#include "host/fonts/IFontFamily.h"
#include "host/fonts/IFontMgr.h"
#include "host/fonts/IPMFont.h"
#include "host/objects/ObjectModel.h"
#include "host/objects/UtilsBoss.h"
#include "host/session/ISession.h"
#include "host/styles/IStyleAttributes.h"
#include "host/styles/IStyleGroupHierarchy.h"
#include "host/styles/IStyleGroupManager.h"
#include "host/styles/StyleIDs.h"
#include "host/text/AttributeBossList.h"
#include "host/text/IAttributeStrand.h"
#include "host/text/ITextAttributeUtils.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"
#include "host/text/TextIDs.h"
#include "host/textattrs/IComposedStyle.h"
#include "host/textattrs/ITextAttrValue.h"
#include "host/textattrs/ITextScanner.h"
#include "host/textattrs/TextAttrIDs.h"
#include "session/ZelGlobalData.h"
#include "session/ZelLoginData.h"

#include <algorithm>
#include <cwctype>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace {

constexpr hs::ClassID kFontStyleAttrClass{0x1B02};
constexpr hs::ClassID kContentTagAttrClass{0xC1A09};
constexpr hs::ClassID kInsertionPointAttrClass{0xC1A5B};
constexpr hs::ClassID kCapitalModeAttrClass{0x1B11};
constexpr hs::ClassID kPositionAttrClass{0x1B3C};
constexpr hs::ClassID kFontFamilyAttrClass{0x1B2B};
constexpr hs::ClassID kNumberingFormatAttrClass{0x1A40B};
constexpr hs::ClassID kNumberTextAttrClass{0x1A423};
constexpr hs::int32 kSmallLowercaseMode = 1;

/** Levels of a character style path. */
constexpr wchar_t kPathSeparator[] = L"#\\#";

// A parse failure becomes an empty optional, so the parsers below can treat a malformed field as a
// reason to stop and not as an error.
std::optional<int> ReadInt(const std::wstring& text)
{
    try {
        return ParseIntForLocale(text, "C");
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Characters are compared one by one in lower case, so only texts of equal length can match. Pairs
// that change length when folded, such as "ß" and "SS", stay different.
bool EqualNoCase(const std::wstring& a, const std::wstring& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towlower(static_cast<wint_t>(x)) == std::towlower(static_cast<wint_t>(y));
           });
}

// Gives at least one piece: an empty path yields one empty piece, and two separators in a row
// yield an empty piece between them. FindCharacterStyleBelow relies on this when it reads the
// piece at level 0.
std::vector<std::wstring> SplitPath(const std::wstring& path)
{
    std::vector<std::wstring> pieces;
    const std::wstring separator(kPathSeparator);
    std::size_t from = 0;
    for (std::size_t at = path.find(separator); at != std::wstring::npos; at = path.find(separator, from)) {
        pieces.push_back(path.substr(from, at - from));
        from = at + separator.size();
    }
    pieces.push_back(path.substr(from));
    return pieces;
}

hs::IDocument* DocumentOf(const hs::ITextModel* model)
{
    hs::IDataBase* db = model ? hs::GetDataBase(model) : nullptr;
    if (!db)
        return nullptr;
    // The document object lives as long as its database; no reference is kept.
    const hs::InterfacePtr<hs::IDocument> document(hs::UIDRef(db, db->GetRootUID()), hs::IID_IDOCUMENT);
    return document.get();
}

// The interface id chooses the tree: the character styles or the paragraph styles of the same
// document workspace. A missing document or manager gives an empty pointer, which the Find
// functions turn into kInvalidUID.
hs::InterfacePtr<hs::IStyleGroupHierarchy> QueryStyleRoot(hs::IDocument* document, hs::PMIID manager)
{
    if (!document)
        return {};
    const hs::InterfacePtr<hs::IStyleGroupManager> styles(document->GetDocWorkSpace(), manager);
    return hs::InterfacePtr<hs::IStyleGroupHierarchy>(styles ? styles->QueryRootHierarchy() : nullptr);
}

// Each level of the tree must match one piece of the path: groups for all pieces but the last, a
// style for the last. For the pieces "Marks" and "Bold" a style "Bold" at the top level is not
// found, nor is a group of that name inside "Marks".
hs::UID FindCharacterStyleBelow(const hs::IStyleGroupHierarchy& group, const std::vector<std::wstring>& pieces,
                                std::size_t level)
{
    const bool last = level + 1 == pieces.size();
    for (hs::int32 i = 0; i < group.GetChildCount(); ++i) {
        const hs::InterfacePtr<hs::IStyleGroupHierarchy> child(group.QueryChild(i));
        if (!child || !EqualNoCase(PMStringToWString(child->GetName()), pieces[level]))
            continue;
        const hs::int32 kind = child->GetHierarchyType();
        if (kind == hs::IStyleGroupHierarchy::kStyleNode && last)
            return group.GetChildUID(i);
        if (kind == hs::IStyleGroupHierarchy::kStyleGroupNode && !last) {
            // A matching group without the rest of the path does not end the search, so a second
            // group of the same name, or one differing only in case, still gets its turn.
            if (const hs::UID found = FindCharacterStyleBelow(*child, pieces, level + 1); found != hs::kInvalidUID)
                return found;
        }
    }
    return hs::kInvalidUID;
}

// Searches depth first in the order of the tree and ignores the names of the groups. When several
// groups hold a style of the same name, the first one met wins; a caller that must choose among
// them needs the path search.
hs::UID FindStyleNamedBelow(const hs::IStyleGroupHierarchy& group, const std::wstring& name)
{
    for (hs::int32 i = 0; i < group.GetChildCount(); ++i) {
        const hs::InterfacePtr<hs::IStyleGroupHierarchy> child(group.QueryChild(i));
        if (!child)
            continue;
        const hs::int32 kind = child->GetHierarchyType();
        if (kind == hs::IStyleGroupHierarchy::kStyleNode && EqualNoCase(PMStringToWString(child->GetName()), name))
            return group.GetChildUID(i);
        if (kind == hs::IStyleGroupHierarchy::kStyleGroupNode) {
            if (const hs::UID found = FindStyleNamedBelow(*child, name); found != hs::kInvalidUID)
                return found;
        }
    }
    return hs::kInvalidUID;
}

// A null command is skipped and the result of the processing is dropped, so one formatting step
// that fails does not stop the following ones.
void Process(hs::ICommand* command)
{
    const hs::InterfacePtr<hs::ICommand> owned(command);
    if (owned)
        hs::CmdUtils::ProcessCommand(owned.get());
}

template <class I>
hs::InterfacePtr<I> MakeAttribute(hs::ClassID attributeClass, const typename I::ValueType& value)
{
    hs::InterfacePtr<I> attribute(static_cast<I*>(hs::CreateObject(attributeClass, I::kDefaultIID)));
    if (attribute)
        attribute->Set(value);
    return attribute;
}

/** The style name of the face with the number (3 bold italic, 2 bold, 1 italic) of the family of
    the font at the position; empty when the font manager answers no such face. */
hs::PMString FaceStyleName(hs::ITextModel* model, hs::int32 position, hs::int32 styleNumber)
{
    const hs::InterfacePtr<hs::ITextScanner> scanner(model, hs::IID_ITEXTSCANNER);
    hs::IComposedStyle* style = scanner ? scanner->QueryStyleAt(position) : nullptr;
    const hs::InterfacePtr<hs::ITextAttrUID> familyAttribute(
        style ? static_cast<hs::ITextAttrUID*>(style->QueryAttribute(kFontFamilyAttrClass, hs::IID_ITEXTATTRUID))
              : nullptr);
    const hs::InterfacePtr<hs::IFontFamily> family(
        familyAttribute ? hs::UIDRef(hs::GetDataBase(model), familyAttribute->Get()) : hs::UIDRef(), hs::IID_IFONTFAMILY);
    const hs::InterfacePtr<hs::IFontMgr> fonts(hs::GetExecutionContextSession(), hs::IID_IFONTMGR);
    // Without a family or the font manager no face can be named. The empty answer makes
    // ApplyCharacterAttributes leave out the font style and still apply the other marks.
    if (!family || !fonts)
        return {};
    const hs::PMString faceName = family->GetFaceName(styleNumber, hs::kFontMgrFlags, hs::kFontMgrHinting, 0);
    // The family is asked first, since it may have no face for the number, for example no bold
    // italic. The font is then fetched to get the style name it gives itself, which is what the
    // attribute needs.
    if (faceName.IsEmpty())
        return {};
    const hs::InterfacePtr<hs::IPMFont> face(fonts->QueryFont(family->GetFamilyName(), faceName));
    return face ? face->GetStyleName() : hs::PMString();
}

}  // namespace

// Stores one instruction in the run state; nothing is applied to text here. Bold, italic, caps and
// script answer true. The style names, the character style instruction and the list instruction
// are stored as well but answer false, so false does not mean that the instruction had no effect.
bool ZelContentUpdater::ReadAttributeInstruction(const std::wstring& target, const std::wstring& data)
{
    if (target.empty() || data.empty())
        return false;
    // Only the exact text "on" switches the mark on; any other value switches it off. Empty data
    // never gets here, so it leaves the state as it was.
    if (target == L"CBOLD") {
        runState_.bold = data == L"on";
        return true;
    }
    if (target == L"CITALIC") {
        runState_.italic = data == L"on";
        return true;
    }
    if (target == L"CCAP") {
        runState_.caps = data == L"small_lowercase";
        return true;
    }
    if (target == L"CSCRIPT") {
        runState_.script = data == L"superscript" ? 1 : data == L"subscript" ? 2 : 0;
        return true;
    }
    if (target == L"CPI") {
        std::wstring path;
        const bool active = ParseCharacterStyleValue(data, path);
        // An instruction that is not active clears the path, so ApplyCharacterStyle goes back to
        // the style name or the default style.
        runState_.characterStyle = active ? path : std::wstring();
    } else if (target == L"CSTYLENAME") {
        runState_.characterStyleName = data;
    } else if (target == L"PSTYLENAME") {
        runState_.paragraphStyle = data;
    } else if (target == L"PBN") {
        ParseListValue(data);
    }
    return false;
}

// Answers whether the instruction is switched on, and gives the style path separately.
// "on:5:Marks" gives the path "Marks", "on:5" looks up the name of definition 5, and "on" alone or
// an unknown id answers true with an empty path.
bool ZelContentUpdater::ParseCharacterStyleValue(const std::wstring& value, std::wstring& path) const
{
    path.clear();
    const std::vector<std::wstring> parts = SplitString(value, L":", true);
    if (parts.empty() || parts[0] != L"on")
        return false;
    if (parts.size() >= 3) {
        path = parts[2];
    } else if (parts.size() == 2) {
        // "on:<id>": the custom instruction's name, groups separated by "/".
        if (const std::optional<int> id = ReadInt(parts[1])) {
            const auto& definitions = ZelGlobalData::GetInstance().GetCustomPIData();
            if (const auto found = definitions.find(*id); found != definitions.end()) {
                path = found->second.GetName();
                // The separator is replaced by the one SplitPath cuts at, so a definition named
                // "Marks/Bold" is searched as the style "Bold" in the group "Marks".
                ReplaceAllNoCase(path, L"/", kPathSeparator);
            }
        }
    }
    return true;
}

// Sets the list kind (0 none, 1 bullets, 2 numbering) and the level. Most numbering fields are
// checked only for being there or being numbers: they show whether the text is complete enough for
// its last field to be read.
void ZelContentUpdater::ParseListValue(const std::wstring& value)
{
    const std::vector<std::wstring> fields = SplitString(value, L":", false);
    const std::wstring& tag = fields.front();
    if (tag == L"B") {
        runState_.listKind = 1;
        runState_.listLevel = 1;
        return;
    }
    if (tag != L"N") {
        runState_.listKind = 0;
        return;
    }
    // The kind is set before the other fields are checked, so a numbering value that breaks off
    // still counts as numbering. If the level itself is missing or no number, the level set
    // earlier remains.
    runState_.listKind = 2;
    // Numbering fields: level, format id, format tag, number text, optional alignment, character
    // style UID and name, first switch, integer, second switch, list-style marker.
    const auto field = [&fields](std::size_t i) -> const std::wstring* { return i < fields.size() ? &fields[i] : nullptr; };
    const std::wstring* level = field(1);
    const std::optional<int> levelValue = level ? ReadInt(*level) : std::nullopt;
    if (!levelValue)
        return;
    runState_.listLevel = *levelValue;
    const std::wstring* format = field(2);
    if (!format || !ReadInt(*format) || !field(3) || !field(4))
        return;
    std::size_t i = 5;
    // The alignment may be left out, so the fields behind it are counted from i. In
    // "N:2:7:a:b:L:0:c:d:3:e:B" field 5 is "L" and i becomes 6: the style id is field 6, the
    // integer field 9 and the marker field 11. Without the "L" each of them stands one place
    // earlier.
    if (const std::wstring* alignment = field(i); alignment && (*alignment == L"L" || *alignment == L"C" || *alignment == L"R"))
        ++i;
    const std::wstring* characterStyle = field(i);
    if (!characterStyle || !ReadInt(*characterStyle) || !field(i + 1) || !field(i + 2))
        return;
    const std::wstring* integer = field(i + 3);
    if (!integer || !ReadInt(*integer) || !field(i + 4))
        return;
    // The marker at the end turns the numbering into a bullet list while the level read above
    // stays.
    if (const std::wstring* marker = field(i + 5); marker && *marker == L"B")
        runState_.listKind = 1;
}

// The order is fixed: old overrides go first, then the character style is set, and bold, italic,
// caps and script are laid over it. Clearing later would remove the new marks again.
void ZelContentUpdater::ApplyCharacterAttributes(hs::ITextModel* model, std::int32_t start, std::int32_t length)
{
    if (!model || length <= 0)
        return;
    ClearCharacterOverrides(model, start, length);
    ApplyCharacterStyle(model, start, length, runState_.characterStyle);
    if (!runState_.bold && !runState_.italic && !runState_.caps && runState_.script != 1 && runState_.script != 2)
        return;
    // The face is read from the style the range has now.
    FlushStyles();

    auto attributes = std::make_shared<hs::AttributeBossList>();
    if (runState_.bold || runState_.italic) {
        // Bold and italic are not separate attributes here but one face of the font family, so
        // both together ask for face 3 and not for faces 2 and 1 one after the other.
        const hs::int32 number = runState_.bold && runState_.italic ? 3 : runState_.bold ? 2 : 1;
        const hs::PMString faceStyle = FaceStyleName(model, start, number);
        if (!faceStyle.IsEmpty())
            attributes->ApplyAttribute(MakeAttribute<hs::ITextAttrFontStyle>(kFontStyleAttrClass, faceStyle).get());
    }
    if (runState_.caps)
        attributes->ApplyAttribute(MakeAttribute<hs::ITextAttrCapitalMode>(kCapitalModeAttrClass, kSmallLowercaseMode).get());
    if (runState_.script == 1 || runState_.script == 2)
        attributes->ApplyAttribute(MakeAttribute<hs::ITextAttrPositionMode>(kPositionAttrClass, runState_.script).get());
    // Empty when bold or italic was all that was asked for and the family has no such face; the
    // range then keeps just its style.
    if (attributes->IsEmpty())
        return;
    const hs::InterfacePtr<hs::ITextModelCmds> commands(model, hs::IID_ITEXTMODELCMDS);
    if (commands)
        Process(commands->ApplyCmd(start, length, attributes, hs::kCharAttrStrandBoss));
}

// Walks over the range run by run, because each run can carry a different set of overrides, and
// clears for each only the classes found there.
void ZelContentUpdater::ClearCharacterOverrides(hs::ITextModel* model, std::int32_t start, std::int32_t length)
{
    const hs::InterfacePtr<hs::IAttributeStrand> strand(
        model ? static_cast<hs::IAttributeStrand*>(model->QueryStrand(hs::kCharAttrStrandBoss, hs::IID_IATTRIBUTESTRAND))
              : nullptr);
    const hs::InterfacePtr<hs::ITextAttributeUtils> utils(hs::UtilsBoss::QueryUtils<hs::ITextAttributeUtils>());
    if (!strand || !utils)
        return;
    const std::int32_t end = start + length;
    for (std::int32_t position = start; position < end;) {
        hs::int32 runLength = 0;
        const std::shared_ptr<const hs::AttributeBossList> overrides = strand->GetLocalOverrides(position, &runLength);
        // A run without length would leave the position where it is and the loop would not end.
        if (runLength <= 0)
            break;
        // Only what remains of the range: the text after it keeps its overrides.
        const std::int32_t chunk = std::min(runLength, end - position);
        if (overrides && !overrides->IsEmpty()) {
            // The content tag and an insertion point's marker are no formatting: they stay.
            std::vector<hs::ClassID> classes;
            for (hs::int32 i = 0; i < overrides->CountBosses(); ++i) {
                const hs::ClassID attributeClass = overrides->GetClassN(i);
                if (attributeClass != kContentTagAttrClass && attributeClass != kInsertionPointAttrClass)
                    classes.push_back(attributeClass);
            }
            if (!classes.empty())
                Process(utils->BuildClearTextAttrCmd(model, position, chunk, classes, hs::kCharAttrStrandBoss));
        }
        // Moves on by the clipped length, so the loop ends exactly at the end of the range. With
        // start 10, length 5 and a run of 8, the chunk is min(8, 5) = 5 and the next position is
        // 15.
        position += chunk;
    }
}

void ZelContentUpdater::ApplyCharacterStyle(hs::ITextModel* model, std::int32_t start, std::int32_t length,
                                            const std::wstring& path)
{
    const hs::InterfacePtr<hs::ITextModelCmds> commands(model, hs::IID_ITEXTMODELCMDS);
    hs::IDocument* document = DocumentOf(model);
    if (!commands || !document)
        return;
    const hs::InterfacePtr<hs::IStyleGroupManager> styles(document->GetDocWorkSpace(), hs::IID_ICHARSTYLEGROUPMANAGER);
    if (!styles)
        return;
    // The path of an instruction goes before the plain style name. A path that is not found leaves
    // the range without a new style, while a name that is not found falls back to the document's
    // default style.
    hs::UID style = hs::kInvalidUID;
    const std::wstring& name = runState_.characterStyleName;
    if (!path.empty()) {
        style = FoundStyle({document, kCharacterStylePath, path, 0},
                           [&] { return FindCharacterStyleByPath(document, path); });
    } else if (!name.empty()) {
        // The style the text was written with, where no instruction names one.
        style = FoundStyle({document, kCharacterStyleName, name, 0}, [&] { return FindCharacterStyle(document, name); });
    }
    if (style == hs::kInvalidUID && path.empty()) {
        hs::UID root = hs::kInvalidUID;
        // The call fills two UIDs, but only the default style is wanted; the root is dropped.
        styles->GetDefaultStyleUIDs(&root, &style);
    }
    // Stored even when it is invalid, since ApplyFormatting uses it as part of its key and must
    // see the outcome for this run and not the one before it.
    characterStyle_ = style;
    if (style != hs::kInvalidUID)
        ApplyStyle(model, start, length, style, false);
}

// Handles the paragraph style first and the list second. currentStyle goes in and out: it tells
// which style the paragraph has, saves setting the same one again, and decides below how the list
// is put on.
void ZelContentUpdater::ApplyParagraphAttributes(hs::ITextModel* model, std::int32_t start, std::int32_t length,
                                                 hs::UID& currentStyle)
{
    const hs::InterfacePtr<hs::ITextModelCmds> commands(model, hs::IID_ITEXTMODELCMDS);
    hs::IDocument* document = DocumentOf(model);
    if (!commands || !document)
        return;
    if (!runState_.paragraphStyle.empty()) {
        const std::wstring& name = runState_.paragraphStyle;
        const hs::UID style =
            FoundStyle({document, kParagraphStyleName, name, 0}, [&] { return FindParagraphStyle(document, name); });
        // A name the document does not have leaves both the paragraph and currentStyle unchanged.
        if (style != hs::kInvalidUID && style != currentStyle) {
            ApplyStyle(model, start, length, style, true);
            currentStyle = style;
        }
    }
    if (runState_.listKind == 0)
        return;
    // The paragraph style set just above has to reach the text before the list attributes are laid
    // over it.
    FlushStyles();
    const ZelLoginData& login = ZelLoginData::GetInstance();
    const std::wstring listName = runState_.listKind == 2 ? login.GetNumberingStyleName() : login.GetBulletStyleName();
    const hs::UIDRef workspace = document->GetDocWorkSpace();
    const hs::InterfacePtr<hs::IStyleGroupManager> paragraphStyles(workspace, hs::IID_IPARASTYLEGROUPMANAGER);
    const int listLevel = runState_.listLevel;
    // The level is part of the key because the search depends on it: the same list name can lead
    // to another style on level 2 than on level 1. The searches by name or path alone pass 0.
    const hs::UID listStyle = FoundStyle({document, kListStyleFamily, listName, listLevel}, [&] {
        return FindStyleByName(paragraphStyles.get(), listName, listLevel);
    });
    if (listStyle == hs::kInvalidUID || listStyle == currentStyle)
        return;
    if (currentStyle == hs::kInvalidUID) {
        // Without a known paragraph style there is nothing to preserve, so the list style is
        // applied as the paragraph's style.
        Process(commands->ApplyStyleCmd(start, length, listStyle, hs::kParaAttrStrandBoss));
        return;
    }
    // A paragraph that has a style keeps it. Only the level, the numbering format and the number
    // text go on top as overrides, the last two copied from the list style.
    auto attributes = std::make_shared<hs::AttributeBossList>();
    const hs::InterfacePtr<hs::IIntData> level(
        static_cast<hs::IIntData*>(hs::CreateObject(hs::kTextAttrListLevelBoss, hs::IID_ITEXTATTRINT)));
    if (level) {
        level->Set(runState_.listLevel);
        attributes->ApplyAttribute(level.get());
    }
    const hs::InterfacePtr<hs::IStyleAttributes> listAttributes(hs::UIDRef(workspace.GetDataBase(), listStyle),
                                                                hs::IID_ISTYLEATTRIBUTES);
    if (listAttributes) {
        const std::pair<hs::ClassID, hs::PMIID> copied[] = {{kNumberingFormatAttrClass, hs::IID_ITEXTATTRCLASSIDREF},
                                                            {kNumberTextAttrClass, hs::IID_ITEXTATTRSTRING}};
        for (const auto& [attributeClass, iid] : copied) {
            const hs::InterfacePtr<hs::IPMUnknown> value(listAttributes->QueryByClassID(attributeClass, iid));
            // A value the list style does not define itself is left out, so the paragraph's own
            // style goes on deciding it.
            if (value)
                attributes->ApplyAttribute(value.get());
        }
    }
    Process(commands->ApplyCmd(start, length, attributes, hs::kParaAttrStrandBoss));
}

// For instructions that name a style with its groups. The comparison ignores case on every level,
// and a path without a separator finds only a style directly below the root.
hs::UID FindCharacterStyleByPath(hs::IDocument* document, const std::wstring& path)
{
    const hs::InterfacePtr<hs::IStyleGroupHierarchy> root = QueryStyleRoot(document, hs::IID_ICHARSTYLEGROUPMANAGER);
    return root ? FindCharacterStyleBelow(*root, SplitPath(path), 0) : hs::kInvalidUID;
}

// Finds the style in whatever group it lies, because the content gives only its name.
hs::UID FindParagraphStyle(hs::IDocument* document, const std::wstring& name)
{
    const hs::InterfacePtr<hs::IStyleGroupHierarchy> root = QueryStyleRoot(document, hs::IID_IPARASTYLEGROUPMANAGER);
    return root ? FindStyleNamedBelow(*root, name) : hs::kInvalidUID;
}

hs::UID FindCharacterStyle(hs::IDocument* document, const std::wstring& name)
{
    const hs::InterfacePtr<hs::IStyleGroupHierarchy> root = QueryStyleRoot(document, hs::IID_ICHARSTYLEGROUPMANAGER);
    return root ? FindStyleNamedBelow(*root, name) : hs::kInvalidUID;
}

// The reader is created at the first use and then kept for ReadFormattingInstruction and ListsOf
// as well. Each of them makes the same check, so they can be called in any order.
bool ZelContentUpdater::IsKnownMark(const std::wstring& target)
{
    if (!formattingReader_)
        formattingReader_ = std::make_unique<VyTextStyle>(GetDocument());
    return zel_kept_markup::IsKnownMark(target, *formattingReader_);
}

bool ZelContentUpdater::ReadFormattingInstruction(const std::wstring& target, const std::wstring& data)
{
    // The two style names are kept in fields of their own by ReadAttributeInstruction and must not
    // turn up a second time among the formatting marks.
    if (target.empty() || target == L"PSTYLENAME" || target == L"CSTYLENAME")
        return false;
    if (!formattingReader_)
        formattingReader_ = std::make_unique<VyTextStyle>(GetDocument());
    // A mark is accepted when the paragraph or the character side knows it. Anything else answers
    // false and leaves the formatting as it was.
    if (formattingReader_->GetParagraph().FindAttribute(target) == nullptr &&
        formattingReader_->GetCharacter().FindAttribute(target) == nullptr)
        return false;
    // A rule is kept per side: the one above and the one below are two marks of one key.
    const std::wstring key = target == L"PRULE" ? target + L":" + data.substr(0, data.find(L':')) : target;
    // The map is copied and not changed in place. Saved run states may share the old one, and both
    // ListsOf and ApplyFormatting recognise a formatting by the address of its map, so a change in
    // place would bring back lists made from the old values.
    auto next = runState_.formatting ? std::make_shared<std::map<std::wstring, std::wstring>>(*runState_.formatting)
                                     : std::make_shared<std::map<std::wstring, std::wstring>>();
    (*next)[key] = data;
    runState_.formatting = std::move(next);
    return true;
}

// Turns a map of marks into one paragraph and one character attribute list, once per map. The
// formatting must not be null, which ApplyFormatting checks before it calls.
const ZelContentUpdater::FormattingLists& ZelContentUpdater::ListsOf(
    const std::shared_ptr<const std::map<std::wstring, std::wstring>>& formatting)
{
    for (const FormattingLists& lists : formattingLists_) {
        // Compares the pointers and not the contents: two maps with equal marks get an entry each,
        // but the test stays cheap for the many runs that share one map.
        if (lists.formatting == formatting)
            return lists;
    }
    if (!formattingReader_)
        formattingReader_ = std::make_unique<VyTextStyle>(GetDocument());
    VyTextStyle& reader = *formattingReader_;
    reader.Reset();
    reader.SetContext(GetDocument());
    // The side added to a rule's key is cut off again, so "PRULE:above" and "PRULE:below" both
    // reach the reader as "PRULE", each with its own data.
    for (const auto& [key, value] : *formatting)
        reader.TakeFromText(key.substr(0, key.find(L':')), value);
    FormattingLists lists{formatting, std::make_shared<hs::AttributeBossList>(), std::make_shared<hs::AttributeBossList>()};
    reader.ApplyParagraphAttributes(lists.paragraph);
    reader.ApplyCharacterAttributes(lists.character);
    // The reader is shared, so the marks of this map are cleared again and cannot slip into its
    // next use.
    reader.Reset();
    // The entry also holds the map itself. As long as it is in the list the map's address cannot
    // be given to another one, which the raw pointer in the DifferenceKey depends on.
    formattingLists_.push_back(std::move(lists));
    return formattingLists_.back();
}

// Applies only those marks that differ from what the text already shows through its styles, so no
// needless overrides arise. It must run after the styles of the run are set, since it uses
// paragraphStyle_ and characterStyle_ and reads the composed style at the start.
void ZelContentUpdater::ApplyFormatting(hs::ITextModel* model, std::int32_t start, std::int32_t length,
                                        bool startsParagraph)
{
    if (model == nullptr || length <= 0 || !runState_.formatting)
        return;
    const FormattingLists& lists = ListsOf(runState_.formatting);
    const RunState& state = runState_;
    // The key holds everything the comparison depends on, so runs with an equal key share one
    // result. Bold, italic and caps are packed into bits: bold with caps gives 1 | 4 = 5. A new
    // field of the run state that changes the look of the text has to be added here too.
    const DifferenceKey key{state.formatting.get(), startsParagraph, paragraphStyle_, characterStyle_,
                            (state.bold ? 1 : 0) | (state.italic ? 2 : 0) | (state.caps ? 4 : 0), state.script,
                            state.listKind, state.listLevel};
    auto found = differences_.find(key);
    // Without a known paragraph style the key does not say what the text looks like, so a stored
    // result is not used and the style is read anew for every run.
    if (found == differences_.end() || paragraphStyle_ == hs::kInvalidUID) {
        // What the text's styles and the run state's overrides give it is read once per key.
        FlushStyles();
        const hs::InterfacePtr<hs::ITextScanner> scanner(model, hs::IID_ITEXTSCANNER);
        const hs::IComposedStyle* composed = scanner ? scanner->QueryStyleAt(start) : nullptr;
        // With no composed style there is nothing to compare with, so the run gets none of these
        // marks and nothing is stored under the key.
        if (composed == nullptr)
            return;
        // Compares attribute by attribute through their stored bytes. A wanted attribute is taken
        // over when the text has no value for it or a different one.
        const auto differing = [composed](const hs::AttributeBossList& wanted) {
            auto list = std::make_shared<hs::AttributeBossList>();
            for (hs::int32 i = 0; i < wanted.CountBosses(); ++i) {
                const hs::InterfacePtr<hs::IPMUnknown> value(wanted.QueryBossN(i, hs::IID_IBOSS));
                const hs::InterfacePtr<hs::IPMUnknown> current(composed->QueryAttribute(wanted.GetClassN(i), hs::IID_IBOSS));
                if (value && (!current || hs::AttributeBossList::AttributeBytes(value.get()) !=
                                              hs::AttributeBossList::AttributeBytes(current.get())))
                    list->ApplyAttribute(value.get());
            }
            return list;
        };
        // Text that goes on with a paragraph gets the paragraph's formatting where it lacks it.
        auto paragraph = differing(*lists.paragraph);
        auto character = differing(*lists.character);
        // With an unknown paragraph style an entry may already be there from an earlier run.
        // emplace would keep that old one, so it is overwritten; in the other case the key is
        // known to be absent.
        if (paragraphStyle_ == hs::kInvalidUID)
            found = differences_.insert_or_assign(key, std::pair{paragraph, character}).first;
        else
            found = differences_.emplace(key, std::pair{paragraph, character}).first;
    }
    const hs::InterfacePtr<hs::ITextModelCmds> commands(model, hs::IID_ITEXTMODELCMDS);
    if (!commands)
        return;
    const auto& [paragraph, character] = found->second;
    // The two lists go to different strands of the text and need a command each. An empty list
    // means that the styles already give the wanted look, so no command is made.
    if (!paragraph->IsEmpty())
        Process(commands->ApplyCmd(start, length, paragraph, hs::kParaAttrStrandBoss));
    if (!character->IsEmpty())
        Process(commands->ApplyCmd(start, length, character, hs::kCharAttrStrandBoss));
}
