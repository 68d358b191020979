// List members of the answers, requests and records: resizing and releasing them in their owner's
// context or on the heap, and destructors that free only what has no context.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "soap/SoapWire.h"

namespace {

using soap_test::ManagedObjects;
using soap_test::WireContext;

/// One resizable list of objects, seen through its owner.
struct ObjectList {
  const char* name;
  std::function<void*(struct soap*)> newOwner;  // on the heap when the context is null
  // Use this on heap owners only. An owner made in a context is deleted by that context, so
  // deleting it here as well would free it twice.
  std::function<void(void*)> deleteOwner;
  std::function<void(void*, int)> resize;
  std::function<int(void*)> count;
  // Returns the entry's address, so a test can tell a kept object from a new one that holds the
  // same values.
  std::function<void*(void*, int)> entry;
  std::function<void(void*, int, int)> mark;  // sets entry i's code
  std::function<int(void*, int)> code;
};

// Hides the owner and entry types behind void pointers, so that one test body can run over lists
// of unrelated classes. The member pointers are captured by value. The lambdas cast the pointer
// back to Owner, so an owner may only be passed to the ObjectList whose newOwner made it.
template <class Owner, class Entry>
ObjectList MakeList(const char* name, Owner* (*create)(struct soap*, int), void (Owner::*resize)(int), int Owner::*count,
                    Entry** Owner::*entries, int Entry::*code)
{
  // The count of -1 asks gSOAP for one single object instead of an array, which is what the plain
  // delete in deleteOwner needs.
  return {name,
          [create](struct soap* c) -> void* { return create(c, -1); },
          [](void* owner) { delete static_cast<Owner*>(owner); },
          [resize](void* owner, int n) { (static_cast<Owner*>(owner)->*resize)(n); },
          [count](void* owner) { return static_cast<Owner*>(owner)->*count; },
          [entries](void* owner, int i) -> void* { return (static_cast<Owner*>(owner)->*entries)[i]; },
          [entries, code](void* owner, int i, int value) { (static_cast<Owner*>(owner)->*entries)[i]->*code = value; },
          [entries, code](void* owner, int i) { return (static_cast<Owner*>(owner)->*entries)[i]->*code; }};
}

// Each row names an int member that is 0 in a new entry, because the resize test tells added
// entries from marked ones by that value. A further class with a resizable list joins the test by
// a row here.
std::vector<ObjectList> ObjectLists()
{
  return {
      MakeList("nskel warnings", soap_new_nskel__Command_Response, &nskel__Command_Response::SetWarningsCount,
               &nskel__Command_Response::__sizeWarnings, &nskel__Command_Response::m_Warnings, &nskel__Info::m_Codigo),
      MakeList("nskel information", soap_new_nskel__Command_Response, &nskel__Command_Response::SetInformacionCount,
               &nskel__Command_Response::__sizeInformacion, &nskel__Command_Response::m_Informacion, &nskel__Info::m_Codigo),
      MakeList("mkel warnings", soap_new_mkel__Command_Response, &mkel__Command_Response::SetWarningsCount,
               &mkel__Command_Response::__sizeWarnings, &mkel__Command_Response::m_Warnings, &mkel__Info::m_Codigo),
      MakeList("mkel information", soap_new_mkel__Command_Response, &mkel__Command_Response::SetInformacionCount,
               &mkel__Command_Response::__sizeInformacion, &mkel__Command_Response::m_Informacion, &mkel__Info::m_Codigo),
      MakeList("import pages", soap_new_mkel__ImportDocument_Request, &mkel__ImportDocument_Request::SetInfoImportDocCount,
               &mkel__ImportDocument_Request::__sizeInfoImportDoc, &mkel__ImportDocument_Request::m_InfoImportDoc,
               &mkel__InfoImportDoc::m_idPagina),
      MakeList("versions to show", soap_new_mkel__ShowDocumentVersion_Request,
               &mkel__ShowDocumentVersion_Request::SetInfoShowVersionDocCount,
               &mkel__ShowDocumentVersion_Request::__sizeInfoShowVersionDoc,
               &mkel__ShowDocumentVersion_Request::m_InfoShowVersionDoc, &mkel__InfoShowVersionDoc::m_IdDocumento),
  };
}

// The parameter chooses who owns the memory: true for the gSOAP context, false for the heap.
class ListDomain : public testing::TestWithParam<bool> {
 protected:
  struct soap* Context() { return GetParam() ? wire_.get() : nullptr; }
  WireContext wire_;
};

TEST_P(ListDomain, ShrinkKeepsTheFirstEntriesAndGrowAddsEmptyOnes)
{
  for (const ObjectList& list : ObjectLists()) {
    SCOPED_TRACE(list.name);
    void* owner = list.newOwner(Context());
    list.resize(owner, 3);
    ASSERT_EQ(list.count(owner), 3);
    // The codes 10, 11 and 12 make the three entries distinguishable after the list is cut.
    for (int i = 0; i < 3; ++i)
      list.mark(owner, i, 10 + i);
    void* first = list.entry(owner, 0);
    // Taken once the owner and its three entries exist. The context is shared by the rows of this
    // loop, so only the difference from this number says something about the current list.
    const int managed = GetParam() ? ManagedObjects(wire_.get()) : 0;

    list.resize(owner, 1);
    ASSERT_EQ(list.count(owner), 1);
    EXPECT_EQ(list.entry(owner, 0), first);
    EXPECT_EQ(list.code(owner, 0), 10);
    if (GetParam()) {
      EXPECT_EQ(ManagedObjects(wire_.get()), managed - 2) << "cut entries are removed from the context";
    }

    list.resize(owner, 1);
    EXPECT_EQ(list.entry(owner, 0), first) << "the same count changes nothing";

    // Entries 1 and 2 carried the codes 11 and 12 before the cut. Reading 0 from them now shows
    // that they are new objects and not the old slots brought back.
    list.resize(owner, 3);
    ASSERT_EQ(list.count(owner), 3);
    EXPECT_EQ(list.entry(owner, 0), first);
    EXPECT_EQ(list.code(owner, 0), 10);
    EXPECT_EQ(list.code(owner, 1), 0);
    EXPECT_EQ(list.code(owner, 2), 0);
    if (GetParam()) {
      EXPECT_EQ(ManagedObjects(wire_.get()), managed) << "new entries are made in the context";
    }

    list.resize(owner, 0);
    EXPECT_EQ(list.count(owner), 0);
    // Growing from zero covers a list with no entry to keep. On the heap the two new entries are
    // left in place on purpose, so that deleting the owner has something to free.
    list.resize(owner, 2);
    if (!GetParam())
      list.deleteOwner(owner);  // frees the remaining entries
  }
}

/// Gives an owner made in `c` (or on the heap) an int list of two entries from the same domain,
/// releases it and checks that it is empty.
template <class Owner>
void ExpectIntListReleased(struct soap* c, Owner* (*create)(struct soap*, int), int Owner::*count, int* Owner::*list,
                           void (Owner::*release)())
{
  Owner* owner = create(c, -1);
  // The array has to come from the allocator that matches the owner's domain: soap_malloc for an
  // owner in a context, malloc for one on the heap. A mismatch would make the release hand a block
  // to the wrong allocator.
  owner->*list = static_cast<int*>(c ? soap_malloc(c, 2 * sizeof(int)) : std::malloc(2 * sizeof(int)));
  owner->*count = 2;
  (owner->*release)();
  // Count and pointer must be cleared together, because a heap owner is deleted right after this
  // and its destructor would otherwise meet the released array again.
  EXPECT_EQ(owner->*count, 0);
  EXPECT_EQ(owner->*list, nullptr);
  if (c == nullptr)
    delete owner;
}

TEST_P(ListDomain, IntListsAreReleased)
{
  ExpectIntListReleased(Context(), soap_new_mkel__CheckoutDocStyles_Request, &mkel__CheckoutDocStyles_Request::__sizeDocuments,
                        &mkel__CheckoutDocStyles_Request::m_Documents, &mkel__CheckoutDocStyles_Request::ReleaseDocuments);
  ExpectIntListReleased(Context(), soap_new_mkel__InfoBookInDesign, &mkel__InfoBookInDesign::__sizePages,
                        &mkel__InfoBookInDesign::m_Pages, &mkel__InfoBookInDesign::ReleasePages);
  ExpectIntListReleased(Context(), soap_new_mkel__RetirarPagina_Request, &mkel__RetirarPagina_Request::__sizePaginas,
                        &mkel__RetirarPagina_Request::m_Paginas, &mkel__RetirarPagina_Request::ReleasePaginas);
}

INSTANTIATE_TEST_SUITE_P(Domains, ListDomain, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "InContext" : "OnHeap"; });

