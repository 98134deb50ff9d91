#pragma once
// The paged grid of song buttons shown in place of the playlist. The grid,
// paging and draw order live in ButtonViewGrid::ButtonGrid, the look of a
// button in SongButtonLook; this control keeps one picture per button and an
// off-screen picture of itself, and copies from it to the screen.
#include <QImage>
#include <QList>
#include <QRect>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/Canvas.h"
#include "playlist/ButtonViewGrid.h"

class ButtonViewCanvas : public platform::Canvas {
  Q_OBJECT
 public:
  explicit ButtonViewCanvas(QWidget* parent = nullptr);
  bool bringToFrontOnClick = false;
  bool PositionEditingEnabled = false;

  // Events to the owner: whether pages exist above and below the displayed
  // page (raised by SetPageUpDownButton, the one about pages above first),
  // and after every layout pass.
  std::function<void()> PagesExistAboveCurrentPage;
  std::function<void()> NoPagesExistAboveCurrentPage;
  std::function<void()> PagesExistBelowCurrentPage;
  std::function<void()> NoPagesExistBelowCurrentPage;
  std::function<void()> ButtonLayoutChanged;

  ButtonViewGrid::ButtonGrid& Grid() { return mGrid; }
  const ButtonViewGrid::ButtonGrid& Grid() const { return mGrid; }

  // Builds the buttons anew for the canvas's present size (see
  // ButtonGrid::SetupButtons), paints their pictures and reports the pages.
  // The playing mark follows PlayingButton. The canvas is not repainted: the
  // caller shows the wanted page.
  void SetupButtons(const QStringList& titles, const QList<qint32>& positions, const QList<qint32>& colours,
                    qint32 size, qint32 columns);
  // Re-lays the song buttons for the canvas's new width (button view).
  void WidthChanged();
  // Re-lays the song buttons for the canvas's new size (button view).
  void UpdateButtonLayout();
  // Shows the buttons of Grid().DisplayedPage, repaints their pictures and
  // the canvas, and reports the pages.
  void ShowButtonsAppropriateForPage();
  void SetPageUpDownButton();

  // Rebuilds the picture of button n from its state. Numbers that are not a
  // button paint nothing. When no new picture can be had the old one stays.
  void PaintButton(qint32 n);
  // Repaints button n's picture and, once the canvas has been drawn, its
  // rectangle on screen at once.
  void RefreshPic(qint32 n);
  // Draws button n over the others; its number stays.
  void BringToFront(qint32 n);
  // Button n's present picture (null before its first paint or for no button).
  QImage Picture(qint32 n) const;

  // Marks button n (the button of playlist row n - 1) as the playing song;
  // 0 or a negative number clears the mark.
  void SetButtonPlaying(int n);
  int PlayingButton = 0;

 protected:
  // Every picture the canvas makes comes from here; a null image means no
  // memory for it.
  virtual QImage NewPicture(int width, int height);
  // Makes the off-screen picture match the canvas's size; false when it
  // cannot be had.
  bool PrepareBuffer();
  // Background and the visible buttons overlapping the region, into g.
  void Redraw(QPainter& g, const QRect& region);
  void paintEvent(QPaintEvent* event) override;
  void HandlePaint(QPainter& g) override;

 private:
  void PaintButtons(const QList<qint32>& numbers);
  void MarkPlaying();
  QRect PictureRectOf(qint32 n) const;

  ButtonViewGrid::ButtonGrid mGrid;
  std::vector<QImage> mPictures;  // element i is button number i + 1
  QImage mBuffer;
  QRect mPaintRegion;
};
