// Every result record against the catalogue: number of fields, constructors, completed rows.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "soap/Commands/SDAction.h"
#include "soap/Commands/SDApplyDocPage.h"
#include "soap/Commands/SDArrayInfoEI.h"
#include "soap/Commands/SDBinFileProperty.h"
#include "soap/Commands/SDBinaryFileType.h"
#include "soap/Commands/SDBinaryRelationInfo.h"
#include "soap/Commands/SDBinaryStage.h"
#include "soap/Commands/SDCE.h"
#include "soap/Commands/SDCEPageStage.h"
#include "soap/Commands/SDCEPageStageRel.h"
#include "soap/Commands/SDChannel.h"
#include "soap/Commands/SDCharacterStyleInfo.h"
#include "soap/Commands/SDContentFile.h"
#include "soap/Commands/SDCreateEI.h"
#include "soap/Commands/SDCustomPIData.h"
#include "soap/Commands/SDDefAuxData.h"
#include "soap/Commands/SDDefAuxDataList.h"
#include "soap/Commands/SDDefFilter.h"
#include "soap/Commands/SDDirectQueryParameter.h"
#include "soap/Commands/SDDocPageAd.h"
#include "soap/Commands/SDDocStyle.h"
#include "soap/Commands/SDDummyLayout.h"
#include "soap/Commands/SDEIType.h"
#include "soap/Commands/SDEiStage.h"
#include "soap/Commands/SDExportGroup.h"
#include "soap/Commands/SDExportParam.h"
#include "soap/Commands/SDFilter.h"
#include "soap/Commands/SDFilterParameter.h"
#include "soap/Commands/SDGeneratorDocName.h"
#include "soap/Commands/SDGeneratorTaskName.h"
#include "soap/Commands/SDGroupInstStage.h"
#include "soap/Commands/SDInfoBinaries.h"
#include "soap/Commands/SDInfoDoc.h"
#include "soap/Commands/SDInfoEI.h"
#include "soap/Commands/SDInfoEILayout.h"
#include "soap/Commands/SDInfoPages.h"
#include "soap/Commands/SDInfoStage.h"
#include "soap/Commands/SDInfoSyncDocPages.h"
#include "soap/Commands/SDInstPubStage.h"
#include "soap/Commands/SDLibrary.h"
#include "soap/Commands/SDObjFunc.h"
#include "soap/Commands/SDObjFuncClass.h"
#include "soap/Commands/SDObjFuncName.h"
#include "soap/Commands/SDObjFuncStage.h"
#include "soap/Commands/SDObjFuncType.h"
#include "soap/Commands/SDObject.h"
#include "soap/Commands/SDObjectStageInfo.h"
#include "soap/Commands/SDObjfuncEi.h"
#include "soap/Commands/SDObjfuncPage.h"
#include "soap/Commands/SDPagePreviewInfo.h"
#include "soap/Commands/SDPageStageInfo.h"
#include "soap/Commands/SDPagesToCheckout.h"
#include "soap/Commands/SDPresetInfo.h"
#include "soap/Commands/SDPropAuxData.h"
#include "soap/Commands/SDPubField.h"
#include "soap/Commands/SDQuery.h"
#include "soap/Commands/SDQueryDefLine.h"
#include "soap/Commands/SDQueryParameter.h"
#include "soap/Commands/SDReplaceTag.h"
#include "soap/Commands/SDSchema.h"
#include "soap/Commands/SDSketchPageGeometry.h"
#include "soap/Commands/SDUpdateGroup.h"
#include "soap/Commands/SDUserPref.h"
#include "soap/Commands/SDValidNextStage.h"
#include "soap/Commands/SDVirtualPath.h"
#include "soap/SoapWire.h"

