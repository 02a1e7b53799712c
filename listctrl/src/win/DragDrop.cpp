#include "listctrl/win/DragDrop.h"

#include <cstring>
#include <utility>

namespace listctrl {

namespace {

// The first 32 bits of a window handle: all a handle carries, on every Windows.
uint32_t handleBits(HWND window) noexcept
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window));
}

// A tymed is a set of bits, so one common medium is enough: TYMED_HGLOBAL | TYMED_ISTREAM (1 | 4 =
// 5) and TYMED_HGLOBAL (1) share bit 1.
bool sharesMedium(const FORMATETC& a, const FORMATETC& b) noexcept
{
    return (a.tymed & b.tymed) != 0;
}

// The data in a format; a medium is taken over only from a call that succeeded (a failing object
// may leave anything in it).
bool fetch(IDataObject* data, FORMATETC format, OwnedMedium& medium) noexcept
{
    STGMEDIUM got{};
    if (winlayer::failed(data->GetData(&format, &got)))
        return false;
    // The move assignment first releases whatever medium held before, so a caller can reuse the
    // same variable for several formats.
    medium = OwnedMedium(got);
    return true;
}

}  // namespace

// ---- Owned formats and media ----------------------------------------------------------------------

OwnedFormat::OwnedFormat(const FORMATETC& format) noexcept : value(format)
{
    // The copied pointer still belongs to the caller's format. It is cleared first so that the
    // early return and a failed allocation both leave no borrowed device block here.
    value.ptd = nullptr;
    if (format.ptd == nullptr)
        return;
    // A target device that cannot be copied is left out: the format then stands for any device.
    if (auto* device = static_cast<DVTARGETDEVICE*>(CoTaskMemAlloc(format.ptd->tdSize))) {
        // tdSize counts the whole variable-length block, names and device mode included;
        // sizeof(DVTARGETDEVICE) would cut it short.
        std::memcpy(device, format.ptd, format.ptd->tdSize);
        value.ptd = device;
    }
}

// Copies first and swaps after, so the temporary leaves with the old value and its device block.
OwnedFormat& OwnedFormat::operator=(const OwnedFormat& other) noexcept
{
    if (this != &other) {
        OwnedFormat copied(other);
        std::swap(value, copied.value);
    }
    return *this;
}

// Hands the device block to the caller, who must free it with CoTaskMemFree. The other fields
// stay, so this object still describes the format, now for any device.
FORMATETC OwnedFormat::release() noexcept
{
    FORMATETC out = value;
    value.ptd = nullptr;
    return out;
}

OwnedMedium::OwnedMedium(OwnedMedium&& other) noexcept : value(other.value)
{
    // The source is emptied because both objects would otherwise release the same handle or
    // interface.
    other.value = STGMEDIUM{};
}

OwnedMedium& OwnedMedium::operator=(OwnedMedium&& other) noexcept
{
    if (this != &other) {
        reset();
        value = std::exchange(other.value, STGMEDIUM{});
    }
    return *this;
}

void OwnedMedium::reset() noexcept
{
    // A medium of type TYMED_NULL can still hold a reference in pUnkForRelease, so both fields are
    // tested. Clearing the value afterwards makes a second reset do nothing.
    if (value.tymed != TYMED_NULL || value.pUnkForRelease != nullptr)
        ReleaseStgMedium(&value);
    value = STGMEDIUM{};
}