TEST(ProtocolLists, HeapOwnersFreeTheirListsAndContextOwnersNothing)
{
  // Heap: the destructors free every array and entry they own (checked by the sanitizer builds).
  auto* book = new mkel__BookInDesign_Request;
  // The arrays come from malloc and the objects from new, and the destructors have to undo each in
  // kind. The page list hangs below an entry, so deleting the request has to reach two levels
  // down.
  book->__sizeInfoBookInDesign = 1;
  book->m_InfoBookInDesign = static_cast<mkel__InfoBookInDesign**>(std::malloc(sizeof(mkel__InfoBookInDesign*)));
  book->m_InfoBookInDesign[0] = new mkel__InfoBookInDesign;
  book->m_InfoBookInDesign[0]->__sizePages = 1;
  book->m_InfoBookInDesign[0]->m_Pages = static_cast<int*>(std::malloc(sizeof(int)));
  delete book;

  auto* checkOut = new mkel__RetirarPagina_Request;
  // Only the m_Eis list is filled, so the destructor meets one used list beside an untouched
  // m_Paginas.
  checkOut->__sizeEis = 1;
  checkOut->m_Eis = static_cast<int*>(std::malloc(sizeof(int)));
  delete checkOut;

  auto* checkIn = new mkel__DepositarPagina_Request;
  checkIn->__sizePaginas = 1;
  checkIn->m_Paginas = static_cast<int*>(std::malloc(sizeof(int)));
  delete checkIn;

  auto* answer = new nskel__Command_Response;
  // This owner has no context, so the two entries are made on the heap and belong to the answer.
  answer->SetWarningsCount(2);
  answer->m_Error = new nskel__Info;
  answer->m_UpdateGroup = new vys__array;
  delete answer;

  auto* listenerAnswer = new mkel__RetirarPagina_Response;
  listenerAnswer->SetInformacionCount(1);
  listenerAnswer->m_Error = new mkel__Info;
  EXPECT_EQ(listenerAnswer->m_nSuccess, -1);
  delete listenerAnswer;

  // Context: objects are deleted by the context only; their destructors release nothing.
  WireContext wire;
  mkel__ImportDocument_Request* import = soap_new_mkel__ImportDocument_Request(wire.get());
  import->SetInfoImportDocCount(2);
  nskel__Command_Response* inContext = soap_new_nskel__Command_Response(wire.get());
  inContext->SetInformacionCount(2);
  inContext->m_Error = soap_new_nskel__Info(wire.get());
  // Deletes the managed owners and entries alike. An owner that also deleted its own entries would
  // have them freed twice, which is why destructors must leave context objects alone.
  soap_destroy(wire.get());
  EXPECT_EQ(ManagedObjects(wire.get()), 0);
}

} // namespace