namespace {

using soap_test::WireContext;

// Negative, so it cannot be mistaken for a real number of fields. The hand-written table and
// DeclaredFields both use it, which lets the test compare the two directly.
constexpr int kWrap = -1;

// Sets what the table claims about a record, its fields and ctors, beside what the compiler finds
// in the class. The test compares the two halves and then runs the check made for that class.
struct RecordCatalogueRow {
  const char* name;
  int fields;           // kWrap for records that only wrap rows
  const char* ctors;    // "C" with a context, "W" with a row
  bool hasContextCtor;
  bool hasRowCtor;
  int declaredFields;   // kFieldCount, kWrap when the class has none
  // Hides the record type, so records of unrelated classes fit into one vector. It receives the
  // row to know the expected count and the name for its messages.
  std::function<void(const RecordCatalogueRow&)> check;
};

template <class T>
constexpr int DeclaredFields()
{
  // The test has to happen at compile time: in a class without kFieldCount the first return would
  // not compile, and if constexpr drops that branch.
  if constexpr (requires { T::kFieldCount; })
    return T::kFieldCount;
  else
    return kWrap;
}

/// New rows (heap and context) have n null fields and complete to n vys:empty items; wrapping borrows
/// the row.
template <class T>
void CheckRecord(const RecordCatalogueRow& row)
{
  // Records that only wrap rows lack this constructor. The branch is left out for them, so the
  // code compiles and kWrap is not used as a count.
  if constexpr (std::is_constructible_v<T, struct soap*>) {
    WireContext wire;
    // The cast gives both list elements one type, which the loop over a braced list needs, and
    // makes the null select the context constructor, not the one taking a row.
    for (struct soap* context : {static_cast<struct soap*>(nullptr), wire.get()}) {
      T record(context);
      ASSERT_NE(record.GetRow(), nullptr) << row.name;
      EXPECT_EQ(record.GetContext(), context) << row.name;
      EXPECT_EQ(record.GetFieldCount(), row.fields) << row.name;
      vys__array* complete = record.GetCompleteRow();
      // Guards the loop below: with fewer items than expected, item[k] would read past the end. A
      // failed ASSERT leaves just this function, so the remaining records are still checked.
      ASSERT_EQ(complete->__sizeitem, row.fields) << row.name;
      for (int k = 0; k < row.fields; ++k) {
        ASSERT_NE(complete->item[k], nullptr) << row.name << " " << k;
      }
    }
  }
  if constexpr (std::is_constructible_v<T, vys__array*>) {
    auto wrapped = std::make_unique<vys__array>();
    // Two slots differ from the width of most records: an SDInfoDoc has 29 fields, yet the row it
    // wraps has to stay at 2.
    wrapped->Resize(2);
    {
      // The inner block ends the record's life before the last check. A record that freed the
      // borrowed row would make that check read freed memory and the unique_ptr free the row
      // twice.
      T record(wrapped.get());
      EXPECT_EQ(record.GetRow(), wrapped.get()) << row.name;
      // The wrapped row was made without a context, and the record reports the same.
      EXPECT_EQ(record.GetContext(), nullptr) << row.name;
    }
    EXPECT_EQ(wrapped->__sizeitem, 2) << row.name << ": a wrapped row is not the record's";
  }
}

// Takes the name from the type itself and asks the compiler for the constructors and kFieldCount,
// so the count and the letters are all that is written by hand.
#define RECORD(T, n, ctors) \
  RecordCatalogueRow { #T, n, ctors, std::is_constructible_v<T, struct soap*>, std::is_constructible_v<T, vys__array*>, \
                 DeclaredFields<T>(), CheckRecord<T> }

std::vector<RecordCatalogueRow> Catalogue()
{
  // A new record needs its include, a line here and a higher total in the test below.
  // SDUpdateGroup and SDChannel carry kWrap with "W" alone, as they have no row layout of their
  // own to create.
  return {
    RECORD(SDInfoDoc, 29, "C W"),
    RECORD(SDInfoPages, 20, "C W"),
    RECORD(SDInfoEI, 22, "C W"),
    RECORD(SDInfoEILayout, 8, "C"),
    RECORD(SDArrayInfoEI, 1, "C W"),
    RECORD(SDInfoSyncDocPages, 21, "C W"),
    RECORD(SDPresetInfo, 5, "C W"),
    RECORD(SDPagePreviewInfo, 8, "C"),
    RECORD(SDContentFile, 4, "C"),
    RECORD(SDInfoStage, 2, "C"),
    RECORD(SDApplyDocPage, 11, "C W"),
    RECORD(SDDocPageAd, 7, "C W"),
    RECORD(SDReplaceTag, 2, "C W"),
    RECORD(SDCreateEI, 6, "C W"),
    RECORD(SDPagesToCheckout, 8, "C W"),
    RECORD(SDBinaryRelationInfo, 3, "C"),
    RECORD(SDObject, 4, "C W"),
    RECORD(SDObjectStageInfo, 6, "C W"),
    RECORD(SDUpdateGroup, kWrap, "W"),
    RECORD(SDInfoBinaries, 20, "C W"),
    RECORD(SDLibrary, 3, "C W"),
    RECORD(SDDocStyle, 6, "C W"),
    RECORD(SDCharacterStyleInfo, 2, "C"),
    RECORD(SDBinFileProperty, 5, "C W"),
    RECORD(SDBinaryFileType, 2, "C W"),
    RECORD(SDCE, 16, "C W"),
    RECORD(SDCEPageStage, 4, "C W"),
    RECORD(SDCEPageStageRel, 2, "C W"),
    RECORD(SDAction, 5, "C W"),
    RECORD(SDEiStage, 4, "C W"),
    RECORD(SDGroupInstStage, 5, "C W"),
    RECORD(SDInstPubStage, 4, "C W"),
    RECORD(SDObjFuncStage, 7, "C W"),
    RECORD(SDBinaryStage, 7, "C W"),
    RECORD(SDValidNextStage, 3, "C W"),
    RECORD(SDPageStageInfo, 2, "C W"),
    RECORD(SDEIType, 5, "C W"),
    RECORD(SDSchema, 5, "C W"),
    RECORD(SDCustomPIData, 6, "C W"),
    RECORD(SDVirtualPath, 6, "C W"),
    RECORD(SDGeneratorDocName, 5, "C W"),
    RECORD(SDGeneratorTaskName, 4, "C W"),
    RECORD(SDDummyLayout, 5, "C W"),
    RECORD(SDObjFunc, 3, "C W"),
    RECORD(SDObjFuncClass, 3, "C W"),
    RECORD(SDObjFuncType, 6, "C W"),
    RECORD(SDObjFuncName, 12, "C W"),
    RECORD(SDChannel, kWrap, "W"),
    RECORD(SDDefAuxData, 8, "C W"),
    RECORD(SDDefAuxDataList, 2, "C W"),
    RECORD(SDExportGroup, 4, "C W"),
    RECORD(SDExportParam, 3, "C W"),
    RECORD(SDQuery, 10, "C W"),
    RECORD(SDQueryDefLine, 10, "C W"),
    RECORD(SDDirectQueryParameter, 5, "C W"),
    RECORD(SDQueryParameter, 2, "C"),
    RECORD(SDFilter, 7, "C W"),
    RECORD(SDDefFilter, 6, "C W"),
    RECORD(SDFilterParameter, 7, "C"),
    RECORD(SDPropAuxData, 2, "C"),
    RECORD(SDUserPref, 4, "C"),
    RECORD(SDObjfuncEi, 6, "C W"),
    RECORD(SDObjfuncPage, 6, "C W"),
    RECORD(SDPubField, 4, "C W"),
    RECORD(SDSketchPageGeometry, 3, "C W"),
  };
}

TEST(RecordCatalogue, EveryRecordHasItsFieldCountAndConstructors)
{
  const std::vector<RecordCatalogueRow> catalogue = Catalogue();
  // Catches a line that was dropped from or added to the table, which the loop by itself could not
  // notice.
  EXPECT_EQ(catalogue.size(), 65u);
  for (const RecordCatalogueRow& row : catalogue) {
    const std::string ctors = row.ctors;
    // Compared in both directions: a missing constructor fails, and so does one the table does not
    // list. For SDInfoStage, listed as "C", being constructible from a row would be an error.
    EXPECT_EQ(row.hasContextCtor, ctors.find('C') != std::string::npos) << row.name;
    EXPECT_EQ(row.hasRowCtor, ctors.find('W') != std::string::npos) << row.name;
    // For the wrapping records both sides are -1, which shows that the class declares no
    // kFieldCount.
    EXPECT_EQ(row.declaredFields, row.fields) << row.name;
    // The row is handed to its own check because the stored function is a plain template instance
    // and captures nothing.
    row.check(row);
  }
}

} // namespace
