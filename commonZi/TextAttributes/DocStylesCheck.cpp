/*
 * Compares a document's paragraph and character styles with those of a reference document and
 * renames the ones that differ, so that the mark shows in the style name. A run opens the
 * reference, strips marks left by an earlier run, matches styles by full name, collects obsolete
 * and modified ones in four lists, and marks them at the end. An update first loads the file's
 * styles into the document and then does the same run. Since matching goes by name, marks must be
 * off before any comparison and must go on only after the last one. The report is built from the
 * lists of the latest run.
 */
#include "commonZi/TextAttributes/DocStylesCheck.h"

#include "common/VyLogger.h"
#include "common/VyTextUtils.h"
#include "commonZi/KelDocument.h"
#include "commonZi/ZiSwatchUtils.h"
#include "host/base/IDFile.h"
#include "host/base/UIDList.h"
#include "host/base/Utf16.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/data/IBoolData.h"
#include "host/commands/data/IIntData.h"
#include "host/commands/data/IStringData.h"
#include "host/commands/data/ISysFileData.h"
#include "host/database/IDataBase.h"
#include "host/documents/IDocument.h"
#include "host/fonts/IFontFamily.h"
#include "host/objects/InterfacePtr.h"
#include "host/styles/IStyleAttributes.h"
#include "host/styles/IStyleGroupHierarchy.h"
#include "host/styles/IStyleGroupManager.h"
#include "host/styles/IStyleInfo.h"
#include "host/swatches/INamedObject.h"
#include "host/swatches/SwatchIDs.h"
#include "host/text/AttributeBossList.h"
#include "host/text/ILanguage.h"
#include "host/textattrs/ITextAttrDisplayText.h"
#include "host/textattrs/ITextAttrValue.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

namespace doc_styles_check
{

using namespace hs;

// The system's own text attributes (model plug-in): content tag and insertion point.
constexpr ClassID kContentTagAttr{0xC1A09};
constexpr ClassID kInsertionPointAttr{0xC1A5B};
// Deeper hierarchies or based-on chains are taken as damaged and not followed further.
constexpr int kMaxDepth = 1000;

std::wstring ToWide(const PMString& text)
{
    return U16ToWide(text.GetUTF16());
}

PMString ToPMString(const std::wstring& text)
{
    return PMString::FromUTF16(WideToU16(text));
}

// The full name of the style's node; empty for no style or a style without a node.
std::wstring FullNameOf(IDataBase* db, UID style)
{
    const InterfacePtr<IStyleGroupHierarchy> node(UIDRef(db, style), IID_ISTYLEGROUPHIERARCHY);
    return node ? ToWide(node->GetFullName()) : std::wstring();
}

// Two optional style references (based-on or linked style) match when neither is set, or both are
// and their full names are equal.
bool SameStyleReference(IDataBase* referenceDb, UID referenceStyle, IDataBase* documentDb, UID documentStyle)
{
    if ((referenceStyle == kInvalidUID) != (documentStyle == kInvalidUID))
        return false;
    return referenceStyle == kInvalidUID || FullNameOf(referenceDb, referenceStyle) == FullNameOf(documentDb, documentStyle);
}

// The style's attributes as they take effect: the own lists along its based-on chain merged from
// the root to the style, without the system's own attributes.
AttributeBossList EffectiveAttributes(IDataBase* db, UID style)
{
    // The chain is collected from the style upwards. The search for a UID already in it ends a
    // circular chain, for example A based on B based on A, after two entries.
    std::vector<UID> chain{style};
    for (UID current = style; static_cast<int>(chain.size()) < kMaxDepth;) {
        const InterfacePtr<IStyleInfo> info(UIDRef(db, current), IID_ISTYLEINFO);
        const UID basedOn = info ? info->GetBasedOn() : kInvalidUID;
        if (basedOn == kInvalidUID || std::find(chain.begin(), chain.end(), basedOn) != chain.end())
            break;
        if (!InterfacePtr<IStyleInfo>(UIDRef(db, basedOn), IID_ISTYLEINFO))
            break;
        chain.push_back(basedOn);
        current = basedOn;
    }
    AttributeBossList result;
    // Walked backwards, so the root's list goes in first and the style's own list last: a chain of
    // C, B, A is applied as A, B, C, and what C sets itself wins.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const InterfacePtr<IStyleAttributes> own(UIDRef(db, *it), IID_ISTYLEATTRIBUTES);
        if (!own)
            break;
        result.ApplyAttributes(own->GetAttributes().get());
    }
    // Left in, these two would enter the attribute count and the comparison, and a style would be
    // reported as modified for the system's own data rather than its formatting.
    result.ClearOverride(kContentTagAttr);
    result.ClearOverride(kInsertionPointAttr);
    return result;
}

