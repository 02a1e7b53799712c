// The column drag's OLE objects under Wine, called as OLE and other programs would call them: the
// data object, the drop source and the format enumerator answer with the chosen codes, and a list's
// drop target moves a column only for its own datum; another list's datum, a short block or a
// medium other than global memory in the same format is refused.
#include <gtest/gtest.h>

#include <windows.h>
#include <ole2.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "listctrl/win/ListCtrl.h"
#include "listctrl/win/ListWindowParts.h"
#include "tests/support/ListStatePeer.h"

using namespace winlayer;
using namespace listctrl;

namespace {

using TestList = CListCtrl<int>;

// Drains what is queued and returns: PeekMessageW yields FALSE on an empty queue, where GetMessage
// would wait. It runs after windows are created or destroyed, so that messages posted on the way
// are handled before the test looks at the result.
void pumpMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// The defaults describe the datum as a list offers it: content aspect, global memory, lindex -1
// for the whole content. A test overrides one field at a time, so a refusal can be traced to that
// field.
FORMATETC formatOf(UINT format, DWORD tymed = TYMED_HGLOBAL, DWORD aspect = DVASPECT_CONTENT)
{
    return FORMATETC{static_cast<CLIPFORMAT>(format), nullptr, aspect, -1, tymed};
}

// The caller owns the returned block, until a call such as SetData with TRUE takes it over. The
// lock guard must end before the handle is handed on; it does so when the function returns.
HGLOBAL globalBlock(const void* bytes, size_t size)
{
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    GlobalLockGuard<void> lock(memory);
    std::memcpy(lock.get(), bytes, size);
    return memory;
}

// The length comes from GlobalSize and not from a terminator, so zero bytes inside a window handle
// or at the end of "abc" count in comparisons. The medium must be a TYMED_HGLOBAL one, as hGlobal
// shares a union with pstm. A block that can't be locked gives an empty string.
std::string bytesOf(const STGMEDIUM& medium)
{
    GlobalLockGuard<const char> lock(medium.hGlobal);
    return lock.get() ? std::string(lock.get(), GlobalSize(medium.hGlobal)) : std::string();
}

// A data object of another program: the header format with whatever medium it chooses to give.
class ForeignData final : public CDataObject {
public:
    ForeignData(UINT format, std::function<bool(STGMEDIUM&)> make)
        : header(format), make_(std::move(make))
    {
        // The format is announced with an empty medium, so there is no stored content to hand out
        // and it has to come from renderData when somebody asks.
        FORMATETC offered = formatOf(header);
        STGMEDIUM none{};
        SetData(&offered, &none, TRUE);
    }

protected:
    // The callback sets tymed itself, so it can answer with a stream although the format was
    // offered in global memory.
    bool renderData(const FORMATETC&, STGMEDIUM& medium) override { return make_(medium); }

private:
    UINT header;
    std::function<bool(STGMEDIUM&)> make_;
};

// keep: the number of bytes the block reports; a shorter block is a longer one cut down, so the
// bytes behind its end still name the window, as left-over memory might.
ComPtr<IDataObject> foreignBlock(UINT format, std::string bytes, size_t keep = 0)
{
    // Bytes and keep are captured by value, because the object renders long after this function
    // has returned.
    return makeComObject<ForeignData, IDataObject>(format, [bytes, keep](STGMEDIUM& medium) {
        medium.tymed = TYMED_HGLOBAL;
        medium.hGlobal = globalBlock(bytes.data(), bytes.size());
        // With keep 0 the block stays whole. With 4 bytes and keep 2 it is allocated and filled at
        // 4, then shrunk to 2.
        if (keep != 0)
            medium.hGlobal = GlobalReAlloc(medium.hGlobal, keep, GMEM_MOVEABLE);
        // The size is checked again because an allocator may round it up; a block that still
        // reported 4 bytes would not be the short one the case is about.
        return medium.hGlobal != nullptr && (keep == 0 || GlobalSize(medium.hGlobal) == keep);
    });
}

// The datum is the low 32 bits of the handle in the machine's byte order. Window handles have no
// more than 32 significant bits even in a 64-bit process, so the cast loses nothing. The string is
// built with an explicit length because some of the bytes may be zero.
std::string datumNaming(HWND window)
{
    const auto bits = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window));
    return std::string(reinterpret_cast<const char*>(&bits), sizeof bits);
}

