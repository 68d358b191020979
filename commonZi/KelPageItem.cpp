/*
 * Turns a frame handle into an editorial object without keeping any data of its own. Nearly all
 * accessors go through two helpers that build a record for the frame, ask or change one field and
 * drop the record again, so two objects for the same frame have nothing to keep in step. On top of
 * these accessors stand the composed operations: finding the EI id a frame inherits, forming box
 * keys, copying content with its records, and placing a server file. Methods that share a name
 * with one in ZiPageItem call the base version by its qualified name to do the host's part.
 */
#include "commonZi/KelPageItem.h"

#include "common/VyImportImageException.h"
#include "common/VyTranslations.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "commonZi/VyZiGraphicAttributes.h"
#include "commonZi/VyZiItemData.h"
#include "commonZi/VyZiMathData.h"
#include "commonZi/ZiItemTraversal.h"

#include <algorithm>
#include <functional>

namespace {

// One field of the frame's record, read on a record made for the question.
template <class Record, class Getter>
auto Read(const ZiPageItem& item, Getter getter)
{
    // The record dies when this function returns, so the result type is decayed to a plain value:
    // a getter that returns const std::wstring& yields a std::wstring copy here, where passing the
    // reference on would leave it pointing into a destroyed record.
    const Record record(item);
    return std::decay_t<std::invoke_result_t<Getter, const Record&>>(std::invoke(getter, record));
}

// One field set on a record made for the change; the record stores itself when the value changed.
template <class Record, class Setter, class Value>
void Write(const ZiPageItem& item, Setter setter, const Value& value)
{
    // Because no record outlives its call, a second setter starts from what the first one stored
    // and cannot put back an old value of another field.
    Record record(item);
    std::invoke(setter, record, value);
}

std::wstring Flag(bool value)
{
    return value ? L"1" : L"0";
}

}  // namespace

// This class has no data members of its own, so assigning the base part is the whole assignment;
// the operator exists to let the result stay a KelPageItem.
KelPageItem& KelPageItem::operator=(const ZiPageItem& item)
{
    ZiPageItem::operator=(item);
    return *this;
}

// Points this object at another frame. Nothing has to be refreshed, as no editorial value is held
// here; the next accessor reads the new frame's record.
KelPageItem& KelPageItem::operator=(const hs::UIDRef& ref)
{
    SetUIDRef(ref);
    return *this;
}

