#pragma once
// Message tables: an ordered array of rows, each naming which message goes to which handler.
// dispatchMessageTable walks the rows from the top; the first row that matches runs, and when its
// handler leaves `handled` true the walk stops with the handler's result. A handler that sets
// `handled` to false lets the walk go on to the next rows, and past the last row the message goes
// to the window's default processing (the previous window procedure, or the dialog manager).
//
//     bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
//                               LRESULT& result) override {
//         using Row = MessageRow<CMyWnd>;
//         static constexpr Row table[] = {
//             Row::message(WM_CREATE, &CMyWnd::onCreate),
//             Row::messages(WM_MOUSEFIRST, WM_MOUSELAST, &CMyWnd::onMouse),
//             Row::command(IDOK, &CMyWnd::onOK),
//             Row::command(IDC_EDITOR, CBN_KILLFOCUS, &CMyWnd::onEditorFocusLost),
//             Row::notify(LN_ENDEDIT, &CMyWnd::onEndEdit),
//             Row::notify(IDC_EDITOR, DTN_CLOSEUP, &CMyWnd::onEditorClosed),
//             Row::chain<CDoubleBufferImpl<CMyWnd>>(),
//             Row::reflect(),
//         };
//         return dispatchMessageTable(*this, table, window, message, wParam, lParam, result);
//     }
//
// Handlers, by row kind (`handled` arrives true):
//   message, messages: LRESULT onX(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
//   command, commands: LRESULT onX(WORD code, WORD id, HWND control, bool& handled)
//   notify:            LRESULT onX(int id, NMHDR* header, bool& handled)
// A chain row hands the message to a mix-in base (or any base) B of the class through
// `bool B::processMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&)`, and a chainMember row to a member
// object with the same function; true there ends the walk. A reflect row sends the notifications
// that a child sends to its parent back to that child, with the message number raised by WMR_BASE
// (0x2000), and answers with the child's result; a message that names no child goes on down the
// table. command(id) and commands(low, high) match by control id whatever the notification code
// (WM_COMMAND from a menu or accelerator carries its command id the same way); command(id, code)
// matches only that notification code from that control. notify(code) matches the code from any
// control, notify(id, code) only from the control with that id. Inside a class template the chain
// rows are spelt Row::template chain<B>().
#include <windows.h>

#include <cstddef>
#include <type_traits>

