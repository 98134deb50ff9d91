#pragma once
// Small geometry helpers of the main window's layout code: a control's edges
// in window (content) coordinates, also for controls nested in the header
// panel, and the Song column's width as the pane operations handle it.
#include <QString>

class QWidget;
namespace platform {
class ListBox;
}

namespace layout {

// The control's left and top in window coordinates.
int Left(const QWidget* c);
int Top(const QWidget* c);
int Width(const QWidget* c);
int Height(const QWidget* c);
int Right(const QWidget* c);   // Left + Width
int Bottom(const QWidget* c);  // Top + Height

// Setters in window coordinates; each leaves the other three values alone.
void SetLeft(QWidget* c, int left);
void SetTop(QWidget* c, int top);
void SetWidth(QWidget* c, int width);
void SetHeight(QWidget* c, int height);
// "If changed" forms: assign only when the value differs.
void SetLeftIfChanged(QWidget* c, int left);
void SetTopIfChanged(QWidget* c, int top);
void SetWidthIfChanged(QWidget* c, int width);
void SetHeightIfChanged(QWidget* c, int height);

// The Song column of the playlist.
constexpr int SongColumn = 2;
// The entry of one column in a list's width text ("" when it has none).
QString ColumnWidthEntry(const QString& widths, int column);
// The width text with one column's entry replaced (missing entries become "0").
QString WithColumnWidthEntry(const QString& widths, int column, const QString& entry);
// Gives the column a fixed width in pixels (its actual width becomes `pixels`).
void SetColumnActualWidth(platform::ListBox* list, int column, int pixels);

}  // namespace layout
