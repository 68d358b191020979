/*
 * Carries the stored record of a page item between its block and plain fields. Read and Write are
 * two halves of one positional format with no field names or lengths to resynchronise on, so a row
 * added, moved or dropped in one has to be matched in the other. Rows without a setter are still
 * loaded and written back, so storing one changed value does not lose them.
 */
#include "commonZi/VyZiItemData.h"

#include "commonZi/VyItemBlackBoxSerializer.h"
#include "commonZi/VyRecordFields.h"
#include "common/VyLogger.h"

#include <string>

using namespace VyRecordFields;

VyZiItemData::VyZiItemData(const ZiPageItem& item) : item_(item)
{
    VyItemBlackBoxSerializer in(item_.GetUIDRef(), VySerializer::kModeRead);
    // All fields already hold their defaults here, so a read that stops early leaves the remaining
    // ones at 0, false or empty.
    if (in.IsValid())
        Read(in);
}

VyZiItemData::~VyZiItemData()
{
    // The removed flag outranks the modified one: a setter called after RemoveData changes only
    // this object, and the item stays without a record.
    if (!modified_ || removed_)
        return;
    // An exception leaving a destructor would end the program, so a failed store is logged and
    // goes no further.
    try {
        VyItemBlackBoxSerializer out(item_.GetUIDRef(), VySerializer::kModeWrite);
        Write(out);
    } catch (...) {
        LogErrorCString("storing the record of page item {} failed", std::to_string(item_.GetUIDRef().GetUID()).c_str());
    }
}

void VyZiItemData::RemoveData()
{
    VyItemBlackBoxSerializer(item_.GetUIDRef(), VySerializer::kModeRead).RemoveData();
    removed_ = true;
}

bool VyZiItemData::Read(VySerializer& in)
{
    std::int32_t version = 0;
    if (!in.ReadInt32(&version))
        return false;
    // The version gates below compare with 8 at most, so a newer record takes the same path as
    // version 9 and anything it has after those rows stays unread.
    if (version > kVersion)
        version = kVersion;
    std::wstring droppedText;
    // The && chain reads strictly left to right and stops at the first failure. Each gate consumes
    // rows only if the record's version has them: a version 5 record yields virtualPathId_ and
    // tagRegistration_, while replaceTags_ and the rows after it keep their defaults. The skipped
    // rows must still be consumed, or every later field would be read from the wrong position.
    return in.ReadInt32(&type_) && in.ReadInt32(&id_) && in.ReadBool(&template_) && in.ReadBool(&keptFlag1_) &&
           in.ReadBool(&selectionBlocked_) && in.ReadBool(&keptFlag2_) && in.ReadWString(keptText1_) &&
           in.ReadInt32(&keptInt1_) && in.ReadInt32(&boxId_) && in.ReadInt32(&keptInts_[0]) &&
           in.ReadInt32(&keptInts_[1]) && in.ReadInt32(&keptInts_[2]) && in.ReadInt32(&keptInts_[3]) &&
           in.ReadWString(keptText2_) && in.ReadInt32(&marked_) && in.ReadInt32(&eiId_) &&
           in.ReadBool(&eiAutomatic_) && in.ReadInt32(&tagObjectType_) && in.ReadInt32(&tagObjectId_) &&
           in.ReadInt32(&tagIndex_) && in.ReadWString(tagName_) && in.ReadBool(&hasPreview_) &&
           in.ReadWString(previewName_) && SkipBool(in) && SkipInt32(in) && SkipInt32(in) &&
           in.ReadInt32(&binaryId_) && (version < 2 || in.ReadWString(droppedText)) && in.ReadInt32(&eiType_) &&
           (version < 3 || in.ReadInt32(&documentId_)) && (version < 4 || SkipInt32(in)) &&
           (version < 5 || (in.ReadInt32(&virtualPathId_) && in.ReadWString(tagRegistration_))) &&
           (version < 6 || in.ReadBool(&replaceTags_)) &&
           (version < 8 || (in.ReadBool(&noFixedImageWidth_) && in.ReadString(previewSnapshot_) &&
                            in.ReadBool(&linksUpToDate_)));
}

bool VyZiItemData::Write(VySerializer& out) const
{
    // The constants hold the places of rows that Read discards: false, 0 and 0 before binaryId_,
    // the empty string after it, and the 0 after documentId_. Leaving one out would shift all rows
    // behind it.
    return out.WriteInt32(kVersion) && out.WriteInt32(type_) && out.WriteInt32(id_) && out.WriteBool(template_) &&
           out.WriteBool(keptFlag1_) && out.WriteBool(selectionBlocked_) && out.WriteBool(keptFlag2_) &&
           out.WriteWString(keptText1_) && out.WriteInt32(keptInt1_) && out.WriteInt32(boxId_) &&
           out.WriteInt32(keptInts_[0]) && out.WriteInt32(keptInts_[1]) && out.WriteInt32(keptInts_[2]) &&
           out.WriteInt32(keptInts_[3]) && out.WriteWString(keptText2_) && out.WriteInt32(marked_) &&
           out.WriteInt32(eiId_) && out.WriteBool(eiAutomatic_) && out.WriteInt32(tagObjectType_) &&
           out.WriteInt32(tagObjectId_) && out.WriteInt32(tagIndex_) && out.WriteWString(tagName_) &&
           out.WriteBool(hasPreview_) && out.WriteWString(previewName_) && out.WriteBool(false) &&
           out.WriteInt32(0) && out.WriteInt32(0) && out.WriteInt32(binaryId_) && out.WriteWString(std::wstring()) &&
           out.WriteInt32(eiType_) && out.WriteInt32(documentId_) && out.WriteInt32(0) &&
           out.WriteInt32(virtualPathId_) && out.WriteWString(tagRegistration_) && out.WriteBool(replaceTags_) &&
           out.WriteBool(noFixedImageWidth_) && out.WriteString(previewSnapshot_) && out.WriteBool(linksUpToDate_);
}