namespace winlayer {

// Reflected messages: what a control receives when its parent reflects a notification.
inline constexpr UINT WMR_BASE = 0x2000;
constexpr UINT reflectedMessage(UINT message) noexcept { return WMR_BASE + message; }
inline constexpr UINT WMR_COMMAND = WMR_BASE + WM_COMMAND;
inline constexpr UINT WMR_NOTIFY = WMR_BASE + WM_NOTIFY;
inline constexpr UINT WMR_PARENTNOTIFY = WMR_BASE + WM_PARENTNOTIFY;
inline constexpr UINT WMR_DRAWITEM = WMR_BASE + WM_DRAWITEM;
inline constexpr UINT WMR_MEASUREITEM = WMR_BASE + WM_MEASUREITEM;
inline constexpr UINT WMR_COMPAREITEM = WMR_BASE + WM_COMPAREITEM;
inline constexpr UINT WMR_DELETEITEM = WMR_BASE + WM_DELETEITEM;
inline constexpr UINT WMR_VKEYTOITEM = WMR_BASE + WM_VKEYTOITEM;
inline constexpr UINT WMR_CHARTOITEM = WMR_BASE + WM_CHARTOITEM;
inline constexpr UINT WMR_HSCROLL = WMR_BASE + WM_HSCROLL;
inline constexpr UINT WMR_VSCROLL = WMR_BASE + WM_VSCROLL;
inline constexpr UINT WMR_CTLCOLORMSGBOX = WMR_BASE + WM_CTLCOLORMSGBOX;
inline constexpr UINT WMR_CTLCOLOREDIT = WMR_BASE + WM_CTLCOLOREDIT;
inline constexpr UINT WMR_CTLCOLORLISTBOX = WMR_BASE + WM_CTLCOLORLISTBOX;
inline constexpr UINT WMR_CTLCOLORBTN = WMR_BASE + WM_CTLCOLORBTN;
inline constexpr UINT WMR_CTLCOLORDLG = WMR_BASE + WM_CTLCOLORDLG;
inline constexpr UINT WMR_CTLCOLORSCROLLBAR = WMR_BASE + WM_CTLCOLORSCROLLBAR;
inline constexpr UINT WMR_CTLCOLORSTATIC = WMR_BASE + WM_CTLCOLORSTATIC;

// The child that a parent-bound notification concerns, or null when the message is not one of
// them or names no child (a menu's WM_COMMAND, a window's own scroll bar, a menu's WM_DRAWITEM).
HWND notificationChild(HWND parent, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

// Sends a parent-bound notification back to its child as reflectedMessage(message). False, and
// `result` untouched, when there is no such child.
bool reflectNotification(HWND parent, UINT message, WPARAM wParam, LPARAM lParam,
                         LRESULT& result) noexcept;

template <class C>
struct MessageRow {
    using Handler = LRESULT (C::*)(UINT number, WPARAM wParam, LPARAM lParam, bool& handled);
    using CommandHandler = LRESULT (C::*)(WORD code, WORD id, HWND control, bool& handled);
    using NotifyHandler = LRESULT (C::*)(int id, NMHDR* header, bool& handled);
    using Chain = bool (*)(C& self, HWND window, UINT number, WPARAM wParam, LPARAM lParam,
                           LRESULT& result);

    enum class Kind : unsigned char { messages, commands, notify, chain, reflect };
    static constexpr UINT_PTR anyId = ~UINT_PTR{0};
    static constexpr UINT anyCode = ~UINT{0};

    Kind kind = Kind::messages;
    UINT first = 0;         // first message, first command id, or notification code
    UINT last = 0;          // last message or last command id
    UINT_PTR from = anyId;  // notify: the sending control's id, anyId for every control
    UINT code = anyCode;    // commands: the notification code, anyCode for every code
    Handler handler = nullptr;
    CommandHandler commandHandler = nullptr;
    NotifyHandler notifyHandler = nullptr;
    Chain chainTo = nullptr;

    static constexpr MessageRow message(UINT number, Handler h) noexcept
    {
        return messages(number, number, h);
    }
    static constexpr MessageRow messages(UINT low, UINT high, Handler h) noexcept
    {
        MessageRow row;
        row.first = low;
        row.last = high;
        row.handler = h;
        return row;
    }
    static constexpr MessageRow command(UINT id, CommandHandler h) noexcept
    {
        return commands(id, id, h);
    }
    static constexpr MessageRow command(UINT id, WORD notificationCode, CommandHandler h) noexcept
    {
        MessageRow row = commands(id, id, h);
        row.code = notificationCode;
        return row;
    }
    static constexpr MessageRow commands(UINT low, UINT high, CommandHandler h) noexcept
    {
        MessageRow row;
        row.kind = Kind::commands;
        row.first = low;
        row.last = high;
        row.commandHandler = h;
        return row;
    }
    static constexpr MessageRow notify(int code, NotifyHandler h) noexcept
    {
        MessageRow row;
        row.kind = Kind::notify;
        row.first = static_cast<UINT>(code);
        row.notifyHandler = h;
        return row;
    }
    static constexpr MessageRow notify(UINT_PTR id, int code, NotifyHandler h) noexcept
    {
        MessageRow row = notify(code, h);
        row.from = id;
        return row;
    }
    template <class Base>
    static constexpr MessageRow chain() noexcept
    {
        static_assert(std::is_base_of_v<Base, C>, "chain<Base>: Base must be a base of the class");
        MessageRow row;
        row.kind = Kind::chain;
        row.chainTo = [](C& self, HWND window, UINT number, WPARAM wParam, LPARAM lParam,
                         LRESULT& result) {
            return static_cast<Base&>(self).processMessage(window, number, wParam, lParam, result);
        };
        return row;
    }
    template <auto member>
    static constexpr MessageRow chainMember() noexcept
    {
        MessageRow row;
        row.kind = Kind::chain;
        row.chainTo = [](C& self, HWND window, UINT number, WPARAM wParam, LPARAM lParam,
                         LRESULT& result) {
            return (self.*member).processMessage(window, number, wParam, lParam, result);
        };
        return row;
    }
    static constexpr MessageRow reflect() noexcept
    {
        MessageRow row;
        row.kind = Kind::reflect;
        return row;
    }

    // Runs this row for the message; false when it does not match or its handler declined.
    bool run(C& self, HWND window, UINT number, WPARAM wParam, LPARAM lParam, LRESULT& result) const
    {
        bool handled = true;
        switch (kind) {
            case Kind::messages:
                if (number < first || number > last)
                    return false;
                result = (self.*handler)(number, wParam, lParam, handled);
                return handled;
            case Kind::commands:
                if (number != WM_COMMAND || LOWORD(wParam) < first || LOWORD(wParam) > last ||
                    (code != anyCode && HIWORD(wParam) != code))
                    return false;
                result = (self.*commandHandler)(HIWORD(wParam), LOWORD(wParam),
                                                reinterpret_cast<HWND>(lParam), handled);
                return handled;
            case Kind::notify: {
                const auto* header = reinterpret_cast<NMHDR*>(lParam);
                if (number != WM_NOTIFY || header == nullptr || header->code != first ||
                    (from != anyId && header->idFrom != from))
                    return false;
                result = (self.*notifyHandler)(static_cast<int>(wParam),
                                               reinterpret_cast<NMHDR*>(lParam), handled);
                return handled;
            }
            case Kind::chain:
                return chainTo(self, window, number, wParam, lParam, result);
            case Kind::reflect:
                return reflectNotification(window, number, wParam, lParam, result);
        }
        return false;
    }
};

// Walks the rows in order; true when one of them handled the message, with its result.
template <class C, std::size_t N>
bool dispatchMessageTable(std::type_identity_t<C>& self, const MessageRow<C> (&rows)[N],
                          HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    for (const MessageRow<C>& row : rows) {
        if (row.run(self, window, message, wParam, lParam, result))
            return true;
    }
    return false;
}

}  // namespace winlayer
