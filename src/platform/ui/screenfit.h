#pragma once
#include <QMargins>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

// The one rule of a window's size against the screen it opens on, which
// every window follows: the work windows (MdiForm), the dialogs, boxes,
// pickers and file dialogs (Msg::exec and the boxes of Msg), and the
// manual's window. Down to a 1024×768 screen a window opens whole: its frame
// with the title bar and its close box, and everything the clerk needs in
// it. A window larger than its room is made as large as the room; where its
// layout cannot give up that much (a fixed size, a row of controls that does
// not wrap), its contents go into a scroll area inside it, so that the
// window itself keeps to the room and scrolls.
namespace ScreenFit {

// What a window manager's frame may add around a top-level window: its
// borders and its title bar. A window not shown yet has no frame, so this is
// the larger of a fair allowance and the frame a framed top-level window
// shown now has.
QMargins frameAllowance();

// The screen a window opens on: that of the window it opens over (its
// parent's window, else the active window), else the primary screen.
QScreen* screenOf(const QWidget* window);

// The room a top-level window takes on the screen it opens on: the part of
// the screen the desktop leaves free (its panels off), less the frame.
QRect roomFor(const QWidget* window);

// Makes a top-level window fit its room before it shows (and moves one
// placed by hand, or shown already, so that its frame lies in the screen's
// free part).
void fit(QWidget* window);

// Makes a window fit a room of `room` (a work window the work area it shows
// in): its size kept within it, its contents scrolled where its layout
// cannot shrink that far. Whether the contents now scroll.
bool fitInto(QWidget* window, const QSize& room);

// The size a window takes before it shows: the size it was given, else the
// size its layout asks for.
QSize intendedSize(const QWidget* window);

} // namespace ScreenFit