// What a referred object stands for: a swatch by its colour, any other object by its name. Empty
// when the object does not exist (answers no name).
struct Referent
{
    // Part of the equality, so an object whose name happens to read like a colour value still
    // differs from a swatch of that colour.
    bool swatch = false;
    std::wstring text;
    friend bool operator==(const Referent&, const Referent&) = default;
};

// UIDs belong to one database and say nothing in another, so references are compared through this
// description. Two references that both have none compare as equal; one with and one without
// compare as different.
std::optional<Referent> DescribeReferent(IDataBase* db, UID uid)
{
    if (db == nullptr || uid == kInvalidUID)
        return std::nullopt;
    const UIDRef ref(db, uid);
    if (const InterfacePtr<INamedObject> named(ref, IID_INAMEDOBJECT); named) {
        // The colour decides, not the swatch name: a style using the same colour under another
        // swatch name is not reported as modified.
        if (db->GetClass(uid) == kColorSwatchBoss)
            return Referent{true, SwatchToHexColor(uid, UIDRef(db, db->GetRootUID()))};
        return Referent{false, ToWide(named->GetName())};
    }
    // Languages and font families carry their names on interfaces of their own.
    if (const InterfacePtr<ILanguage> language(ref, IID_ILANGUAGE); language)
        return Referent{false, ToWide(language->GetName())};
    if (const InterfacePtr<IFontFamily> family(ref, IID_IFONTFAMILY); family)
        return Referent{false, ToWide(family->GetFamilyName())};
    return std::nullopt;
}

// The value interfaces of an attribute pair, queried on the reference's and the document's.
template <class Value>
struct ValuePair
{
    // The document's attribute is looked up by class, not by index, because the two lists need not
    // hold their attributes in the same order.
    ValuePair(const AttributeBossList& reference, int32 index, const AttributeBossList& document, ClassID attribute)
        : ofReference(static_cast<Value*>(reference.QueryBossN(index, Value::kDefaultIID))),
          ofDocument(static_cast<Value*>(document.QueryByClassID(attribute, Value::kDefaultIID)))
    {
    }
    // Either tells that the attribute is of this value kind. The caller then requires Both, so a
    // value interface found on one side only counts as a difference instead of falling through to
    // the next kind.
    bool Either() const { return ofReference || ofDocument; }
    bool Both() const { return ofReference && ofDocument; }

    InterfacePtr<Value> ofReference;
    InterfacePtr<Value> ofDocument;
};