// clang-format off
std::int32_t KelPageItem::GetType() const { return Read<VyZiItemData>(*this, &VyZiItemData::GetType); }
void KelPageItem::SetType(std::int32_t value) { Write<VyZiItemData>(*this, &VyZiItemData::SetType, value); }
std::int32_t KelPageItem::GetId() const { return Read<VyZiItemData>(*this, &VyZiItemData::GetId); }
void KelPageItem::SetId(std::int32_t value) { Write<VyZiItemData>(*this, &VyZiItemData::SetId, value); }
bool KelPageItem::IsTemplate() const { return Read<VyZiItemData>(*this, &VyZiItemData::IsTemplate); }
void KelPageItem::SetTemplate(bool value) { Write<VyZiItemData>(*this, &VyZiItemData::SetTemplate, value); }
std::int32_t KelPageItem::GetBoxId() const { return Read<VyZiItemData>(*this, &VyZiItemData::GetBoxId); }
void KelPageItem::SetBoxId(std::int32_t value) { Write<VyZiItemData>(*this, &VyZiItemData::SetBoxId, value); }
// Returns the id exactly as stored. The record's own GetEiId is meant here, not the method of that
// name in this class, which translates the value.
std::int32_t KelPageItem::GetStoredEiId() const { return Read<VyZiItemData>(*this, &VyZiItemData::GetEiId); }
void KelPageItem::SetEiId(std::int32_t value) { Write<VyZiItemData>(*this, &VyZiItemData::SetEiId, value); }
bool KelPageItem::IsEiAutomatic() const { return Read<VyZiItemData>(*this, &VyZiItemData::IsEiAutomatic); }
std::int32_t KelPageItem::GetTagObjectType() const { return Read<VyZiItemData>(*this, &VyZiItemData::GetTagObjectType); }
void KelPageItem::SetTagObjectType(std::int32_t value) { Write<VyZiItemData>(*this, &VyZiItemData::SetTagObjectType, value); }
std::int32_t KelPageItem::GetTagObjectId() const { return Read<VyZiItemData>(*this, &VyZiItemData::GetTagObjectId); }
void KelPageItem::SetTagObjectId(std::int32_t value) { Write<VyZiItemData>(*this, &VyZiItemData::SetTagObjectId, value); }
std::int32_t KelPageItem::GetTagIndex() const { return Read<VyZiItemData>(*this, &VyZiItemData::GetTagIndex); }
void KelPageItem::SetTagIndex(std::int32_t value) { Write<VyZiItemData>(*this, &VyZiItemData::SetTagIndex, value); }
std::wstring KelPageItem::GetTagName() const { return Read<VyZiItemData>(*this, &VyZiItemData::GetTagName); }
void KelPageItem::SetTagName(const std::wstring& value) { Write<VyZiItemData>(*this, &VyZiItemData::SetTagName, value); }
bool KelPageItem::HasPreview() const { return Read<VyZiItemData>(*this, &VyZiItemData::HasPreview); }
void KelPageItem::SetHasPreview(bool value) { Write<VyZiItemData>(*this, &VyZiItemData::SetHasPreview, value); }
std::wstring KelPageItem::GetPreviewName() const { return Read<VyZiItemData>(*this, &VyZiItemData::GetPreviewName); }
std::int32_t KelPageItem::GetBinaryId() const { return Read<VyZiItemData>(*this, &VyZiItemData::GetBinaryId); }
void KelPageItem::SetBinaryId(std::int32_t value) { Write<VyZiItemData>(*this, &VyZiItemData::SetBinaryId, value); }
std::int32_t KelPageItem::GetEiType() const { return Read<VyZiItemData>(*this, &VyZiItemData::GetEiType); }
void KelPageItem::SetEiType(std::int32_t value) { Write<VyZiItemData>(*this, &VyZiItemData::SetEiType, value); }
std::int32_t KelPageItem::GetDocumentId() const { return Read<VyZiItemData>(*this, &VyZiItemData::GetDocumentId); }
// SetRecordValue in the header ends here too, so a change to this setter also affects the clearing
// done through that name.
void KelPageItem::SetDocumentId(std::int32_t value) { Write<VyZiItemData>(*this, &VyZiItemData::SetDocumentId, value); }
std::int32_t KelPageItem::GetVirtualPathId() const { return Read<VyZiItemData>(*this, &VyZiItemData::GetVirtualPathId); }
void KelPageItem::SetVirtualPathId(std::int32_t value) { Write<VyZiItemData>(*this, &VyZiItemData::SetVirtualPathId, value); }
std::wstring KelPageItem::GetTagRegistration() const { return Read<VyZiItemData>(*this, &VyZiItemData::GetTagRegistration); }
void KelPageItem::SetTagRegistration(const std::wstring& value) { Write<VyZiItemData>(*this, &VyZiItemData::SetTagRegistration, value); }
bool KelPageItem::IsReplaceTags() const { return Read<VyZiItemData>(*this, &VyZiItemData::IsReplaceTags); }
void KelPageItem::SetReplaceTags(bool value) { Write<VyZiItemData>(*this, &VyZiItemData::SetReplaceTags, value); }
bool KelPageItem::IsNoFixedImageWidth() const { return Read<VyZiItemData>(*this, &VyZiItemData::IsNoFixedImageWidth); }
void KelPageItem::SetNoFixedImageWidth(bool value) { Write<VyZiItemData>(*this, &VyZiItemData::SetNoFixedImageWidth, value); }
std::string KelPageItem::GetPreviewSnapshot() const { return Read<VyZiItemData>(*this, &VyZiItemData::GetPreviewSnapshot); }
void KelPageItem::SetPreviewSnapshot(const std::string& value) { Write<VyZiItemData>(*this, &VyZiItemData::SetPreviewSnapshot, value); }
bool KelPageItem::WereLinksUpToDate() const { return Read<VyZiItemData>(*this, &VyZiItemData::WereLinksUpToDate); }
void KelPageItem::SetLinksUpToDate(bool value) { Write<VyZiItemData>(*this, &VyZiItemData::SetLinksUpToDate, value); }
// The math flag and the MathML are reached through VyZiMathData, a different record class from the
// one that ResetDataKeepBinary removes.
bool KelPageItem::IsMath() const { return Read<VyZiMathData>(*this, &VyZiMathData::IsMath); }
void KelPageItem::SetIsMath(bool value) { Write<VyZiMathData>(*this, &VyZiMathData::SetIsMath, value); }
std::string KelPageItem::GetMathML() const { return Read<VyZiMathData>(*this, &VyZiMathData::GetMathML); }
void KelPageItem::SetMathML(const std::string& value) { Write<VyZiMathData>(*this, &VyZiMathData::SetMathML, value); }
// The map is returned by value, so changing it has no effect on the frame until it is given to
// SetKeptGraphicAttributes.
std::map<std::wstring, std::wstring> KelPageItem::GetKeptGraphicAttributes() const { return Read<VyZiGraphicAttributes>(*this, &VyZiGraphicAttributes::GetAttributes); }
void KelPageItem::SetKeptGraphicAttributes(const std::map<std::wstring, std::wstring>& attributes) { Write<VyZiGraphicAttributes>(*this, &VyZiGraphicAttributes::SetAttributes, attributes); }
// clang-format on