// Two lists side by side, five columns of 80 pixels each, as the tag editor has two.
class DragObjects : public ::testing::Test {
protected:
    // OLE has to be initialised on this thread before a list window can register for drag and
    // drop, hence once before the first SetUp. The check accepts S_FALSE too, which OleInitialize
    // returns when the thread was initialised already.
    static void SetUpTestSuite() { ASSERT_TRUE(succeeded(OleInitialize(nullptr))); }
    static void TearDownTestSuite() { OleUninitialize(); }

    void SetUp() override
    {
        // SetUp runs before each test, while a window class stays registered for the whole
        // process, so the result of a repeated registration does not matter here.
        ASSERT_TRUE(TestList::registerClass() || true);
        // A popup without a border has a client area of the full 900 x 300, which holds the lists
        // at x 0 to 440 and 450 to 890. The window is visible because the tests ask
        // IsWindowVisible about the arrows.
        parent = CreateWindowExW(0, L"STATIC", L"drag objects", WS_POPUP | WS_VISIBLE, 50, 50, 900,
                                 300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(parent, nullptr);
        for (TestList* list : {&left, &right}) {
            const int x = list == &left ? 0 : 450;
            ASSERT_NE(list->create(parent, RECT{x, 0, x + 440, 300}), nullptr);
            // Five columns take 400 of the 440 pixels, so the position p spans x = 80 p to 80 p +
            // 80. The x values in the drag tables rest on this.
            for (int i = 0; i < 5; ++i)
                list->addColumn(L"c" + std::to_wstring(i), 80, -1, false, CELL_TEXT, 0);
        }
        pumpMessages();
        format = left.dragDrop.headerFormat();
        ASSERT_NE(format, 0u);
        ASSERT_NE(left.dragDrop.dataObject(), nullptr) << "drag and drop is registered";
    }
    // Destroying the parent destroys both child lists while their C++ objects still exist; left
    // and right are fixture members and go after TearDown.
    void TearDown() override
    {
        DestroyWindow(parent);
        pumpMessages();
    }

    // A column's index is its identity and its place in the vector is its position on screen, so a
    // move shows as a permutation: {0, 2, 1, 3, 4} means that the third column now stands second.
    std::vector<int32_t> order(const TestList& list) const
    {
        std::vector<int32_t> indexes;
        for (const CellColumn& column : list.columns)
            indexes.push_back(column.index);
        return indexes;
    }
    // OLE hands a drop target screen coordinates, so the client point of the table is converted
    // before the call.
    POINTL screenPoint(const TestList& list, int x, int y) const
    {
        POINT point{x, y};
        ClientToScreen(list.hwnd(), &point);
        return POINTL{point.x, point.y};
    }
    // Looks at the left list alone, since it is the target of each drag played here.
    bool arrowsShown() const { return IsWindowVisible(left.dropArrows.hwnd()) != FALSE; }

    HWND parent = nullptr;
    TestList left;
    TestList right;
    UINT format = 0;
};

// The call is kept as a function so that it runs when expectAnswers reaches its row, in table
// order and not while the table is being built.
struct Answer {
    const char* call;
    std::function<HRESULT()> run;
    HRESULT expected;
};

// EXPECT lets the remaining rows run after a wrong answer, and the row's text says which call gave
// it.
void expectAnswers(const std::vector<Answer>& answers)
{
    for (const Answer& a : answers)
        EXPECT_EQ(a.run(), a.expected) << a.call;
}

// GetData answers a wrong format, medium or aspect with the one code DV_E_FORMATETC, while
// QueryGetData tells them apart: DV_E_CLIPFORMAT, DV_E_TYMED and DV_E_DVASPECT. The rows capture
// the locals by reference, which holds because expectAnswers runs them before it returns.
TEST_F(DragObjects, DataObjectAnswers)
{
    IDataObject* data = left.dragDrop.dataObject();
    FORMATETC header = formatOf(format);
    FORMATETC text = formatOf(CF_TEXT);
    FORMATETC headerStream = formatOf(format, TYMED_ISTREAM);
    FORMATETC headerIcon = formatOf(format, TYMED_HGLOBAL, DVASPECT_ICON);
    FORMATETC out{};
    STGMEDIUM medium{};
    ComPtr<IEnumFORMATETC> formats;
    ComPtr<IUnknown> unknown;
    ComPtr<IDropTarget> notThere;
    // An object to which no format was added, for the row that expects DV_E_TYMED when there is
    // nothing to compare with.
    auto empty = makeComObject<CDataObject, IDataObject>();
    DWORD connection = 0;
    ComPtr<IEnumSTATDATA> advises;
    expectAnswers({
        {"GetData without a format", [&] { return data->GetData(nullptr, &medium); }, E_INVALIDARG},
        {"GetData without a medium", [&] { return data->GetData(&header, nullptr); }, E_INVALIDARG},
        {"GetData of a format never offered", [&] { return data->GetData(&text, &medium); },
         DV_E_FORMATETC},
        {"GetData of the format in a stream", [&] { return data->GetData(&headerStream, &medium); },
         DV_E_FORMATETC},
        {"GetData of another aspect", [&] { return data->GetData(&headerIcon, &medium); },
         DV_E_FORMATETC},
        {"GetDataHere", [&] { return data->GetDataHere(&header, &medium); }, E_NOTIMPL},
        {"QueryGetData without a format", [&] { return data->QueryGetData(nullptr); },
         E_INVALIDARG},
        {"QueryGetData of the datum", [&] { return data->QueryGetData(&header); }, S_OK},
        {"QueryGetData of another aspect", [&] { return data->QueryGetData(&headerIcon); },
         DV_E_DVASPECT},
        {"QueryGetData of another format", [&] { return data->QueryGetData(&text); },
         DV_E_CLIPFORMAT},
        {"QueryGetData of another medium", [&] { return data->QueryGetData(&headerStream); },
         DV_E_TYMED},
        {"QueryGetData of an empty object", [&] { return empty->QueryGetData(&header); },
         DV_E_TYMED},
        {"GetCanonicalFormatEtc", [&] { return data->GetCanonicalFormatEtc(&header, &out); },
         DATA_S_SAMEFORMATETC},
        {"GetCanonicalFormatEtc without output",
         [&] { return data->GetCanonicalFormatEtc(&header, nullptr); }, E_INVALIDARG},
        {"SetData without a medium", [&] { return data->SetData(&text, nullptr, FALSE); },
         E_INVALIDARG},
        {"EnumFormatEtc without output", [&] { return data->EnumFormatEtc(DATADIR_GET, nullptr); },
         E_POINTER},
        {"EnumFormatEtc to set", [&] { return data->EnumFormatEtc(DATADIR_SET, formats.put()); },
         E_NOTIMPL},
        {"DAdvise", [&] { return data->DAdvise(&header, 0, nullptr, &connection); },
         OLE_E_ADVISENOTSUPPORTED},
        {"EnumDAdvise", [&] { return data->EnumDAdvise(advises.put()); }, OLE_E_ADVISENOTSUPPORTED},
        {"DUnadvise", [&] { return data->DUnadvise(1); }, E_NOTIMPL},
        {"IUnknown", [&] { return data->QueryInterface(IID_IUnknown, (void**)unknown.put()); },
         S_OK},
        {"IDropTarget",
         [&] { return data->QueryInterface(IID_IDropTarget, (void**)notThere.put()); },
         E_NOINTERFACE},
    });
    EXPECT_EQ(formats.get(), nullptr) << "no enumerator for DATADIR_SET";
    EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_NULL))
        << "a refused GetData clears the medium";

    // The datum: exactly 4 bytes naming the list window, made afresh at every call.
    STGMEDIUM first{}, second{};
    ASSERT_EQ(data->GetData(&header, &first), S_OK);
    // The second block is fetched while the first is still held. Were the first released before,
    // its handle could be reused and the comparison below would say nothing.
    ASSERT_EQ(data->GetData(&header, &second), S_OK);
    EXPECT_EQ(first.tymed, static_cast<DWORD>(TYMED_HGLOBAL));
    EXPECT_EQ(bytesOf(first), datumNaming(left.hwnd()));
    EXPECT_NE(first.hGlobal, second.hGlobal);
    // Whoever calls GetData owns the medium it fills, so both are released here.
    ReleaseStgMedium(&first);
    ReleaseStgMedium(&second);
}