// Compares the reference list's attribute at the index with the document's of the same class, by
// its value kind: pairs, object references, reals, integers, then values described by text; an
// attribute none of these decides counts as equal.
bool AttributeEqual(const AttributeBossList& reference, int32 index, IDataBase* referenceDb,
                    const AttributeBossList& document, IDataBase* documentDb)
{
    const ClassID attribute = reference.GetClassN(index);
    if (!document.ContainsAttribute(attribute))
        return false;
    if (const ValuePair<ITextAttrInt64> pair(reference, index, document, attribute); pair.Either())
        return pair.Both() && pair.ofReference->Get() == pair.ofDocument->Get();
    if (const ValuePair<ITextAttrUID> pair(reference, index, document, attribute); pair.Either())
        return pair.Both() && DescribeReferent(referenceDb, pair.ofReference->Get()) ==
                                  DescribeReferent(documentDb, pair.ofDocument->Get());
    // Reals pass with a difference below 1e-8: 12.0 and 12.000000001 are equal, 12.0 and 12.001
    // are not. This keeps rounding noise from marking a style.
    if (const ValuePair<ITextAttrRealNumber> pair(reference, index, document, attribute); pair.Either())
        return pair.Both() && std::abs(static_cast<double>(pair.ofReference->Get()) -
                                       static_cast<double>(pair.ofDocument->Get())) < 1e-8;
    if (const ValuePair<ITextAttrAlignment> pair(reference, index, document, attribute); pair.Either())
        return pair.Both() && pair.ofReference->Get() == pair.ofDocument->Get();
    // Every other kind (switches, modes, texts, tab stops, ...) by its display text, each side's
    // read in its own database.
    if (const ValuePair<ITextAttrDisplayText> pair(reference, index, document, attribute); pair.Both()) {
        const InterfacePtr<IPMUnknown> referenceValue(pair.ofReference.get(), pair.ofReference->GetValueInterface());
        const InterfacePtr<IPMUnknown> documentValue(pair.ofDocument.get(), pair.ofDocument->GetValueInterface());
        if (referenceValue && documentValue)
            return pair.ofReference->GetDisplayText(referenceDb) == pair.ofDocument->GetDisplayText(documentDb);
    }
    return true;
}

// Appends the UIDs of every style below the group, groups entered recursively, in child order.
void CollectStyles(const IStyleGroupHierarchy& group, std::vector<UID>& styles, int depth)
{
    // The root is entered at depth 0, so a group at depth 1001 is left out together with
    // everything below it, and the collecting goes on with its siblings.
    if (depth > kMaxDepth)
        return;
    for (int32 i = 0; i < group.GetChildCount(); ++i) {
        const InterfacePtr<IStyleGroupHierarchy> child(group.QueryChild(i));
        if (!child)
            continue;
        if (child->GetHierarchyType() == IStyleGroupHierarchy::kStyleGroupNode)
            CollectStyles(*child, styles, depth + 1);
        else if (child->GetHierarchyType() == IStyleGroupHierarchy::kStyleNode)
            styles.push_back(group.GetChildUID(i));
    }
}

// The result is a finished list of UIDs, so callers can rename styles while going through it
// without walking the live tree. A manager without a root gives an empty list.
std::vector<UID> AllStyles(const IStyleGroupManager& manager)
{
    std::vector<UID> styles;
    if (const InterfacePtr<IStyleGroupHierarchy> root(manager.QueryRootHierarchy()); root)
        CollectStyles(*root, styles, 0);
    return styles;
}

void AppendSection(std::wstring& report, const wchar_t* header, const std::vector<StyleEntry>& entries)
{
    // The header is written only with entries under it, so four empty lists give an empty report.
    if (entries.empty())
        return;
    report += header;
    for (const StyleEntry& entry : entries) {
        std::wstring name = entry.name;
        // Works on a copy, which leaves the recorded name intact. A style Body in the group Text
        // is printed as "Text | Body", indented by four spaces.
        ReplaceAll(name, std::wstring(1, static_cast<wchar_t>(IStyleGroupManager::kFullNameSeparator)), L" | ");
        report += L"    " + name + L"\n";
    }
}

// A failed command leaves the host's global error set; the check does not look at the result of
// its commands, and the next command must run.
void ClearCommandError()
{
    if (ErrorUtils::PMGetGlobalErrorCode() != kSuccess)
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

} // namespace doc_styles_check


DocStylesCheck::DocStylesCheck(const hs::UIDRef& document) : document_(document) {}

DocStylesCheck::~DocStylesCheck() = default;

void DocStylesCheck::ClearResults()
{
    obsoleteFound_ = false;
    modifiedFound_ = false;
    obsoleteParagraphStyles_.clear();
    modifiedParagraphStyles_.clear();
    obsoleteCharacterStyles_.clear();
    modifiedCharacterStyles_.clear();
}