void KelPageItem::SetPreviewName(const std::wstring& value)
{
    // When there is no null character, find gives npos and substr keeps the whole text. The five
    // characters 'a', 'b', null, 'c', 'd' are stored as "ab", and a text starting with a null
    // character is stored as empty.
    Write<VyZiItemData>(*this, &VyZiItemData::SetPreviewName, value.substr(0, value.find(L'\0')));
}

// Zero means that no EI is set, so it is answered before the document is consulted and never goes
// through the map.
std::int32_t KelPageItem::GetEiId() const
{
    const std::int32_t stored = GetStoredEiId();
    if (stored == 0)
        return 0;
    return KelDocument(GetDocumentUIDRef()).GetEiIdFromExtraId(stored);
}

// The result is a stored id, not a translated one, and the nearest source wins. A frame storing 0,
// in a group storing 0, in a group storing 7, gives 7.
std::int32_t KelPageItem::FindStoredEiId() const
{
    if (const std::int32_t stored = GetStoredEiId(); stored != 0)
        return stored;
    // For cell content the search starts again at the frame that owns the cell, with the same
    // order of steps. Its answer is final, even when 0: the parents of this frame are not tried
    // afterwards.
    if (IsCellContent())
        return KelPageItem(GetCellOwnerFrameRef()).FindStoredEiId();
    // Inline frames are handled like cell content: the container is searched in full and its
    // result returned.
    if (ZiPageItem container; GetInlineContainer(&container))
        return KelPageItem(container).FindStoredEiId();
    // Each parent is asked for its own stored id only, from the inside outwards, until the
    // hierarchy ends in a null reference.
    for (hs::UIDRef parent = GetParentRef(GetUIDRef()); !parent.IsNull(); parent = GetParentRef(parent)) {
        if (const std::int32_t stored = KelPageItem(parent).GetStoredEiId(); stored != 0)
            return stored;
    }
    return 0;
}

// The key uses the stored id, so it does not depend on the document's per-EI map. Code that
// compares keys must not build one side from GetEiId.
KelBoxKey KelPageItem::GetBoxKey() const
{
    return KelBoxKey(GetStoredEiId(), GetBoxId());
}

// A key taken from GetBoxKey before this call still holds the previous box id, so take it again
// afterwards.
void KelPageItem::AssignNewBoxId()
{
    KelDocument document(GetDocumentUIDRef());
    SetBoxId(document.NextBoxId());
}

void KelPageItem::ResetDataKeepBinary()
{
    // Must be read before the removal, which takes the binary id away with the rest of the record.
    const std::int32_t binaryId = GetBinaryId();
    VyZiItemData(*this).RemoveData();
    // With binary id 42 the frame gets a new record in which only that field is set; with 0 the
    // setter stores nothing and the frame stays without a record.
    SetBinaryId(binaryId);
}