// SetData appends (an entry of the same format is not replaced) and GetData hands out copies.
TEST_F(DragObjects, SetDataAppendsAndTheEnumeratorListsEveryFormat)
{
    IDataObject* data = left.dragDrop.dataObject();
    FORMATETC text = formatOf(CF_TEXT);
    STGMEDIUM abc{};
    abc.tymed = TYMED_HGLOBAL;
    // Size 4 takes in the terminating zero, which is why the expected string below is built with
    // length 4 as well.
    abc.hGlobal = globalBlock("abc", 4);
    // Takes over tymed and the null pUnkForRelease; the handle is replaced on the next line, so
    // the two media do not share a block.
    STGMEDIUM xyz = abc;
    xyz.hGlobal = globalBlock("xyz", 4);
    // With FALSE the block stays the test's own, and it is released further down. With TRUE on the
    // next line it passes to the object, so xyz must not be released here.
    ASSERT_EQ(data->SetData(&text, &abc, FALSE), S_OK);
    ASSERT_EQ(data->SetData(&text, &xyz, TRUE), S_OK);  // the object owns it now
    STGMEDIUM got{};
    // Two entries match now and the earlier one answers, so "abc" is expected and not "xyz".
    ASSERT_EQ(data->GetData(&text, &got), S_OK);
    EXPECT_EQ(bytesOf(got), std::string("abc", 4));
    EXPECT_NE(got.hGlobal, abc.hGlobal) << "a copy, not the stored block";
    ReleaseStgMedium(&got);
    ReleaseStgMedium(&abc);

    ComPtr<IEnumFORMATETC> formats;
    ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, formats.put()), S_OK);
    FORMATETC found[4]{};
    ULONG fetched = 0;
    // The count pointer may be null when a single element is asked for; asking for two without it
    // is E_INVALIDARG, as checked below.
    EXPECT_EQ(formats->Next(1, found, nullptr), S_OK);
    EXPECT_EQ(found[0].cfFormat, format);
    EXPECT_EQ(found[0].tymed, static_cast<DWORD>(TYMED_HGLOBAL));
    EXPECT_EQ(found[0].lindex, -1);
    ComPtr<IEnumFORMATETC> clone;
    // Cloned with the cursor at 1 of three entries: the header format, then CF_TEXT twice. The
    // original then asks for four, gets the two that are left and answers S_FALSE.
    ASSERT_EQ(formats->Clone(clone.put()), S_OK);
    EXPECT_EQ(formats->Next(4, found, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(found[0].cfFormat, CF_TEXT);
    EXPECT_EQ(found[1].cfFormat, CF_TEXT);
    EXPECT_EQ(formats->Next(2, found, nullptr), E_INVALIDARG);
    EXPECT_EQ(clone->Next(1, found, nullptr), S_OK) << "the clone keeps the cursor";
    EXPECT_EQ(found[0].cfFormat, CF_TEXT);
    // The clone has read entry 1 and stands at 2. One skip brings it to the end at 3, the next has
    // nothing to skip and gives S_FALSE, and Reset leads back to the header format.
    EXPECT_EQ(clone->Skip(1), S_OK);
    EXPECT_EQ(clone->Skip(1), S_FALSE);
    EXPECT_EQ(clone->Reset(), S_OK);
    EXPECT_EQ(clone->Next(1, found, nullptr), S_OK);
    EXPECT_EQ(found[0].cfFormat, format);
    EXPECT_EQ(clone->Clone(nullptr), E_POINTER);
}

// Esc cancels even with the button still down. Either mouse button keeps the drag going, and the
// drop comes when neither is down; a held Shift does not count as a button.
TEST_F(DragObjects, DropSourceAnswers)
{
    IDropSource* source = left.dragDrop.dropSource();
    ComPtr<IDataObject> notThere;
    expectAnswers({
        {"Esc", [&] { return source->QueryContinueDrag(TRUE, MK_LBUTTON); }, DRAGDROP_S_CANCEL},
        {"left button down", [&] { return source->QueryContinueDrag(FALSE, MK_LBUTTON); }, S_OK},
        {"right button down", [&] { return source->QueryContinueDrag(FALSE, MK_RBUTTON); }, S_OK},
        {"buttons up", [&] { return source->QueryContinueDrag(FALSE, 0); }, DRAGDROP_S_DROP},
        {"buttons up, Shift", [&] { return source->QueryContinueDrag(FALSE, MK_SHIFT); },
         DRAGDROP_S_DROP},
        {"feedback", [&] { return source->GiveFeedback(DROPEFFECT_MOVE); },
         DRAGDROP_S_USEDEFAULTCURSORS},
        {"IDataObject",
         [&] { return source->QueryInterface(IID_IDataObject, (void**)notThere.put()); },
         E_NOINTERFACE},
    });
}

// One drag over the left list as OLE plays it: enter, over, drop, each with its keys, the pointer
// at a client point of the left list and the effects the source allows.
struct TargetStep {
    enum Call { enter, over, leave, drop } call;
    int x;
    DWORD keys;
    // Effects go in and out through one variable: the target reads the allowed ones from it and
    // writes its answer there.
    DWORD allowed;
    DWORD effect;  // expected answer
    // Arrows follow the drop position and not the effect: with Ctrl over a good place the answer
    // is DROPEFFECT_NONE and yet they are shown. They also remain after Drop.
    bool arrows;   // the drop arrows are shown afterwards
};

TEST_F(DragObjects, TargetAnswersByTheDatumAndTheKeys)
{
    struct Case {
        const char* what;
        // A function, so that the case's object is made when the case runs and released at its
        // end.
        std::function<ComPtr<IDataObject>()> data;
        std::vector<TargetStep> steps;
        std::vector<int32_t> orderAfter;
    };
    using S = TargetStep;
    const std::vector<int32_t> unchanged{0, 1, 2, 3, 4};
    auto own = [&] { return ComPtr<IDataObject>::share(left.dragDrop.dataObject()); };
    // The dragged column stands at x 160 to 240. At x 60 the pointer is on the right half of the
    // first column (0 to 80), so the drop position is 1 and the order becomes {0, 2, 1, 3, 4}. At
    // x 130 it is on the right half of the second (80 to 160), whose right edge is the dragged
    // column's own left edge: nothing would move, so the place is refused.
    const Case cases[] = {
        {"own datum, no key",
         own,
         {{S::enter, 60, 0, DROPEFFECT_MOVE, DROPEFFECT_MOVE, true},
          {S::over, 130, 0, DROPEFFECT_MOVE, DROPEFFECT_NONE, false},  // its own left neighbour
          {S::over, 60, MK_SHIFT, DROPEFFECT_MOVE, DROPEFFECT_MOVE, true},
          {S::drop, 60, 0, DROPEFFECT_MOVE, DROPEFFECT_MOVE, true}},
         {0, 2, 1, 3, 4}},
        {"own datum, Ctrl",
         own,
         {{S::enter, 60, MK_CONTROL, DROPEFFECT_MOVE, DROPEFFECT_NONE, true},
          {S::drop, 60, MK_CONTROL, DROPEFFECT_MOVE, DROPEFFECT_NONE, true}},
         unchanged},
        {"own datum, left again",
         own,
         {{S::enter, 60, 0, DROPEFFECT_MOVE, DROPEFFECT_MOVE, true}, {S::leave, 0, 0, 0, 0, false}},
         unchanged},
        {"the other list's datum",
         [&] { return ComPtr<IDataObject>::share(right.dragDrop.dataObject()); },
         {{S::enter, 60, 0, DROPEFFECT_MOVE, DROPEFFECT_NONE, false},
          {S::over, 60, 0, DROPEFFECT_MOVE, DROPEFFECT_NONE, false},
          {S::drop, 60, 0, DROPEFFECT_MOVE, DROPEFFECT_NONE, false}},
         unchanged},
        {"a 2-byte block in the format",
         [&] { return foreignBlock(format, datumNaming(left.hwnd()), 2); },
         {{S::enter, 60, 0, DROPEFFECT_MOVE, DROPEFFECT_NONE, false},
          {S::over, 60, 0, DROPEFFECT_MOVE, DROPEFFECT_NONE, false},
          {S::drop, 60, 0, DROPEFFECT_MOVE, DROPEFFECT_NONE, false}},
         unchanged},
        {"the right bytes in a stream",
         [&] {
             return makeComObject<ForeignData, IDataObject>(format, [&](STGMEDIUM& medium) {
                 medium.tymed = TYMED_ISTREAM;
                 const std::string bytes = datumNaming(left.hwnd());
                 // TRUE makes the stream own the block and free it on its last release. The bytes
                 // are the correct ones, so the kind of medium is what the refusal turns on.
                 return succeeded(CreateStreamOnHGlobal(globalBlock(bytes.data(), bytes.size()),
                                                        TRUE, &medium.pstm));
             });
         },
         {{S::enter, 60, 0, DROPEFFECT_MOVE, DROPEFFECT_NONE, false},
          {S::drop, 60, 0, DROPEFFECT_MOVE, DROPEFFECT_NONE, false}},
         unchanged},
        {"another format only",
         [&] { return foreignBlock(RegisterClipboardFormatW(L"Some other format"), "1234"); },
         {{S::enter, 60, 0, DROPEFFECT_MOVE, DROPEFFECT_NONE, false},
          {S::drop, 60, 0, DROPEFFECT_MOVE, DROPEFFECT_NONE, false}},
         unchanged},
    };
    IDropTarget* target = left.dragDrop.dropTarget();
    const std::vector<CellColumn> initial = left.columns;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One target and one list serve all cases, so the column order and the arrows that a drop
        // leaves behind are put back before the next case.
        left.columns = initial;
        // The datum names the window but not the column; which column moves is the list's own
        // state, set by hand as no real drag runs. It is set for the foreign data too, so those
        // are not refused merely for want of a drag.
        ListStatePeer::columnDrag(left).draggedColumn =
            2;  // the left list is dragging its third column
        left.hideDropArrows();
        ComPtr<IDataObject> data = c.data();
        ASSERT_TRUE(data);
        for (const TargetStep& step : c.steps) {
            DWORD effect = step.allowed;
            const POINTL point = screenPoint(left, step.x, 10);
            HRESULT result = S_OK;
            switch (step.call) {
                case S::enter:
                    result = target->DragEnter(data.get(), step.keys, point, &effect);
                    break;
                case S::over:
                    result = target->DragOver(step.keys, point, &effect);
                    break;
                case S::leave:
                    result = target->DragLeave();
                    // DragLeave has no effect parameter; zero matches what the table holds for
                    // this step.
                    effect = 0;
                    break;
                case S::drop:
                    result = target->Drop(data.get(), step.keys, point, &effect);
                    break;
            }
            // A refusal is told through the effect, so the call itself returns S_OK even for
            // foreign data.
            EXPECT_EQ(result, S_OK) << "step " << step.call;
            EXPECT_EQ(effect, step.effect) << "step " << step.call << " at x " << step.x;
            EXPECT_EQ(arrowsShown(), step.arrows) << "step " << step.call << " at x " << step.x;
        }
        EXPECT_EQ(order(left), c.orderAfter);
    }
    ListStatePeer::columnDrag(left).draggedColumn = -1;
    EXPECT_EQ(order(right), unchanged);
}