bool DocStylesCheck::Run(const std::wstring& path, bool deleteReferenceFile)
{
    // Cleared before the first possible return, so a run that fails early does not leave the
    // findings of an earlier run to be reported.
    ClearResults();
    // The user's own document would be opened as the reference and then closed (and deleted).
    if (KelDocument::FindOpenDocumentByPath(path).IsValid()) {
        VyLogger::GetInstance().LogFormatted(VyLogLevel::kWarn, L"The styles document {} is an open document; not checked", path);
        return false;
    }
    KelDocument reference;
    if (!reference.Open(path, false)) {
        VyLogger::GetInstance().LogFormatted(VyLogLevel::kWarn, L"The styles document {} does not open", path);
        return false;
    }
    // Check and the methods below it reach the reference through this member, so it must be set
    // first, and the reference must stay open until Check has returned.
    reference_ = reference.GetUIDRef();
    const bool checked = Check();
    // Both pointers were borrowed from interface pointers local to Check, which are gone by now.
    // They are valid only during Check and are reset so that nothing uses them later.
    referenceManager_ = nullptr;
    documentManager_ = nullptr;
    if (!checked)
        ClearResults();
    // Reached whether or not the check succeeded, so the file is removed after a failed check too.
    // The two early returns above leave it in place even when deletion was asked for.
    if (deleteReferenceFile) {
        reference.CloseDeletingFile();
        // Without the model plug-in's transient data the close is not taken over.
        if (reference.IsValid())
            reference.Close();
        // The error code overload does not throw when the file is already gone or cannot be
        // removed; the outcome does not affect the result of the run.
        std::error_code error;
        std::filesystem::remove(std::filesystem::path(path), error);
    } else {
        reference.Close();
    }
    return checked;
}

bool DocStylesCheck::Check()
{
    const hs::InterfacePtr<hs::IDocument> document(document_, hs::IID_IDOCUMENT);
    const hs::InterfacePtr<hs::IDocument> reference(reference_, hs::IID_IDOCUMENT);
    if (!document || !reference)
        return false;
    const hs::UIDRef documentSpace = document->GetDocWorkSpace();
    const hs::UIDRef referenceSpace = reference->GetDocWorkSpace();
    const hs::InterfacePtr<hs::IStyleGroupManager> documentParagraphs(documentSpace, hs::IID_IPARASTYLEGROUPMANAGER);
    const hs::InterfacePtr<hs::IStyleGroupManager> documentCharacters(documentSpace, hs::IID_ICHARSTYLEGROUPMANAGER);
    const hs::InterfacePtr<hs::IStyleGroupManager> referenceParagraphs(referenceSpace, hs::IID_IPARASTYLEGROUPMANAGER);
    const hs::InterfacePtr<hs::IStyleGroupManager> referenceCharacters(referenceSpace, hs::IID_ICHARSTYLEGROUPMANAGER);
    // All four managers are required before the first rename, so a failed check leaves the style
    // names untouched.
    if (!documentParagraphs || !documentCharacters || !referenceParagraphs || !referenceCharacters)
        return false;

    // Taking the old marks off comes first, because a marked name would not be found in the
    // reference and its style would count as obsolete. The UIDs are collected once and used again
    // by the passes below, since a rename changes the name and not the UID.
    const std::vector<hs::UID> paragraphStyles = doc_styles_check::AllStyles(*documentParagraphs);
    for (hs::UID style : paragraphStyles)
        MarkStyle(style, std::wstring());
    const std::vector<hs::UID> characterStyles = doc_styles_check::AllStyles(*documentCharacters);
    for (hs::UID style : characterStyles)
        MarkStyle(style, std::wstring());

    const struct
    {
        hs::IStyleGroupManager* document;
        hs::IStyleGroupManager* reference;
        const std::vector<hs::UID>& styles;
    } passes[] = {{documentParagraphs.get(), referenceParagraphs.get(), paragraphStyles},
                  {documentCharacters.get(), referenceCharacters.get(), characterStyles}};
    // Record chooses its list by this flag. It is false for the first pass and set at the end of
    // each, so the order of the passes, paragraphs before characters, must stay.
    characterPass_ = false;
    for (const auto& pass : passes) {
        documentManager_ = pass.document;
        referenceManager_ = pass.reference;
        const hs::InterfacePtr<hs::IStyleGroupHierarchy> referenceRoot(referenceManager_->QueryRootHierarchy());
        if (referenceRoot)
            WalkGroups(*referenceRoot, 0);
        FindObsolete(pass.styles);
        characterPass_ = true;
    }

    // Marks go on only after both passes. Based-on and linked styles are compared by full name, so
    // marking a parent earlier would make the styles that refer to it look modified. The lists
    // keep the names recorded before marking, so the report shows them without this run's marks.
    for (const StyleEntry& entry : std::vector<StyleEntry>(obsoleteParagraphStyles_))
        MarkStyle(entry.uid, kObsoleteMark);
    for (const StyleEntry& entry : std::vector<StyleEntry>(modifiedParagraphStyles_))
        MarkStyle(entry.uid, kModifiedMark);
    for (const StyleEntry& entry : std::vector<StyleEntry>(obsoleteCharacterStyles_))
        MarkStyle(entry.uid, kObsoleteMark);
    for (const StyleEntry& entry : std::vector<StyleEntry>(modifiedCharacterStyles_))
        MarkStyle(entry.uid, kModifiedMark);
    return true;
}