// `out` stays empty unless the whole copy succeeded.
bool copyMedium(const STGMEDIUM& from, CLIPFORMAT format, STGMEDIUM& out) noexcept
{
    out = STGMEDIUM{};
    // The copy is built in a local, so each early return leaves the caller's medium empty rather
    // than half filled.
    STGMEDIUM to{};
    to.tymed = from.tymed;
    switch (from.tymed) {
        case TYMED_NULL:
            break;
        case TYMED_HGLOBAL:
        case TYMED_GDI:
        case TYMED_MFPICT:
        case TYMED_ENHMF:
            // These four kinds keep their handle in the same union, so hGlobal reads each of them.
            // The clipboard format tells OleDuplicateData what the handle is and how to duplicate
            // it.
            to.hGlobal = static_cast<HGLOBAL>(OleDuplicateData(from.hGlobal, format, 0));
            if (to.hGlobal == nullptr)
                return false;
            break;
        case TYMED_FILE: {
            if (from.lpszFileName == nullptr)
                return false;
            // The terminating null is copied too: a name of 5 characters takes (5 + 1) * 2 = 12
            // bytes. Only the name is duplicated, not the file it names.
            const size_t bytes = (wcslen(from.lpszFileName) + 1) * sizeof(wchar_t);
            to.lpszFileName = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
            if (to.lpszFileName == nullptr)
                return false;
            std::memcpy(to.lpszFileName, from.lpszFileName, bytes);
            break;
        }
        case TYMED_ISTREAM:
            if (from.pstm == nullptr)
                return false;
            // Streams and storages are shared by reference, not duplicated, so the copy and the
            // original see the same contents and the same seek position.
            to.pstm = from.pstm;
            to.pstm->AddRef();
            break;
        case TYMED_ISTORAGE:
            if (from.pstg == nullptr)
                return false;
            to.pstg = from.pstg;
            to.pstg->AddRef();
            break;
        default:
            return false;
    }
    to.pUnkForRelease = from.pUnkForRelease;
    if (to.pUnkForRelease != nullptr)
        to.pUnkForRelease->AddRef();
    out = to;
    return true;
}

// True only for a global-memory medium in the header format that holds this list's own handle
// bits, which tells its columns from another list's. The size is checked before the read; a larger
// block passes, since GlobalAlloc may round sizes up.
bool namesList(UINT headerFormat, HWND list, const FORMATETC& format,
               const STGMEDIUM& medium) noexcept
{
    if (format.cfFormat != headerFormat || medium.tymed != TYMED_HGLOBAL ||
        GlobalSize(medium.hGlobal) < sizeof(uint32_t))
        return false;
    winlayer::GlobalLockGuard<const uint32_t> datum(medium.hGlobal);
    return datum.get() != nullptr && *datum.get() == handleBits(list);
}

// ---- Drop source ------------------------------------------------------------------------------------

HRESULT CDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState)
{
    // Escape is tested first, so it cancels even while a button is held. The drag goes on while
    // either the left or the right button is down and becomes a drop once both are up.
    if (escapePressed)
        return DRAGDROP_S_CANCEL;
    if (keyState & (MK_LBUTTON | MK_RBUTTON))
        return S_OK;
    return DRAGDROP_S_DROP;
}

// This answer makes OLE show its standard cursor for the current effect.
HRESULT CDropSource::GiveFeedback(DWORD) { return DRAGDROP_S_USEDEFAULTCURSORS; }

// ---- Format enumerator --------------------------------------------------------------------------------

HRESULT CEnumFormatEtc::Next(ULONG count, FORMATETC* out, ULONG* fetched)
{
    // As COM enumerators require, the fetched count may be left out only when one element is asked
    // for, because then the return value alone says whether it was given.
    if (out == nullptr || (count != 1 && fetched == nullptr))
        return E_INVALIDARG;
    ULONG given = 0;
    while (given < count && cursor_ < formats_.size())
        out[given++] = formats_[cursor_++].copy();
    if (fetched != nullptr)
        *fetched = given;
    // A short run answers S_FALSE: with 3 formats and the cursor at 2, asking for 2 gives one,
    // sets fetched to 1 and leaves the cursor at 3.
    return given == count ? S_OK : S_FALSE;
}

HRESULT CEnumFormatEtc::Skip(ULONG count)
{
    // Comparing with what is left keeps the cursor within the array and avoids an overflowing sum.
    // With 5 formats and the cursor at 3, skipping 2 reaches the end with S_OK, while skipping 4
    // stops there with S_FALSE.
    const size_t left = formats_.size() - cursor_;
    if (count > left) {
        cursor_ = formats_.size();
        return S_FALSE;
    }
    cursor_ += count;
    return S_OK;
}

HRESULT CEnumFormatEtc::Reset()
{
    cursor_ = 0;
    return S_OK;
}