// Values are copied even when they are 0, false or empty, so old math data or an old binary id
// does not survive. Type, box id, tag and the other editorial fields of this frame are left as
// they are.
bool KelPageItem::CopyContentFrom(const KelPageItem& other, bool flag)
{
    SetBinaryId(other.GetBinaryId());
    SetIsMath(other.IsMath());
    SetMathML(other.GetMathML());
    SetKeptGraphicAttributes(other.GetKeptGraphicAttributes());
    // The qualified call is essential: without it this method would call itself forever. A false
    // result speaks of the content copy only; the record fields above have been written by then.
    return ZiPageItem::CopyContentFrom(other, flag);
}

void KelPageItem::GetThreadFrames(std::vector<KelPageItem>& frames) const
{
    // The list needs the frame's database, since its elements are bare UIDs that GetRef turns into
    // full references. Frames already in the caller's vector are kept.
    hs::UIDList thread(GetUIDRef().GetDataBase());
    ZiPageItem::GetThreadFrames(thread);
    for (hs::int32 i = 0; i < thread.Length(); ++i)
        frames.emplace_back(thread.GetRef(i));
}

bool KelPageItem::GetPage(KelPage& page) const
{
    // On a frame that lies on no page the caller's page object is left untouched, so its old value
    // must not be used after a false result.
    const hs::UID pageUID = GetPageUID();
    if (pageUID == hs::kInvalidUID)
        return false;
    page = KelPage(hs::UIDRef(GetUIDRef().GetDataBase(), pageUID));
    return true;
}

bool KelPageItem::PlaceVirtualPathFile(bool reportErrors)
{
    // Both values are needed for the request: the id names the virtual path and the registration
    // the file within it.
    const std::int32_t virtualPathId = GetVirtualPathId();
    const std::wstring name = GetTagRegistration();
    if (virtualPathId == 0 || name.empty())
        return false;
    // Filled in by the download, and used afterwards both for placing and for the error text.
    std::wstring path;
    KelDocument document(GetDocumentUIDRef());
    if (!document.DownloadVirtualPathFile(virtualPathId, name, path, reportErrors))
        return false;
    if (PlaceFile(path, true, false))
        return true;
    // Nothing is returned after this call, so the function it calls has to throw in every case.
    ThrowImportImageException(VyImportImageException(Translate(L"Placing: ") + path));
}

// Each field is fetched through its own accessor, so one dump reads the record many times. "ID EI"
// shows the translated id, not the stored one. Math data, kept graphic attributes, the preview
// flag and snapshot and the link state are not included.
std::wstring KelPageItem::GetDebugText() const
{
    return L"PageItem\nTipo: " + std::to_wstring(GetType()) + L"\nID: " + std::to_wstring(GetId()) +
           L"\nID de caja: " + std::to_wstring(GetBoxId()) + L"\nID de documento: " +
           std::to_wstring(GetDocumentId()) + L"\nID EI: " + std::to_wstring(GetEiId()) +
           L"\nEI Automatica : " + Flag(IsEiAutomatic()) + L"\nTipo EI: " + std::to_wstring(GetEiType()) +
           L"\nTag Tipo Objeto: " + std::to_wstring(GetTagObjectType()) + L"\nTag Id objeto: " +
           std::to_wstring(GetTagObjectId()) + L"\nNombre del Previo: " + GetPreviewName() + L"\nTag Index: " +
           std::to_wstring(GetTagIndex()) + L"\nTag Nombre: " + GetTagName() + L"\nID de binario: " +
           std::to_wstring(GetBinaryId()) + L"\nEs plantilla: " + Flag(IsTemplate()) + L"\nID virtual path: " +
           std::to_wstring(GetVirtualPathId()) + L"\nTag registration: " + GetTagRegistration() +
           L"\nEs Replace tags: " + Flag(IsReplaceTags()) + L"\nNo fixed image width: " +
           Flag(IsNoFixedImageWidth()) + L"\n\n";
}

// A linear search by host identity: editorial data plays no part, so two frames with equal box ids
// are still different. The iterator is valid only until the vector is changed in a way that moves
// its elements.
std::vector<KelPageItem>::iterator FindPageItem(std::vector<KelPageItem>& items, const ZiPageItem& item)
{
    return std::find_if(items.begin(), items.end(), [&item](const KelPageItem& candidate) { return candidate.IsSame(item); });
}
