// What UiaApi.h declares by hand for mingw builds, pinned against the values a UI Automation client
// on Windows uses: a wrong interface id means the pattern never answers there, while Wine, which
// has none of these interfaces, cannot tell.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "listctrl/win/UiaApi.h"

namespace {

// Writes the id as lower-case, zero-padded hex in dashed groups and without braces, exactly the
// form of the literals below, so a plain string comparison decides and a failure prints both ids
// readably.
std::string guidText(const GUID& id)
{
    // 32 hex digits, four dashes and the terminator take 37 characters, so 40 are enough.
    char text[40];
    // The first two bytes of Data4 make the fourth group and the other six the last one. Data1 is
    // cast because %lx reads an unsigned long.
    std::snprintf(text, sizeof text, "%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  static_cast<unsigned long>(id.Data1), id.Data2, id.Data3, id.Data4[0],
                  id.Data4[1], id.Data4[2], id.Data4[3], id.Data4[4], id.Data4[5], id.Data4[6],
                  id.Data4[7]);
    return text;
}

TEST(UiaIds, InterfaceIdsAreTheSdkOnes)
{
    struct Case {
        const char* name;
        GUID declared;
        const char* documented;
    };
    // The left id comes from the header through __uuidof and the right one is spelled out here, so
    // the header is not compared with itself. A new interface needs a row of its own.
    const Case cases[] = {
        {"IInvokeProvider", __uuidof(IInvokeProvider), "54fcb24b-e18e-47a2-b4d3-eccbe77599a2"},
        {"ISelectionProvider", __uuidof(ISelectionProvider),
         "fb8b03af-3bdf-48d4-bd36-1a65793be168"},
        {"ISelectionItemProvider", __uuidof(ISelectionItemProvider),
         "2acad808-b2d4-452d-a407-91ff1ad167b2"},
        {"IToggleProvider", __uuidof(IToggleProvider), "56d00bd0-c4f4-433c-a836-1a52a57e0892"},
        {"IGridProvider", __uuidof(IGridProvider), "b17d6187-0907-464b-a168-0ef17a1572b1"},
        {"IGridItemProvider", __uuidof(IGridItemProvider), "d02541f1-fb81-4d64-ae32-f520f8a6dbd1"},
        {"ITableProvider", __uuidof(ITableProvider), "9c860395-97b3-490a-b52a-858cc22af166"},
        {"ITableItemProvider", __uuidof(ITableItemProvider),
         "b9734fa6-771f-4d78-9c90-2517999349cd"},
    };
    // EXPECT rather than ASSERT, so one run names every wrong id.
    for (const Case& c : cases)
        EXPECT_EQ(guidText(c.declared), c.documented) << c.name;
}

TEST(UiaIds, NumbersAreTheSdkOnes)
{
    // long long holds both the negative UiaRootObjectId, -25, and error codes above the signed
    // 32-bit range, such as 0x80131509.
    struct Case {
        const char* name;
        long long declared;
        long long documented;
    };
    // The error codes go through unsigned long first. As a signed 32-bit value 0x80040200 is
    // -2147220992 and would widen to that, while the literal on the right is 2147746304.
    const Case cases[] = {
        {"UIA_CheckBoxControlTypeId", UIA_CheckBoxControlTypeId, 50002},
        {"UIA_HyperlinkControlTypeId", UIA_HyperlinkControlTypeId, 50005},
        {"UIA_ProgressBarControlTypeId", UIA_ProgressBarControlTypeId, 50012},
        {"UIA_TextControlTypeId", UIA_TextControlTypeId, 50020},
        {"UIA_DataGridControlTypeId", UIA_DataGridControlTypeId, 50028},
        {"UIA_DataItemControlTypeId", UIA_DataItemControlTypeId, 50029},
        {"UIA_HeaderControlTypeId", UIA_HeaderControlTypeId, 50034},
        {"UIA_HeaderItemControlTypeId", UIA_HeaderItemControlTypeId, 50035},
        {"UIA_StructureChangedEventId", UIA_StructureChangedEventId, 20002},
        {"UIA_AutomationFocusChangedEventId", UIA_AutomationFocusChangedEventId, 20005},
        {"UIA_SelectionItem_ElementAddedToSelectionEventId",
         UIA_SelectionItem_ElementAddedToSelectionEventId, 20010},
        {"UIA_SelectionItem_ElementRemovedFromSelectionEventId",
         UIA_SelectionItem_ElementRemovedFromSelectionEventId, 20011},
        {"UIA_SelectionItem_ElementSelectedEventId", UIA_SelectionItem_ElementSelectedEventId,
         20012},
        {"UIA_Selection_InvalidatedEventId", UIA_Selection_InvalidatedEventId, 20013},
        {"UiaRootObjectId", UiaRootObjectId, -25},
        {"UiaAppendRuntimeId", UiaAppendRuntimeId, 3},
        {"UIA_E_ELEMENTNOTENABLED", static_cast<unsigned long>(UIA_E_ELEMENTNOTENABLED),
         0x80040200},
        {"UIA_E_ELEMENTNOTAVAILABLE", static_cast<unsigned long>(UIA_E_ELEMENTNOTAVAILABLE),
         0x80040201},
        {"UIA_E_INVALIDOPERATION", static_cast<unsigned long>(UIA_E_INVALIDOPERATION), 0x80131509},
        {"ToggleState_Indeterminate", ToggleState_Indeterminate, 2},
        {"RowOrColumnMajor_RowMajor", RowOrColumnMajor_RowMajor, 0},
        {"StructureChangeType_ChildrenInvalidated", StructureChangeType_ChildrenInvalidated, 2},
        {"StructureChangeType_ChildrenReordered", StructureChangeType_ChildrenReordered, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.declared, c.documented) << c.name;
}

}  // namespace