// Goes down the reference's tree and looks up each node in the document, which finds modified
// styles. Styles that exist only in the document never come up here; FindObsolete covers them.
void DocStylesCheck::WalkGroups(const hs::IStyleGroupHierarchy& referenceGroup, int depth)
{
    if (depth > doc_styles_check::kMaxDepth)
        return;
    hs::IDataBase* const documentDb = document_.GetDataBase();
    for (hs::int32 i = 0; i < referenceGroup.GetChildCount(); ++i) {
        const hs::UID child = referenceGroup.GetChildUID(i);
        // The reference's root style is left out of the comparison.
        if (child == referenceManager_->GetRootStyleUID())
            continue;
        const hs::InterfacePtr<hs::IStyleGroupHierarchy> node(referenceGroup.QueryChild(i));
        if (!node)
            continue;
        const hs::UID found = documentManager_->FindByFullName(node->GetFullName());
        // A style the document lacks is not a finding. For a missing group the whole branch is
        // skipped, since a full name includes the groups above the style and nothing below could
        // match.
        if (found == hs::kInvalidUID)
            continue;
        if (node->GetHierarchyType() == hs::IStyleGroupHierarchy::kStyleGroupNode) {
            // The document's group is found by full name; its styles are looked up the same way.
            if (hs::InterfacePtr<hs::IStyleGroupHierarchy>(hs::UIDRef(documentDb, found), hs::IID_ISTYLEGROUPHIERARCHY))
                WalkGroups(*node, depth + 1);
        } else if (node->GetHierarchyType() == hs::IStyleGroupHierarchy::kStyleNode) {
            // The document's UID is recorded, not the reference's, because marking renames the
            // style in the document.
            if (!StylesEqual(child, found))
                Record(false, found, doc_styles_check::FullNameOf(documentDb, found));
        }
    }
}

void DocStylesCheck::FindObsolete(const std::vector<hs::UID>& styles)
{
    hs::IDataBase* const documentDb = document_.GetDataBase();
    for (hs::UID style : styles) {
        const std::wstring fullName = doc_styles_check::FullNameOf(documentDb, style);
        // The full name has to match, so a style that was only moved counts as obsolete: Body in
        // the group Old is not found when the reference keeps Body in the group New.
        if (referenceManager_->FindByFullName(doc_styles_check::ToPMString(fullName)) == hs::kInvalidUID)
            Record(true, style, fullName);
    }
}