HRESULT CEnumFormatEtc::Clone(IEnumFORMATETC** out)
{
    if (out == nullptr)
        return E_POINTER;
    // The clone starts at the current cursor, not at the beginning. Its one reference passes to
    // the caller.
    auto clone = winlayer::makeComObject<CEnumFormatEtc, IEnumFORMATETC>(formats_, cursor_);
    *out = clone.release();
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// ---- Data object ----------------------------------------------------------------------------------------

HRESULT CDataObject::GetData(FORMATETC* format, STGMEDIUM* medium)
{
    if (format == nullptr || medium == nullptr)
        return E_INVALIDARG;
    *medium = STGMEDIUM{};
    // The first entry that matches format, aspect and medium decides the answer, even if it then
    // fails; later duplicates are not tried. formats_ and media_ run in parallel, so an index
    // names the same entry in both.
    for (size_t i = 0; i < formats_.size(); ++i) {
        const FORMATETC& entry = formats_[i].get();
        if (entry.cfFormat != format->cfFormat || entry.dwAspect != format->dwAspect ||
            !sharesMedium(entry, *format))
            continue;
        // A stored medium is copied, so the caller can release its result without touching the
        // stored one. An empty medium marks data that renderData makes on request.
        if (!media_[i].empty())
            return copyMedium(media_[i].get(), entry.cfFormat, *medium) ? S_OK : E_OUTOFMEMORY;
        if (renderData(entry, *medium))
            return S_OK;
        *medium = STGMEDIUM{};
        return DV_E_FORMATETC;
    }
    return DV_E_FORMATETC;
}

HRESULT CDataObject::GetDataHere(FORMATETC*, STGMEDIUM*) { return E_NOTIMPL; }

// Only the last entry's mismatch is reported when nothing matches.
HRESULT CDataObject::QueryGetData(FORMATETC* format)
{
    if (format == nullptr)
        return E_INVALIDARG;
    if (!(format->dwAspect & DVASPECT_CONTENT))
        return DV_E_DVASPECT;
    // This is also the answer when nothing is stored. With one global-memory entry, another
    // clipboard format in global memory gives DV_E_CLIPFORMAT, and a request for a stream gives
    // DV_E_TYMED.
    HRESULT answer = DV_E_TYMED;
    for (const OwnedFormat& stored : formats_) {
        const FORMATETC& entry = stored.get();
        const bool medium = sharesMedium(entry, *format);
        if (medium && entry.cfFormat == format->cfFormat)
            return S_OK;
        answer = medium ? DV_E_CLIPFORMAT : DV_E_TYMED;
    }
    return answer;
}

HRESULT CDataObject::GetCanonicalFormatEtc(FORMATETC* format, FORMATETC* out)
{
    if (out == nullptr)
        return E_INVALIDARG;
    if (format != nullptr) {
        *out = *format;
        // DATA_S_SAMEFORMATETC says that the device makes no difference to the data, and it goes
        // with a null target device.
        out->ptd = nullptr;
    }
    return DATA_S_SAMEFORMATETC;
}

// Appends even when the format is there already: GetData answers with the first entry.
HRESULT CDataObject::SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release)
{
    if (format == nullptr || medium == nullptr)
        return E_INVALIDARG;
    // With release set, the medium is taken over and the caller must not free it; otherwise the
    // caller keeps its own and a copy is stored.
    OwnedMedium kept;
    if (release)
        kept = OwnedMedium(*medium);
    else if (!copyMedium(*medium, format->cfFormat, *kept.put()))
        return E_OUTOFMEMORY;
    // Both arrays grow together, and only after the medium is secured, because GetData uses one
    // index for the two.
    formats_.emplace_back(*format);
    media_.push_back(std::move(kept));
    return S_OK;
}

HRESULT CDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    // Only formats that can be read are listed; asking for those that can be set answers
    // E_NOTIMPL.
    if (direction != DATADIR_GET)
        return E_NOTIMPL;
    *out = winlayer::makeComObject<CEnumFormatEtc, IEnumFORMATETC>(formats_).release();
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT CDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT CDataObject::DUnadvise(DWORD) { return E_NOTIMPL; }

HRESULT CDataObject::EnumDAdvise(IEnumSTATDATA**) { return OLE_E_ADVISENOTSUPPORTED; }

// The base class renders nothing, so an entry stored with an empty medium answers DV_E_FORMATETC
// unless a derived class overrides this.
bool CDataObject::renderData(const FORMATETC&, STGMEDIUM&) { return false; }

bool CDataObjectT::renderData(const FORMATETC& format, STGMEDIUM& medium)
{
    if (format.cfFormat != headerFormat_)
        return false;
    // The wrapper frees the block on each early return; ownership leaves it only at release below.
    winlayer::GlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, sizeof(uint32_t)));
    if (!memory)
        return false;
    {
        // The inner scope ends the lock before the handle is handed over, so the receiver gets an
        // unlocked block.
        winlayer::GlobalLockGuard<uint32_t> datum(memory.get());
        if (datum.get() == nullptr)
            return false;
        *datum.get() = handleBits(list_);
    }
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = memory.release();
    // With no release object, the block belongs to the receiver, whose ReleaseStgMedium frees it.
    medium.pUnkForRelease = nullptr;
    return true;
}

