#pragma once
// The dialog-resize mix-in: moves and sizes the controls of a resizable dialog as it grows or
// shrinks, keeps it from getting smaller than it started, and shows a size grip.
//
//     class CMainDlg : public CDialogImpl<CMainDlg>, public CDialogResize<CMainDlg> {
//     public:
//         static constexpr int IDD = 129;
//         static constexpr ResizeRow resizeMap[] = {
//             {IDOK, DLSZ_MOVE_X | DLSZ_MOVE_Y},
//             {1000, DLSZ_SIZE_X | DLSZ_SIZE_Y},
//         };
//         // table: ..., Row::chain<CDialogResize<CMainDlg>>(), ...
//         // in onInitDialog: initDialogResize();
//     };
//
// Conventions: T lists its controls in a public `static constexpr ResizeRow resizeMap[]`. Each
// control's rectangle is taken at initDialogResize, and every layout starts again from those
// rectangles with dx, dy = the client size's growth since then: DLSZ_MOVE_X moves by dx,
// DLSZ_SIZE_X widens by dx, and moving wins over sizing on the same axis (likewise for Y).
// processMessage handles WM_SIZE (no layout while minimised; the grip hides while maximised and
// shows again when restored) and WM_GETMINMAXINFO (the minimum tracking size), and nothing before
// initDialogResize has run; a row of T's own for WM_SIZE goes before the chain row and leaves
// `handled` false. Rows whose control does not exist are skipped. The grip is a SCROLLBAR with
// SBS_SIZEGRIP and control id DLSZ_GRIP_ID, moved along with the bottom-right corner.
// WM_DPICHANGED (a per-monitor dialog, which the system scales with its controls) rebuilds what
// the layout keeps from the start at the new DPI: each control's rectangle, the starting client
// size, the minimum size (the template's size at the new DPI) and the grip's size; the message
// still goes on to the system, whose new size then lays the controls out again.
#include <windows.h>

#include <iterator>
#include <vector>

namespace winlayer {

inline constexpr UINT DLSZ_SIZE_X = 0x1;
inline constexpr UINT DLSZ_SIZE_Y = 0x2;
inline constexpr UINT DLSZ_MOVE_X = 0x4;
inline constexpr UINT DLSZ_MOVE_Y = 0x8;

// Control id of the size grip that initDialogResize creates.
inline constexpr int DLSZ_GRIP_ID = 0x7FF0;

struct ResizeRow {
    int id;
    UINT flags;
};

// The layout rule for one control, with its rectangle in the parent's client coordinates when
// the layout started.
RECT resizedRect(const RECT& initial, UINT flags, int dx, int dy) noexcept;

// The window-independent part of the mix-in, shared by every T.
class DialogResizer {
public:
    DialogResizer() = default;
    DialogResizer(const DialogResizer&) = delete;
    DialogResizer& operator=(const DialogResizer&) = delete;

    void init(HWND target, const ResizeRow* rows, size_t count, bool withGrip,
              bool withMinTrackSize, DWORD forceStyle) noexcept;
    bool processMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                        LRESULT& result) noexcept;
    void layout(int clientWidth, int clientHeight) noexcept;
    // The starting layout, the minimum and the grip at another DPI (WM_DPICHANGED runs it).
    void dpiChanged(int newDpi) noexcept;
    HWND grip() const noexcept { return gripWindow; }
    // No caller yet: after a DPI change the smallest tracking size has to be read and scaled.
    SIZE minTrackSize() const noexcept { return minSize; }
    int dpi() const noexcept { return layoutDpi; }

private:
    struct Control {
        HWND window;
        UINT flags;
        RECT initial;
    };
    SIZE frameSizeOf(SIZE client) const noexcept;

    HWND dialog = nullptr;
    HWND gripWindow = nullptr;
    SIZE initialClient{};
    SIZE minSize{};  // {0, 0}: no minimum
    bool withMinimum = false;
    int layoutDpi = 96;  // the DPI the rectangles below are at
    std::vector<Control> controls;
};

template <class T>
class CDialogResize {
public:
    // Call from WM_INITDIALOG, once the controls exist.
    void initDialogResize(bool withGrip = true, bool withMinTrackSize = true,
                          DWORD forceStyle = WS_CLIPCHILDREN) noexcept
    {
        resizer.init(static_cast<T*>(this)->hwnd(), T::resizeMap, std::size(T::resizeMap), withGrip,
                     withMinTrackSize, forceStyle);
    }
    // Lays the controls out for the dialog's current client size. No caller yet: kept for the
    // relayout after a DPI change, once the controls have been measured again.
    void updateLayout() noexcept
    {
        RECT client{};
        GetClientRect(static_cast<T*>(this)->hwnd(), &client);
        resizer.layout(client.right, client.bottom);
    }
    HWND sizeGrip() const noexcept { return resizer.grip(); }
    // The layout at another DPI, then laid out for the dialog's current client size (a program's
    // own entry point for what WM_DPICHANGED does).
    void dpiChanged(int newDpi) noexcept
    {
        resizer.dpiChanged(newDpi);
        updateLayout();
    }
    SIZE minTrackSize() const noexcept { return resizer.minTrackSize(); }
    // The DPI the layout is kept at.
    int layoutDpi() const noexcept { return resizer.dpi(); }

    bool processMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                        LRESULT& result) noexcept
    {
        return resizer.processMessage(window, message, wParam, lParam, result);
    }

private:
    DialogResizer resizer;
};

}  // namespace winlayer