void DocStylesCheck::Record(bool obsolete, hs::UID style, const std::wstring& fullName)
{
    (obsolete ? obsoleteFound_ : modifiedFound_) = true;
    // Entries are appended in the order found, without a test for duplicates. The caller must have
    // set the pass flag to match the kind of style.
    std::vector<StyleEntry>& list = obsolete ? (characterPass_ ? obsoleteCharacterStyles_ : obsoleteParagraphStyles_)
                                             : (characterPass_ ? modifiedCharacterStyles_ : modifiedParagraphStyles_);
    list.push_back({style, fullName});
}

// The checks run from cheap to costly: style info, based-on style, linked style, number of
// attributes, then each attribute. The first difference ends the comparison, and which one it was
// is not kept.
bool DocStylesCheck::StylesEqual(hs::UID referenceStyle, hs::UID documentStyle) const
{
    hs::IDataBase* const referenceDb = reference_.GetDataBase();
    hs::IDataBase* const documentDb = document_.GetDataBase();
    const hs::InterfacePtr<hs::IStyleInfo> referenceInfo(hs::UIDRef(referenceDb, referenceStyle), hs::IID_ISTYLEINFO);
    const hs::InterfacePtr<hs::IStyleInfo> documentInfo(hs::UIDRef(documentDb, documentStyle), hs::IID_ISTYLEINFO);
    // A style whose info cannot be read counts as different and so ends up among the modified
    // ones.
    if (!referenceInfo || !documentInfo)
        return false;
    // A different parent makes the style modified even when the attributes come out the same,
    // because later changes to the parent would reach it differently.
    if (!doc_styles_check::SameStyleReference(referenceDb, referenceInfo->GetBasedOn(), documentDb, documentInfo->GetBasedOn()))
        return false;
    if (referenceInfo->GetStyleKind() == hs::IStyleInfo::kLinkedStyle &&
        !doc_styles_check::SameStyleReference(referenceDb, referenceInfo->GetLinkedStyle(), documentDb, documentInfo->GetLinkedStyle()))
        return false;
    const hs::AttributeBossList referenceList = doc_styles_check::EffectiveAttributes(referenceDb, referenceStyle);
    const hs::AttributeBossList documentList = doc_styles_check::EffectiveAttributes(documentDb, documentStyle);
    // The loop below visits only the reference's attributes. With 5 there and 6 in the document it
    // would miss the extra one; equal counts together with finding each class in the document
    // close that gap.
    if (referenceList.CountBosses() != documentList.CountBosses())
        return false;
    for (hs::int32 i = 0; i < referenceList.CountBosses(); ++i) {
        if (!doc_styles_check::AttributeEqual(referenceList, i, referenceDb, documentList, documentDb))
            return false;
    }
    return true;
}

// Replaces a mark the name already has with the given one; an empty mark just removes it. Failures
// are silent: the style keeps its name and the caller goes on with the next.
void DocStylesCheck::MarkStyle(hs::UID style, const std::wstring& mark)
{
    hs::IDataBase* const db = document_.GetDataBase();
    const hs::InterfacePtr<hs::IStyleGroupHierarchy> node(hs::UIDRef(db, style), hs::IID_ISTYLEGROUPHIERARCHY);
    if (!node)
        return;
    // A node without a parent is looked up under the root, so that its siblings can still be
    // searched for a name clash.
    const hs::UID parent = node->GetParentUID() != hs::kInvalidUID ? node->GetParentUID() : node->GetRootUID();
    const hs::InterfacePtr<hs::IStyleGroupHierarchy> parentNode(hs::UIDRef(db, parent), hs::IID_ISTYLEGROUPHIERARCHY);
    if (!parentNode)
        return;
    const std::wstring name = doc_styles_check::ToWide(node->GetName());
    // This style is never renamed, with or without a mark. It can still be recorded, so the report
    // may name it while its name in the document shows nothing.
    if (name == L"NormalParagraphStyle")
        return;
    std::wstring marked = name;
    if (marked.starts_with(kObsoleteMark) || marked.starts_with(kModifiedMark))
        marked.erase(0, 3);
    marked.insert(0, mark);
    // No command runs when the name would stay the same. It is also skipped when a sibling already
    // has the new name, in which case the style keeps the name it has, including an old mark.
    if (marked == name || parentNode->FindChildByName(doc_styles_check::ToPMString(marked)) != hs::kInvalidUID)
        return;
    const hs::InterfacePtr<hs::ICommand> rename(hs::CmdUtils::CreateCommand(hs::kRenameStyleCmdBoss));
    const hs::InterfacePtr<hs::IStringData> newName(rename.get(), hs::IID_ISTRINGDATA);
    if (!rename || !newName)
        return;
    rename->SetItemList(hs::UIDList(hs::UIDRef(db, style)));
    newName->Set(doc_styles_check::ToPMString(marked));
    if (hs::CmdUtils::ProcessCommand(rename.get()) != hs::kSuccess)
        doc_styles_check::ClearCommandError();
}

