#pragma once
// The paged grid of song buttons shown in place of the playlist. The grid,
// paging and draw order live in ButtonViewGrid::ButtonGrid, the look of a
// button in SongButtonLook; this control keeps the pictures of the buttons it
// shows and an off-screen picture of itself, and copies from it to the
// screen. Pictures are made for the displayed page only, not while the canvas
// is hidden, and their bytes never pass the picture budget: one dropped for
// room is made again when it is drawn.
#include <QImage>
#include <QList>
#include <QRect>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/widgets/Canvas.h"
#include "playlist/ButtonViewGrid.h"

class QAction;
class QHideEvent;
class QMenu;
namespace platform {
class ListBox;
}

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
  // A press hit button n (it is now the only selected button).
  std::function<void(qint32 buttonNumber)> SongButtonPressed;
  // An ordinary press on a button less than 0.3 s after the previous
  // release. A press on empty space or a contextual press is never one: a
  // stray tap must not stop the running song and start another.
  std::function<void()> DoubleClick;

  // Where layout changes go: the owner's playlist rows (column 22) and its
  // button directory, which a layout pass rebuilds. SaveLayout applies the
  // owner's rule for keeping a layout change (song database or playlist
  // file); MarkToBeSaved marks the playlist, which every position change does.
  platform::ListBox* PlaylistRows = nullptr;
  platform::ListBox* Directory = nullptr;
  std::function<void()> SaveLayout;
  std::function<void()> MarkToBeSaved;

  // Pointer state: the button of the latest press (0 for none), the time of
  // the latest release (clock microseconds), the highest mask value that
  // still hits (the picture's alpha must be at least 255 minus it).
  qint32 mDragging = 0;
  qint64 LastClickTime = 0;
  int maskHitValue = 0;
  // The visible button drawn on top whose shape holds the point; it becomes
  // the selected button and is announced. 0 when none is hit.
  qint32 PicHit(int x, int y);
  // The menu of a contextual press on a button: page moves and colours.
  void HandleContextualClick();
  bool IsContextualClick() const { return mContextual; }

  // Selection and write-back of the layout.
  qint32 SelectedButtonNumber() const { return mGrid.SelectedButtonNumber(); }
  // Button n becomes the only selected button; any other number selects none.
  void SetButtonSelected(qint32 n);
  void SetButtonColorOnPlaylist(qint32 row, qint32 colour);
  void SetButtonPositionOnPlaylist(qint32 row, qint32 position);
  void SetButtonSizeOnPlaylist(qint32 size);
  void SetColumnCountOnPlaylist(qint32 columns);
  void UpdateButtonViewConfigurationStrings();
  // Gives button n position `to` (an insertion, see ButtonGrid), writes the
  // changed positions back, lays the grid out again and saves the layout.
  void MoveButtonPosition(qint32 n, qint32 to);
  // The commands both button menus give: button n to the first cell of the
  // next page or the last cell of the previous one, or a new colour for it
  // (repainted at once and written back).
  void SendToNextPage(qint32 n);
  void SendToPreviousPage(qint32 n);
  void ColourButton(qint32 n, qint32 colour);
  // Adds the six colour swatches (no caption, a picture of the colour) to a
  // menu; the one of colour `checked` carries a check mark (none for -1).
  static QList<QAction*> AddColourSwatches(QMenu& menu, qint32 checked);

  ButtonViewGrid::ButtonGrid& Grid() { return mGrid; }
  const ButtonViewGrid::ButtonGrid& Grid() const { return mGrid; }

  // Builds the buttons anew for the canvas's present size (see
  // ButtonGrid::SetupButtons), paints the pictures of the displayed page
  // (none while the canvas is hidden) and reports the pages.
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
  // A button that is not shown, or any button while the canvas is hidden,
  // only loses its old picture: it is made when it is next drawn.
  void PaintButton(qint32 n);
  // Repaints button n's picture and, once the canvas has been drawn, its
  // rectangle on screen at once.
  void RefreshPic(qint32 n);
  // Draws button n over the others; its number stays.
  void BringToFront(qint32 n);
  // Button n's present picture, made now for a visible button that has none;
  // null for a button of another page without one, or for no button.
  QImage Picture(qint32 n) const;

  // The pictures held: how many, their bytes, and the most bytes they may
  // take (the least recently drawn picture goes first to make room; one
  // picture larger than the budget is still kept alone).
  int PictureCount() const { return int(mHeld.size()); }
  qint64 PictureBytes() const { return mPictureBytes; }
  qint64 PictureBudget() const { return mPictureBudget; }
  void SetPictureBudget(qint64 bytes);
  static constexpr qint64 kDefaultPictureBudget = 32LL * 1024 * 1024;
  // Hiding the canvas drops its pictures and its off-screen picture.
  void setVisible(bool visible) override;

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
  // A hidden canvas keeps no pictures: not after hide(), nor while its window
  // is hidden.
  void hideEvent(QHideEvent* event) override;
  void HandlePaint(QPainter& g) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool HandleMouseDown(int x, int y) override;
  void HandleMouseDrag(int x, int y) override;
  void HandleMouseUp(int x, int y) override;

 private:
  void PaintButtons(const QList<qint32>& numbers);
  // Paints button n's picture now, shown or not.
  void PaintPicture(qint32 n);
  void MarkPlaying();
  QRect PictureRectOf(qint32 n) const;
  bool ShapeHolds(qint32 n, int x, int y) const;
  void RebuildDirectory();
  // False while the owner keeps the canvas hidden.
  bool MayDraw() const;
  // Button n's picture, painted first when it has none (empty for no button).
  const QImage& EnsurePicture(qint32 n);
  // The picture store follows the grid's button count.
  void MatchButtonCount();
  void Keep(qint32 n, const QImage& picture);
  void Drop(qint32 n);
  void DropAllPictures();
  void DropPicturesOfHiddenButtons();
  void MakeRoom(qint64 bytes, qint32 keep);

  ButtonViewGrid::ButtonGrid mGrid;
  std::vector<QImage> mPictures;  // element i is button number i + 1
  std::vector<quint64> mLastUse;  // element i: when button i + 1's picture was last drawn or made
  std::vector<qint32> mHeld;      // the buttons that hold a picture
  quint64 mUseCount = 0;
  qint64 mPictureBytes = 0;
  qint64 mPictureBudget = kDefaultPictureBudget;
  QImage mBuffer;
  QRect mPaintRegion;
  int mLastX = 0;
  int mLastY = 0;
  bool mContextual = false;
  // Counts the builds, so that a release after a rebuild moves nothing.
  quint64 mBuild = 0;
  quint64 mPressBuild = 0;
};