// ---- Drop target -----------------------------------------------------------------------------------------

CDropTarget::CDropTarget(HWND list) noexcept : list_(list)
{
    // The shell's helper draws the drag picture over the window. It is optional: if it cannot be
    // created, helper_ stays null and each use is skipped.
    CoCreateInstance(CLSID_DragDropHelper, nullptr, CLSCTX_INPROC_SERVER, IID_IDropTargetHelper,
                     reinterpret_cast<void**>(helper_.put()));
}

POINT CDropTarget::clientPoint(POINTL screen) const noexcept
{
    POINT point{screen.x, screen.y};
    ScreenToClient(list_, &point);
    return point;
}

// The effect goes in as offered or proposed and comes out as chosen. It is written back even when
// the result is false, so callers must look at the result too.
bool CDropTarget::chooseEffect(DWORD keyState, DWORD& effect) const noexcept
{
    DropEffect chosen = effect;
    const bool ok = chooseDropEffect(matched_, static_cast<int32_t>(keyState), chosen);
    effect = chosen;
    return ok;
}

// Releases the medium held since DragEnter as well as the match, so nothing of one drag reaches
// the next.
void CDropTarget::forgetMatch() noexcept
{
    matched_ = false;
    matchedFormat_ = FORMATETC{};
    enterMedium_.reset();
}

HRESULT CDropTarget::DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect)
{
    if (data == nullptr || effect == nullptr)
        return E_INVALIDARG;
    if (helper_) {
        POINT screen{point.x, point.y};
        helper_->DragEnter(list_, data, &screen, *effect);
    }
    forgetMatch();
    // The order of acceptedFormats_ is the order of preference: the first format the data object
    // really delivers wins. Its medium is kept because DragOver is not given the data object.
    for (const OwnedFormat& accepted : acceptedFormats_) {
        if (!fetch(data, accepted.get(), enterMedium_))
            continue;
        matched_ = true;
        matchedFormat_ = accepted.get();
        *effect = onDragEnter(matchedFormat_, enterMedium_.get(), keyState, clientPoint(point));
        break;
    }
    // Runs with or without a match. The hook's answer is only a proposal, which chooseEffect may
    // replace according to the keys held.
    chooseEffect(keyState, *effect);
    return S_OK;
}

HRESULT CDropTarget::DragOver(DWORD keyState, POINTL point, DWORD* effect)
{
    if (effect == nullptr)
        return E_INVALIDARG;
    if (helper_) {
        POINT screen{point.x, point.y};
        helper_->DragOver(&screen, *effect);
    }
    if (matched_ && !enterMedium_.empty())
        *effect = onDragOver(matchedFormat_, enterMedium_.get(), keyState, clientPoint(point));
    chooseEffect(keyState, *effect);
    return S_OK;
}

HRESULT CDropTarget::DragLeave()
{
    if (helper_)
        helper_->DragLeave();
    // The hook runs before the match is forgotten, and also when no format had matched.
    onDragLeave();
    forgetMatch();
    return S_OK;
}

// A drop that does nothing answers no effect, so no source deletes what it offered.
HRESULT CDropTarget::Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect)
{
    if (data == nullptr || effect == nullptr)
        return E_INVALIDARG;
    if (helper_) {
        POINT screen{point.x, point.y};
        helper_->Drop(data, &screen, *effect);
    }
    const bool chosen = chooseEffect(keyState, *effect);
    OwnedMedium medium;
    // The data is fetched again, in the format matched on entry, instead of using the medium kept
    // for hovering. The hook runs only if an effect was chosen, a format matched and this fetch
    // succeeded.
    if (chosen && matched_ && fetch(data, matchedFormat_, medium)) {
        if (!onDrop(matchedFormat_, medium.get(), *effect, clientPoint(point)))
            *effect = DROPEFFECT_NONE;
    } else {
        *effect = DROPEFFECT_NONE;
    }
    // OLE sends no DragLeave after a drop, so the match and its medium are let go here.
    forgetMatch();
    return S_OK;
}

