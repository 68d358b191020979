// List readers, attachment setters, page sides, sketch points and update groups of the records.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestTemporaryHome.h"
#include "common/VyFileUtils.h"
#include "soap/Commands/SDAction.h"
#include "soap/Commands/SDApplyDocPage.h"
#include "soap/Commands/SDArrayInfoEI.h"
#include "soap/Commands/SDCEPageStageRel.h"
#include "soap/Commands/SDDefFilter.h"
#include "soap/Commands/SDDocPageAd.h"
#include "soap/Commands/SDDocStyle.h"
#include "soap/Commands/SDFilter.h"
#include "soap/Commands/SDInfoBinaries.h"
#include "soap/Commands/SDInfoDoc.h"
#include "soap/Commands/SDInfoEI.h"
#include "soap/Commands/SDInfoPages.h"
#include "soap/Commands/SDInfoSyncDocPages.h"
#include "soap/Commands/SDLibrary.h"
#include "soap/Commands/SDObjFuncName.h"
#include "soap/Commands/SDObjFuncType.h"
#include "soap/Commands/SDPresetInfo.h"
#include "soap/Commands/SDReplaceTag.h"
#include "soap/Commands/SDSketchPageGeometry.h"
#include "soap/Commands/SDUpdateGroup.h"
#include "soap/Commands/SOPage.h"
#include "soap/Commands/SOUser.h"
#include "soap/SoapWire.h"

