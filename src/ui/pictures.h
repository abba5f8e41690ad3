#pragma once

#include <QPixmap>
#include <QString>

// The program's own pictures, drawn in code so they scale and need no files. A picture file in the
// program folder (logo.jpg, about.jpg, login.jpg) replaces the drawn one where the window says so.
namespace ui::pictures {

// Room board pictures 0..11: 0 vacant, 1 occupied, 2..9 further states, 10 and 11 a room with a
// Bluetooth lock, vacant and occupied. -1 or anything else gives a null pixmap.
QPixmap roomState(int index, int size = 48);
constexpr int kRoomStateCount = 12;

// Status bar pictures 0..5 (20 x 20): 0 idle, 1 encoder connected, 2 encoder not connected,
// 3 busy, 4 last write succeeded, 5 last write failed.
QPixmap statusBar(int index, int size = 20);
constexpr int kStatusBarCount = 6;

// The logo page's picture (600 x 400) and the login window's picture.
QPixmap logo();
QPixmap loginPicture();

// `fileName` in `folder` when it exists and loads, else a null pixmap.
QPixmap fromFolder(const QString &folder, const QString &fileName);

}  // namespace ui::pictures