TEST_F(DragObjects, TargetRefusesNullArgumentsAndADropWithoutEnter)
{
    IDropTarget* target = left.dragDrop.dropTarget();
    DWORD effect = DROPEFFECT_MOVE;
    const POINTL point = screenPoint(left, 60, 10);
    EXPECT_EQ(target->DragEnter(nullptr, 0, point, &effect), E_INVALIDARG);
    EXPECT_EQ(target->Drop(nullptr, 0, point, &effect), E_INVALIDARG);
    // With a dragged column, the list's own datum and a point that is good in the table above, the
    // missing DragEnter is what keeps this drop from moving anything.
    ListStatePeer::columnDrag(left).draggedColumn = 2;
    EXPECT_EQ(target->Drop(left.dragDrop.dataObject(), 0, point, &effect), S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    ListStatePeer::columnDrag(left).draggedColumn = -1;
    EXPECT_EQ(order(left), (std::vector<int32_t>{0, 1, 2, 3, 4}));
}

// Destroying the window ends the registration: the system and the list let go of the target.
TEST_F(DragObjects, DestroyingTheWindowLetsGoOfTheTarget)
{
    // This reference keeps the target alive past the window's end, so its count can still be read
    // then.
    auto target = ComPtr<IDropTarget>::share(left.dragDrop.dropTarget());
    target->AddRef();
    // COM has no call that reads the count, but Release returns what remains. Paired with the
    // AddRef before it, it gives the count without changing it.
    const ULONG whileRegistered = target->Release();
    DestroyWindow(left.hwnd());
    pumpMessages();
    target->AddRef();
    EXPECT_EQ(target->Release(), 1u) << "only this test's reference is left";
    // A lower bound, since how many references the system holds for a registered target is its own
    // affair.
    EXPECT_GE(whileRegistered, 3u) << "this test's, the list's and the system's";
    EXPECT_EQ(left.dragDrop.dropTarget(), nullptr);
    EXPECT_EQ(left.dragDrop.dataObject(), nullptr);
}

}  // namespace