namespace {

using soap_test::WireContext;

/// A row of n slots in `context` (heap without one) whose list at k holds element rows with the ids
/// 500 + i at their index 0, plus a trailing int that is not a row.
vys__array* RowWithList(struct soap* context, int n, int k, int elements)
{
  vys__array* row = soap_new_vys__array(context);
  row->Resize(n);
  vys__array* list = row->GetOrCreateArray(k);
  // One slot more than there are element rows, for the int at the end: with two elements the list
  // has three items and the int sits at index 2.
  list->Resize(elements + 1);
  for (int i = 0; i < elements; ++i) {
    // Elements are made in the same context as the row, so that a row from a context owns nothing
    // on the heap and needs no delete.
    vys__array* element = soap_new_vys__array(context);
    element->Resize(1);
    element->SetInt(0, 500 + i);
    list->SetArray(i, element);  // stored itself in a context, copied from the heap
    if (context == nullptr)
      delete element;
  }
  list->SetInt(elements, 9);
  return row;
}

/// One list reader: the record's row size, the list's index and the reader over a wrapped row
/// (answers the id of element i, or -1 when the reader fails), plus its count.
struct ListReader {
  // The reader functions take a bare row and give back an int, which lets records and elements of
  // different types share one table.
  const char* name;
  int fields;
  int index;
  std::function<int(vys__array*, int)> read;
  std::function<int(vys__array*)> count;
};

template <class Record, class Element>
ListReader MakeReader(const char* name, int fields, int index, bool (Record::*reader)(int, Element&) const,
                      int (Record::*counter)() const)
{
  // The lambdas keep the member pointers by value, as they are called long after MakeReader has
  // returned.
  return {name, fields, index,
          [reader](vys__array* row, int i) {
            Record record(row);
            Element out;
            // Marks the target with a value no element has. A failed read gives -1 if the mark is
            // intact and -2 if the target was touched, so a test expecting -1 also proves that
            // failure leaves the target alone.
            out.SetIntField0(-7);
            if (!(record.*reader)(i, out))
              return out.GetIntField0() == -7 ? -1 : -2;
            return out.GetIntField0();
          },
          [counter](vys__array* row) { return (Record(row).*counter)(); }};
}

std::vector<ListReader> ListReaders()
{
  // Width and index are written out by hand for each reader; the element type follows from the
  // reader's signature.
  return {
      MakeReader("SDInfoDoc::GetInfoPage", 29, 7, &SDInfoDoc::GetInfoPage, &SDInfoDoc::GetInfoPageCount),
      MakeReader("SDInfoDoc::GetInfoEI", 29, 8, &SDInfoDoc::GetInfoEI, &SDInfoDoc::GetInfoEICount),
      MakeReader("SDArrayInfoEI::GetInfoEI", 1, 0, &SDArrayInfoEI::GetInfoEI, &SDArrayInfoEI::GetInfoEICount),
      MakeReader("SDInfoSyncDocPages::GetPreset", 21, 14, &SDInfoSyncDocPages::GetPreset,
                 &SDInfoSyncDocPages::GetPresetCount),
      MakeReader("SDApplyDocPage::GetReplaceTag", 11, 3, &SDApplyDocPage::GetReplaceTag,
                 &SDApplyDocPage::GetReplaceTagCount),
      MakeReader("SDApplyDocPage::GetDocPageAd", 11, 4, &SDApplyDocPage::GetDocPageAd,
                 &SDApplyDocPage::GetDocPageAdCount),
      MakeReader("SDAction::GetPageStageRel", 5, 4, &SDAction::GetPageStageRel, &SDAction::GetPageStageRelCount),
      MakeReader("SDObjFuncType::GetObjFuncName", 6, 4, &SDObjFuncType::GetObjFuncName,
                 &SDObjFuncType::GetObjFuncNameCount),
      MakeReader("SDFilter::GetLine", 7, 6, &SDFilter::GetLine, &SDFilter::GetLineCount),
  };
}

TEST(RecordLists, ReadersFindTheirListAndAnswerFalseForMissingListsEndsAndNonRows)
{
  WireContext wire;
  for (const ListReader& reader : ListReaders()) {
    for (struct soap* context : {static_cast<struct soap*>(nullptr), wire.get()}) {
      // Owns the row just in the heap case. A row from the context is released with wire and must
      // not be deleted here as well.
      std::unique_ptr<vys__array> heapRow;
      vys__array* row = RowWithList(context, reader.fields, reader.index, 2);
      if (context == nullptr)
        heapRow.reset(row);
      // The count covers each item of the list, the int included. A caller that loops up to it
      // therefore still has to look at the answer of each read.
      EXPECT_EQ(reader.count(row), 3) << reader.name;
      EXPECT_EQ(reader.read(row, 0), 500) << reader.name;
      EXPECT_EQ(reader.read(row, 1), 501) << reader.name;
      EXPECT_EQ(reader.read(row, 2), -1) << reader.name << ": an int is not a row";
      EXPECT_EQ(reader.read(row, 3), -1) << reader.name << ": past the end";
    }
    vys__array shortRow;
    // The row ends right before the list's index: for index 7 it has the slots 0 to 6. For index 0
    // it has none at all.
    shortRow.Resize(reader.index);
    EXPECT_EQ(reader.count(&shortRow), 0) << reader.name;
    EXPECT_EQ(reader.read(&shortRow, 0), -1) << reader.name << ": a row without the list";
  }
}

TEST(RecordLists, AnElementOfAContextIsSharedAndAnElementOfAHeapRowIsCopied)
{
  WireContext wire;
  vys__array* received = RowWithList(wire.get(), 29, 7, 1);
  SDInfoPages page;
  // The SDInfoDoc is a temporary that is gone after this line. The page stays usable because the
  // row belongs to the context, not to the record.
  ASSERT_TRUE(SDInfoDoc(received).GetInfoPage(0, page));
  EXPECT_EQ(page.GetRow(), received->GetArray(7)->GetArray(0));

  std::unique_ptr<vys__array> built(RowWithList(nullptr, 29, 7, 1));
  // Reuses the page from above, which drops the shared row and takes a copy.
  ASSERT_TRUE(SDInfoDoc(built.get()).GetInfoPage(0, page));
  EXPECT_NE(page.GetRow(), built->GetArray(7)->GetArray(0));
  // Writing 1 to the copy leaves 500 in the built row. On the shared row above, the same call
  // would have changed the received data.
  page.SetIntField0(1);
  EXPECT_EQ(built->GetArray(7)->GetArray(0)->GetInt(0), 500);
}

TEST(RecordLists, FilterLinesAreAppendedAsCompletedCopies)
{
  SDFilter filter;
  SDDefFilter line;
  line.SetCStringField3("Page.Stage");
  filter.AddLine(line);
  SDDefFilter back;
  ASSERT_TRUE(filter.GetLine(0, back));
  EXPECT_EQ(back.GetCStringField3(), "Page.Stage");
  // The line had just field 3 set. Its stored copy holds an empty item at 0 where the original has
  // null, so no null items remain to be sent.
  EXPECT_TRUE(filter.GetArrayField6()->GetArray(0)->item[0]->IsEmpty());
}

TEST(RecordSetters, PageSidesMapTheHostPosition)
{
  // Pairs of the position given and the side stored: 2 and 3 change places, and other values, 0
  // and negative ones included, become 1.
  const int rows[][2] = {{2, 3}, {3, 2}, {1, 1}, {0, 1}, {4, 1}, {-1, 1}};
  for (const auto& row : rows) {
    SDInfoPages page;
    page.SetPageSide(row[0]);
    EXPECT_EQ(page.GetIntField17(), row[1]) << row[0];
    SDInfoSyncDocPages sync;
    sync.SetPageSide(row[0]);
    EXPECT_EQ(sync.GetIntField18(), row[1]) << row[0];
    // The two records keep the side in different fields, 17 and 18, so this catches the index of
    // one being used for the other.
    EXPECT_EQ(sync.GetIntField17(), 0);
  }
}

class AttachmentSetters : public ::testing::Test {
 protected:
  // Creates a real file of the given size, because the tests check the size recorded for an
  // attachment as well as its name.
  std::wstring File(const char* name, std::size_t size)
  {
    const std::filesystem::path path = folder_.Path() / "up" / name;
    TestTemporaryHome::WriteFile(path, std::string(size, 'b'));
    return ToWidePath(path);
  }