// ---- Drag image ------------------------------------------------------------------------------------------

DragImage::DragImage(HWND list, int width, int height) noexcept : size_{width, height}
{
    if (width <= 0 || height <= 0)
        return;
    winlayer::WindowDC screen(list);
    if (screen.get() == nullptr)
        return;
    dc_ = winlayer::MemoryDC(screen.get());
    if (!dc_)
        return;
    // The bitmap is made compatible with the window's DC; a new memory DC holds a 1 by 1
    // monochrome bitmap, so compatibility with it would lose the colours.
    bitmap_.reset(CreateCompatibleBitmap(screen.get(), width, height));
    if (bitmap_)
        previous_ = SelectObject(dc_.get(), bitmap_.get());
}

DragImage::~DragImage()
{
    // GDI does not delete a bitmap that is selected into a DC, so the original one goes back
    // before the members are destroyed. A non-null previous_ means that ours is still selected.
    if (previous_ != nullptr)
        SelectObject(dc_.get(), previous_);
}

// Deselects the bitmap before giving it away, since the shell cannot use one still selected here.
// Drawing must be finished by then. The result is empty if the constructor could not make the
// bitmap.
winlayer::Bitmap DragImage::take() noexcept
{
    if (previous_ != nullptr)
        SelectObject(dc_.get(), std::exchange(previous_, nullptr));
    return std::move(bitmap_);
}

// ---- The list's part ---------------------------------------------------------------------------------------

bool CDragDrop::registerFormat() noexcept
{
    // Windows gives the same number for the same name in every process. A failure leaves 0, so the
    // next call tries again.
    if (headerFormat_ == 0)
        headerFormat_ = RegisterClipboardFormatW(L"HEADERCLIPBOARDFORMAT");
    return headerFormat_ != 0;
}

bool CDragDrop::registerTarget(HWND window, winlayer::ComPtr<CDropTarget> target) noexcept
{
    // RegisterDragDrop needs OLE initialised on this thread and fails for a window that already
    // has a target. Nothing is stored until it succeeds, so a failed call leaves this object as it
    // was.
    if (!target || winlayer::failed(RegisterDragDrop(window, target.get())))
        return false;
    window_ = window;
    target_ = std::move(target);
    // Registered formats lie between 0xC000 and 0xFFFF, so the number fits the 16-bit CLIPFORMAT.
    FORMATETC format{static_cast<CLIPFORMAT>(headerFormat_), nullptr, DVASPECT_CONTENT, -1,
                     TYMED_HGLOBAL};
    target_->acceptFormat(format);
    source_ = winlayer::makeComObject<CDropSource, IDropSource>();
    data_ = winlayer::makeComObject<CDataObjectT, IDataObject>(window, headerFormat_);
    // An empty medium: the datum is rendered afresh at every GetData.
    STGMEDIUM none{};
    if (data_)
        data_->SetData(&format, &none, TRUE);
    // True tells only that the target is registered. The source or data object may still be null,
    // and startColumnDrag then refuses to start.
    return true;
}

void CDragDrop::revoke() noexcept
{
    // OLE holds its own reference to the target until this call, which needs the window to exist
    // still. A second revoke finds target_ null and skips it.
    if (target_)
        RevokeDragDrop(window_);
    target_.reset();
    source_.reset();
    data_.reset();
    window_ = nullptr;
}

bool CDragDrop::startColumnDrag(DragImage& image, COLORREF transparent) noexcept
{
    if (!data_ || !source_)
        return false;
    winlayer::ComPtr<IDragSourceHelper> helper;
    CoCreateInstance(CLSID_DragDropHelper, nullptr, CLSCTX_INPROC_SERVER, IID_IDragSourceHelper,
                     reinterpret_cast<void**>(helper.put()));
    winlayer::Bitmap picture = image.take();
    if (helper && picture) {
        const SIZE size = image.size();
        SHDRAGIMAGE shown{size, POINT{size.cx / 2, size.cy / 2}, picture.get(), transparent};
        // The manager owns the bitmap only once it took it: then it is no longer ours to free.
        if (winlayer::succeeded(helper->InitializeFromBitmap(&shown, data_.get())))
            static_cast<void>(picture.release());
    }
    DWORD effect = DROPEFFECT_NONE;
    DoDragDrop(data_.get(), source_.get(), DROPEFFECT_MOVE, &effect);
    return true;
}

}  // namespace listctrl
