// Events, key codes, levels and request numbers of the window layer.
//
// Event numbers below kFirstPrivateEvent are the window layer's own; any
// number from kFirstPrivateEvent up is a private event a procedure posts to
// itself (1023 styling refresh, 2127 font refresh, 7869 preview ...). Key codes
// are the platform's: the virtual-key number of the key, plus 256 with Shift,
// 512 with Ctrl and 1024 with Alt (Ctrl+Home is 548, Ctrl+' is 734).
#pragma once

namespace classlib {

namespace Event {
inline constexpr int None = 0;
// Field events (the event names a control).
inline constexpr int Accepted = 1;      // button pressed, entry accepted after typing, menu item chosen
inline constexpr int NewSelection = 2;  // list highlight, tab, drop-list item or spin value changed
inline constexpr int Selected = 3;      // the control has just received the cursor
inline constexpr int AlertKey = 4;      // an alert key was pressed (keyCode() tells which)
inline constexpr int GainFocus = 5;     // (window event when the field is 0)
inline constexpr int LoseFocus = 6;
inline constexpr int ScrollUp = 7;      // list scrolling, reported at once
inline constexpr int ScrollDown = 8;
inline constexpr int PageUp = 9;
inline constexpr int PageDown = 10;
inline constexpr int ScrollTop = 11;
inline constexpr int ScrollBottom = 12;
inline constexpr int ScrollDrag = 13;   // thumb dragged; the list's thumb position says where
inline constexpr int HeaderPressed = 14;  // a list column heading was clicked (column())
inline constexpr int Dragged = 15;
inline constexpr int Dropped = 16;
inline constexpr int Rejected = 17;     // a typed value did not fit the entry's picture
// Window events (field 0).
inline constexpr int OpenWindow = 30;
inline constexpr int CloseWindow = 31;
inline constexpr int CloseDown = 32;    // the application is shutting down
inline constexpr int Completed = 33;    // the window's OK was accepted after every field
inline constexpr int Timer = 34;
inline constexpr int Sized = 35;        // also a list's field event: it shows another count of rows (visibleRows)
inline constexpr int Moved = 36;
inline constexpr int Maximized = 37;
inline constexpr int Restored = 38;
}  // namespace Event

inline constexpr int kFirstPrivateEvent = 100;
inline bool isPrivateEvent(int event) { return event >= kFirstPrivateEvent; }

namespace Key {
inline constexpr int ShiftOffset = 256;
inline constexpr int CtrlOffset = 512;
inline constexpr int AltOffset = 1024;
inline constexpr int MouseLeft = 1;
inline constexpr int MouseRight = 2;
inline constexpr int MouseLeft2 = 5;  // left double-click
inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Enter = 13;
inline constexpr int Esc = 27;
inline constexpr int Space = 32;
inline constexpr int PgUp = 33;
inline constexpr int PgDn = 34;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Insert = 45;
inline constexpr int Delete = 46;
inline constexpr int KeypadPlus = 107;
inline constexpr int KeypadMinus = 109;
inline constexpr int F1 = 112;
inline constexpr int Quote = 222;  // the apostrophe key
inline constexpr int shift(int key) { return key + ShiftOffset; }
inline constexpr int ctrl(int key) { return key + CtrlOffset; }
inline constexpr int alt(int key) { return key + AltOffset; }
inline constexpr int F(int n) { return F1 + n - 1; }
inline constexpr int ShiftTab = Tab + ShiftOffset;
inline constexpr int CtrlEnter = Enter + CtrlOffset;
inline constexpr int CtrlHome = Home + CtrlOffset;
inline constexpr int CtrlEnd = End + CtrlOffset;
inline constexpr int FieldRecall = Quote + CtrlOffset;  // Ctrl+' = 734
inline constexpr int Ditto = 'H' + CtrlOffset;          // Ctrl+H: a form's own changes back after a refused save
// The key without Shift/Ctrl/Alt.
inline constexpr int base(int key) { return key & 0xFF; }
// A key code for a typed character: letters by their capital, Shift+letter adds 256.
inline int ofChar(char c) {
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if (c >= 'A' && c <= 'Z') return shift(c);
    return static_cast<unsigned char>(c);
}
}  // namespace Key

// What an override answers: go on, the event was handled here (the rest of the
// handling is skipped), or the window ends.
enum class Level { Benign = 0, Notify = 1, Fatal = 3 };

// Request and response numbers shared by every window procedure.
inline constexpr int RequestNone = 0;
inline constexpr int InsertRecord = 1;
inline constexpr int ChangeRecord = 2;
inline constexpr int DeleteRecord = 3;
inline constexpr int SelectRecord = 4;
inline constexpr int ViewRecord = 6;
inline constexpr int RequestCompleted = 1;
inline constexpr int RequestCancelled = 2;

// VCRRequest values a form hands back to its list.
namespace Vcr {
inline constexpr int None = 0;
inline constexpr int Forward = 1;
inline constexpr int Backward = 2;
inline constexpr int First = 3;
inline constexpr int Last = 4;
inline constexpr int PageForward = 5;
inline constexpr int PageBackward = 6;
inline constexpr int Insert = 7;
}  // namespace Vcr

}  // namespace classlib
