#include <gtest/gtest.h>

#include "listctrl/ListCtrlData.h"
#include "FakeHost.h"

TEST(ListModel, Compiles) {
  CListCtrlData<int*> list;
  list.addColumn(L"A", 50, -1, false, CELL_TEXT, 0);
  EXPECT_EQ(list.addItem(L"x", -1, 0, 0), 0);
}

// Every member of the core compiles for the tag editor's instantiation.
template class CListImpl<CListCtrlData<int*>>;