  // Lives as long as the fixture, so the files still exist while a test attaches and inspects
  // them.
  TestTemporaryHome folder_;
};

TEST_F(AttachmentSetters, InfoDocRenamesTheAttachedFileWithTheDocument)
{
  SDInfoDoc doc;
  // The file is attached first and the name set after it: the setter of field 2 has to reach the
  // attachment that is already there. The record takes the VyFile, which is not deleted here.
  doc.SetAttachedFileField5(new VyFile(File("old.indd", 10), 0x21, false), "EIEditorDoc");
  doc.SetStringField2(L"new.indd");
  EXPECT_EQ(doc.GetStringField2(), L"new.indd");
  EXPECT_EQ(doc.GetFileNameField5(), L"new.indd");
  // The text after the first four bytes joins name and size. The rename has to reach it too, while
  // the size stays 10, that of old.indd.
  EXPECT_EQ(std::string(doc.GetRow()->GetAttachedFile(5)->file->options + 4), "new.indd:10");

  // Setting the name without an attachment must store the name and leave item 5 null, not create
  // an empty attachment.
  SDInfoDoc withoutFile;
  withoutFile.SetStringField2(L"x.indd");
  EXPECT_EQ(withoutFile.GetStringField2(), L"x.indd");
  EXPECT_EQ(withoutFile.GetItemField5(), nullptr);
}

TEST_F(AttachmentSetters, BinariesStoreFourFilesAndTheNamesOf14And15)
{
  SDInfoBinaries binaries;
  // Each file has as many bytes as the index of its field, so the comparison of __size with index
  // below also catches two files that changed places.
  binaries.SetBinaryFile3(new VyFile(File("three.jpg", 3), 0x21, false), "BinariesFile");
  binaries.SetBinaryFile9(new VyFile(File("nine.jpg", 9), 0x21, false), "BinariesFile");
  binaries.SetBinaryFile14(new VyFile(File("fourteen.jpg", 14), 0x21, false), "BinariesFile");
  binaries.SetBinaryFile15(new VyFile(File("fifteen.jpg", 15), 0x21, false), "BinariesFile");
  const std::pair<int, const wchar_t*> files[] = {
      {3, L"three.jpg"}, {9, L"nine.jpg"}, {14, L"fourteen.jpg"}, {15, L"fifteen.jpg"}};
  for (const auto& [index, name] : files) {
    EXPECT_EQ(binaries.GetRow()->GetAttachedFileName(index), name) << index;
    EXPECT_STREQ(binaries.GetRow()->GetAttachedFile(index)->file->type, "BinariesFile") << index;
    EXPECT_EQ(binaries.GetRow()->GetAttachedFile(index)->file->__size, index) << index;
  }
  // Files 14 and 15 also leave their names in fields 12 and 13, so the name can be read without
  // opening the attachment.
  EXPECT_EQ(binaries.GetStringField12(), L"fourteen.jpg");
  EXPECT_EQ(binaries.GetStringField13(), L"fifteen.jpg");
}

TEST_F(AttachmentSetters, LibrariesAndDocumentStylesTypeTheirFile)
{
  SDLibrary library;
  // The given name wins over that of the file: lib.indl is attached but shown as Shown.indl. For
  // the styles below the name is empty, and the file's own name is used.
  library.SetLibraryFile(new VyFile(File("lib.indl", 4), 0x21, false), L"Shown.indl");
  EXPECT_STREQ(library.GetRow()->GetAttachedFile(2)->file->type, "LibraryFile");
  EXPECT_EQ(library.GetFileNameField2(), L"Shown.indl");

  SDDocStyle styles;
  styles.SetStylesFile(new VyFile(File("styles.indd", 4), 0x21, false), L"");
  EXPECT_STREQ(styles.GetRow()->GetAttachedFile(2)->file->type, "DocumentStyles");
  EXPECT_EQ(styles.GetFileNameField2(), L"styles.indd");
}

TEST(RecordSketch, PointsPairTheTwoListsUpToTheShorter)
{
  SDSketchPageGeometry sketch;
  // Five x values against four y values: 14 has no partner, so the count is 4 and the last point,
  // index 3, is 13 and 23.
  for (int x : {10, 11, 12, 13, 14})
    sketch.GetRow()->AppendInt(1, x);
  for (int y : {20, 21, 22, 23})
    sketch.GetRow()->AppendInt(2, y);
  EXPECT_EQ(sketch.GetPointCount(), 4);
  int x = 0;
  int y = 0;
  ASSERT_TRUE(sketch.GetPoint(3, x, y));
  EXPECT_EQ(x, 13);
  EXPECT_EQ(y, 23);

  SDSketchPageGeometry onlyX;
  onlyX.GetRow()->AppendInt(1, 1);
  EXPECT_EQ(onlyX.GetPointCount(), 0);
  // Resets both values, so that the check on x shows that a failed GetPoint does not write to its
  // arguments.
  x = y = -1;
  EXPECT_FALSE(onlyX.GetPoint(0, x, y));
  EXPECT_EQ(x, -1);
}

TEST(RecordUpdateGroup, ObjectsAreMadeFromTheRowsOfEachList)
{
  vys__array group;
  // List 0 stays null, list 1 is filled and index 3 lies outside the row, which gives the three
  // kinds of list the reads below go through.
  group.Resize(3);
  vys__array* changed = group.GetOrCreateArray(1);
  SOPage page;
  page.SetIntField1(55);
  SOUser user;
  user.SetIntField1(66);
  // The completed rows are appended with no hint of their class, so GetObject has to tell a page
  // from a user by the row alone.
  changed->Append(page.GetCompleteRow());
  changed->Append(user.GetCompleteRow());
  xsd__int_ notARow(5);
  changed->Append(&notARow);

  const SDUpdateGroup update(&group);
  EXPECT_EQ(update.GetObjectCount(0), 0);
  // The int counts as well, so a count of 3 does not promise three objects: GetObject(1, 2)
  // answers null.
  EXPECT_EQ(update.GetObjectCount(1), 3);
  std::unique_ptr<SOBase> first = update.GetObject(1, 0);
  ASSERT_NE(dynamic_cast<SOPage*>(first.get()), nullptr);
  EXPECT_EQ(first->GetIntField1(), 55);
  // The caller owns the object but not its row, which is still the one in the list; the object
  // must not be used after the group is gone.
  EXPECT_EQ(first->GetRow(), changed->GetArray(0));
  ASSERT_NE(dynamic_cast<SOUser*>(update.GetObject(1, 1).get()), nullptr);
  EXPECT_EQ(update.GetObject(1, 2), nullptr);
  // A position past the end, a null list and a list index outside the row all answer null, so
  // callers can test the pointer and need not check the indexes first.
  EXPECT_EQ(update.GetObject(1, 3), nullptr);
  EXPECT_EQ(update.GetObject(0, 0), nullptr);
  EXPECT_EQ(update.GetObject(3, 0), nullptr);
}

} // namespace
