// Qt keys to platform key codes (see KeyCodes.h).
#include "platform/qt/KeyCodes.h"

#include <QKeyEvent>

#include "platform/classlib/WindowEvents.h"

namespace qthost {

namespace {

// The virtual-key number of a key without its modifiers. Shifted symbols
// name the key they are typed on ('"' is the apostrophe key), since the
// platform counts Shift in the offset instead.
int virtualKey(int key, bool keypad) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;  // 'A'..'Z'
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return key;  // '0'..'9', keypad digits too
    // Qt numbers F1 to F24 without gaps, so the distance from Key_F1 carries over: F5 gives the
    // platform's F1 + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return classlib::Key::F1 + (key - Qt::Key_F1);
    // The keypad's operators have codes of their own and are tried before the main switch, where
    // Plus would come out as 187. Keypad keys not listed here, such as Enter or Home, go on to the
    // shared cases below.
    if (keypad) {
        switch (key) {
            case Qt::Key_Plus: return classlib::Key::KeypadPlus;
            case Qt::Key_Minus: return classlib::Key::KeypadMinus;
            case Qt::Key_Asterisk: return 106;
            case Qt::Key_Slash: return 111;
            // Some keyboard layouts have a comma on the keypad's decimal key, so both mean the
            // same key.
            case Qt::Key_Period: case Qt::Key_Comma: return 110;
            default: break;
        }
    }
    switch (key) {
        case Qt::Key_Backspace: return classlib::Key::Backspace;
        // Qt reports Shift+Tab as Key_Backtab. It is plain Tab here, and platformKeyCode() adds
        // the Shift.
        case Qt::Key_Tab: case Qt::Key_Backtab: return classlib::Key::Tab;
        case Qt::Key_Return: case Qt::Key_Enter: return classlib::Key::Enter;
        case Qt::Key_Escape: return classlib::Key::Esc;
        case Qt::Key_Space: return classlib::Key::Space;
        case Qt::Key_PageUp: return classlib::Key::PgUp;
        case Qt::Key_PageDown: return classlib::Key::PgDn;
        case Qt::Key_End: return classlib::Key::End;
        case Qt::Key_Home: return classlib::Key::Home;
        case Qt::Key_Left: return classlib::Key::Left;
        case Qt::Key_Up: return classlib::Key::Up;
        case Qt::Key_Right: return classlib::Key::Right;
        case Qt::Key_Down: return classlib::Key::Down;
        case Qt::Key_Insert: return classlib::Key::Insert;
        case Qt::Key_Delete: return classlib::Key::Delete;
        case Qt::Key_Pause: return 19;
        case Qt::Key_Print: return 44;
        // Shifted digits on the main keyboard.
        case Qt::Key_Exclam: return '1';
        case Qt::Key_At: return '2';
        case Qt::Key_NumberSign: return '3';
        case Qt::Key_Dollar: return '4';
        case Qt::Key_Percent: return '5';
        case Qt::Key_AsciiCircum: return '6';
        case Qt::Key_Ampersand: return '7';
        case Qt::Key_ParenLeft: return '9';
        case Qt::Key_ParenRight: return '0';
        // The symbol keys (OEM codes of a US layout).
        case Qt::Key_Semicolon: case Qt::Key_Colon: return 186;
        // Plus is typed on the = key, so Shift and + come to 187 + 256 = 443 in the end.
        case Qt::Key_Equal: case Qt::Key_Plus: return 187;
        case Qt::Key_Comma: case Qt::Key_Less: return 188;
        case Qt::Key_Minus: case Qt::Key_Underscore: return 189;
        case Qt::Key_Period: case Qt::Key_Greater: return 190;
        case Qt::Key_Slash: case Qt::Key_Question: return 191;
        case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: return 192;
        case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return 219;
        case Qt::Key_Backslash: case Qt::Key_Bar: return 220;
        case Qt::Key_BracketRight: case Qt::Key_BraceRight: return 221;
        case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return classlib::Key::Quote;
        // Shifted 8 on the main keyboard; the keypad's asterisk has already returned 106.
        case Qt::Key_Asterisk: return '8';
        default: return 0;
    }
}

}  // namespace

// Finds the key without modifiers first, then adds one offset for each modifier held. The offsets
// add up: Ctrl+Shift+A is 65 + 512 + 256 = 833.
int platformKeyCode(int qtKey, int qtModifiers) {
    const bool keypad = qtModifiers & Qt::KeypadModifier;
    const int base = virtualKey(qtKey, keypad);
    // Leaves before the offsets are added; otherwise a lone Shift would come out as 256, a code
    // without a key.
    if (!base) return 0;
    int code = base;
    // Backtab is Shift+Tab whether or not Qt reports the Shift.
    if ((qtModifiers & Qt::ShiftModifier) || qtKey == Qt::Key_Backtab) code += classlib::Key::ShiftOffset;
    if (qtModifiers & Qt::ControlModifier) code += classlib::Key::CtrlOffset;
    if (qtModifiers & Qt::AltModifier) code += classlib::Key::AltOffset;
    return code;
}

int platformKeyCode(const QKeyEvent& event) {
    // The modifier flags go over as a plain int, so the other overload can be called without a
    // QKeyEvent.
    return platformKeyCode(event.key(), static_cast<int>(event.modifiers()));
}

}  // namespace qthost