bool DocStylesCheck::Update(const std::wstring& path, bool deleteReferenceFile)
{
    const hs::InterfacePtr<hs::IDocument> document(document_, hs::IID_IDOCUMENT);
    if (!document)
        return false;
    const hs::UIDRef workspace = document->GetDocWorkSpace();
    // Old marks come off before the load so that the document's names are the plain ones when the
    // file's styles arrive.
    for (hs::PMIID managerIID : {hs::IID_IPARASTYLEGROUPMANAGER, hs::IID_ICHARSTYLEGROUPMANAGER}) {
        const hs::InterfacePtr<hs::IStyleGroupManager> manager(workspace, managerIID);
        if (!manager)
            return false;
        for (hs::UID style : doc_styles_check::AllStyles(*manager))
            MarkStyle(style, std::wstring());
    }

    const hs::IDFile file(path);
    const hs::InterfacePtr<hs::ICommand> load(hs::CmdUtils::CreateCommand(hs::kLoadStylesCmdBoss));
    const hs::InterfacePtr<hs::IBoolData> loadOption(load.get(), hs::IID_IBOOLDATA);
    const hs::InterfacePtr<hs::ISysFileData> loadFile(load.get(), hs::IID_ISYSFILEDATA);
    const hs::InterfacePtr<hs::IIntData> loadKind(load.get(), hs::IID_IBOOLDATA2);
    const hs::InterfacePtr<hs::IIntData> loadStylesOption(load.get(), hs::IID_ILOADSTYLESOPTIONDATA);
    // Returning here or above means Run is not reached: results of an earlier run stay, and the
    // file is not deleted even when asked for. Marks already stripped stay off.
    if (!load || !loadOption || !loadFile || !loadKind || !loadStylesOption)
        return false;
    loadOption->Set(hs::kTrue);
    loadFile->Set(file);
    loadKind->Set(2);
    loadStylesOption->Set(0);
    load->SetItemList(hs::UIDList(workspace));
    const bool loaded = hs::CmdUtils::ProcessCommand(load.get()) == hs::kSuccess;
    // A failed load does not end the update. The error is cleared because the rename commands of
    // the run below still have to work.
    if (!loaded) {
        VyLogger::GetInstance().LogFormatted(VyLogLevel::kWarn, L"Loading the styles of {} failed", path);
        doc_styles_check::ClearCommandError();
    }
    // Must follow the load, as it may delete the file. It also runs after a failed load, so the
    // lists and marks show what still differs, but the update succeeds only when both steps did.
    const bool checked = Run(path, deleteReferenceFile);
    return loaded && checked;
}

// An empty text means that nothing was recorded, which is also the case after a failed run; only
// the return value of Run or Update tells the two apart.
std::wstring DocStylesCheck::GetReport() const
{
    std::wstring report;
    doc_styles_check::AppendSection(report, L"Obsolete paragraph styles:\n", obsoleteParagraphStyles_);
    doc_styles_check::AppendSection(report, L"Obsolete character styles:\n", obsoleteCharacterStyles_);
    doc_styles_check::AppendSection(report, L"Modifyed paragraph styles:\n", modifiedParagraphStyles_);
    doc_styles_check::AppendSection(report, L"Modifyed character styles:\n", modifiedCharacterStyles_);
    return report;
}
