#include "timeline/ui/DragCanvas.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "platform/PictureRegistry.h"
#include "platform/TimelineArt.h"

namespace timeline {

namespace {

constexpr int kColourCount = 16;

const QString kCut = QStringLiteral("  Cut");
const QString kCopy = QStringLiteral("  Copy");
const QString kDelete = QStringLiteral("  Delete");
const QString kNewEvent = QStringLiteral("  New Event");
const QString kPaste = QStringLiteral("  Paste");

// The shared outline of every marker, read by the hit test.
const QImage& MarkerMaskImage() {
  static const QImage mask = Pictures::Get(QStringLiteral("EventMarkerMask")).toImage().convertToFormat(QImage::Format_RGB32);
  return mask;
}

// Only black mask pixels hit (the highest red value that still counts).
constexpr int kMaskHitValue = 0;

}  // namespace

const QString& DragCanvas::OutOfMemoryMessage() {
  static const QString text = QStringLiteral("Out of memory.");
  return text;
}

DragCanvas::DragCanvas(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  makeBuffer_ = [](QSize size) { return QImage(size, QImage::Format_ARGB32_Premultiplied); };
}

const QPixmap& DragCanvas::GetMarkerImage(int colour) {
  return Pictures::Get(Pictures::EventMarkerName(colour));
}

QColor DragCanvas::SwatchColour(int colour) { return Pictures::EventMarkerSwatch(colour); }

// ---- markers ---------------------------------------------------------------

int DragCanvas::AddPic(double time, int x, int colour) {
  DragPic pic;
  pic.x = x;
  pic.y = static_cast<int>(height() / 2.0);
  pic.FillColorNumber = colour;
  pic.image = GetMarkerImage(colour);
  pic.EventTime = time;
  mPics.push_back(pic);
  changedIds_.push_back(MarkerCount() - 1);
  return MarkerCount() - 1;
}

int DragCanvas::CreateNewEvent(int x) { return Host().PlaceNewEvent(Host().TimeAtX(x), NextEventColorNumber, false); }

int DragCanvas::CreateNewEventAtTime(double time, int colour, bool replaceNear) {
  return Host().PlaceNewEvent(time, colour, replaceNear);
}

int DragCanvas::CreateNewEventForChaseRecording(double time, int colour) {
  const int x = Host().XAtTime(time);
  return AddPic(time, x, colour);
}

void DragCanvas::RemoveMarker(int id) {
  if (id < 0 || id >= MarkerCount()) return;
  // The last one goes from where it stood; any other renumbers those above it.
  const bool last = id == MarkerCount() - 1;
  if (last) MarkerChanging(id);
  mPics.erase(mPics.begin() + id);
  ++markerEdits_;
  if (drag_ && drag_->Grabbed() == id) drag_.reset();
  if (last) {
    update();
  } else {
    RequestRepaint();
  }
}

QRect DragCanvas::BoxOf(const DragPic& pic) const {
  const QPixmap& glow = Pictures::Get(QStringLiteral("SelectedEventMarkerGlow"));
  const auto box = [&](const QPixmap& picture) {
    return QRect(pic.x - static_cast<int>(picture.width() / 2.0), pic.y - static_cast<int>(picture.height() / 2.0),
                 picture.width(), picture.height());
  };
  return box(pic.image) | box(glow);
}

void DragCanvas::MarkerChanging(int id) {
  // (a marker appended since the drawing left nothing there: its box is drawn again alike)
  leftBoxes_.push_back(BoxOf(mPics[static_cast<size_t>(id)]));
  changedIds_.push_back(id);
}

DragPic& DragCanvas::ChangeMarker(int id) {
  MarkerChanging(id);
  return mPics[static_cast<size_t>(id)];
}

void DragCanvas::AppendMarkers(int count, const DragPic& pic) {
  for (int k = 0; k < count; ++k) {
    mPics.push_back(pic);
    changedIds_.push_back(MarkerCount() - 1);
  }
}

void DragCanvas::DeleteAllMarkers() {
  mPics.clear();
  ++markerEdits_;
  drag_.reset();
  RequestRepaint();
}

void DragCanvas::UpdateMarkerPositions() {
  MarkerTrackHost& host = Host();
  for (DragPic& pic : mPics) pic.x = host.XAtTime(pic.EventTime);
  placed_ = true;
  RequestRepaint();
}

void DragCanvas::PlaceMarkers(const std::vector<int>& ids) {
  if (!placed_) {
    UpdateMarkerPositions();
    return;
  }
  MarkerTrackHost& host = Host();
  for (int id : ids)
    if (id >= 0 && id < MarkerCount()) ChangeMarker(id).x = host.XAtTime(mPics[static_cast<size_t>(id)].EventTime);
  update();
}

void DragCanvas::ClearMarkerSelections() {
  for (DragPic& pic : mPics) pic.Selected = false;
  markersChanged_ = true;
  ++markerEdits_;
  Host().MarkerSelectionChanged();
}

// ---- colours ---------------------------------------------------------------

void DragCanvas::ColorChanged(int id, int colour) {
  if (id < 0 || id >= MarkerCount()) return;
  mPics[id].FillColorNumber = colour;
  mPics[id].image = GetMarkerImage(colour);
  markersChanged_ = true;
  ++markerEdits_;
  Host().MarkerColorChanged(id, colour);
}

void DragCanvas::ChangeBatchOfMarkerColors(int colour) {
  for (int id = 0; id < MarkerCount(); ++id)
    if (mPics[id].Selected) ColorChanged(id, colour);
  RequestRepaint();
}

// ---- hit test and mouse ----------------------------------------------------

int DragCanvas::MarkerAt(int x, int y) const {
  const QImage& mask = MarkerMaskImage();
  for (int id = MarkerCount() - 1; id >= 0; --id) {
    const DragPic& pic = mPics[id];
    const int halfW = static_cast<int>(pic.image.width() / 2.0);
    const int halfH = static_cast<int>(pic.image.height() / 2.0);
    if (std::abs(x - pic.x) >= halfW || std::abs(y - pic.y) >= halfH) continue;
    const int mx = x - pic.x + halfW, my = y - pic.y + halfH;
    if (mx >= mask.width() || my >= mask.height()) continue;
    if (qRed(mask.pixel(mx, my)) <= kMaskHitValue) return id;
  }
  return -1;
}

int DragCanvas::PicHit(int x, int y, bool shift) {
  if (DragTakingPlace) return -1;
  draggingIndex_ = MarkerAt(x, y);
  if (draggingIndex_ < 0) return -1;
  DragPic& pic = mPics[draggingIndex_];
  ++markerEdits_;
  if (shift) {
    pic.Selected = !pic.Selected;
  } else if (!pic.Selected) {
    // One change: the others go and this one comes, reported once below.
    for (DragPic& other : mPics) other.Selected = false;
    pic.Selected = true;
  }
  RequestRepaint();
  Host().MarkerSelectionChanged();
  return draggingIndex_;
}

void DragCanvas::ContextualClick(const QPoint& pos, bool shift, const QPoint& globalPos) {
  drag_.reset();
  const int hit = PicHit(pos.x(), pos.y(), shift);
  if (hit < 0) ClearMarkerSelections();
  menuPoint_ = globalPos;
  if (hit >= 0)
    HandleContextualClick();
  else
    HandleBackgroundContextualClick(pos.x());
}

void DragCanvas::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  if (event->button() == Qt::RightButton) {
    ContextualClick(p, shift, event->globalPosition().toPoint());
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  drag_.reset();
  beingDragged_ = false;
  const int hit = PicHit(p.x(), p.y(), shift);
  if (hit < 0) {
    // An empty spot only clears the selection: no drag, no release.
    ClearMarkerSelections();
    return;
  }
  drag_.emplace(hit, p.x(), p.y());
}

void DragCanvas::contextMenuEvent(QContextMenuEvent* event) {
  // The right button is handled at its press; this is the Menu key.
  if (event->reason() != QContextMenuEvent::Keyboard) return;
  const QPoint p = rect().contains(event->pos()) ? event->pos() : QPoint(width() / 2, height() / 2);
  ContextualClick(p, event->modifiers() & Qt::ShiftModifier, mapToGlobal(p));
}

void DragCanvas::mouseMoveEvent(QMouseEvent* event) {
  if (!drag_ || !(event->buttons() & Qt::LeftButton)) return;
  const QPoint p = event->position().toPoint();
  const int before = drag_->Offset();
  if (!drag_->Step(p.x(), p.y())) return;
  const int dx = drag_->Offset() - before;
  // The pressed marker moves only when it is selected (a Shift-press may
  // have deselected it); there is no limit at the track's ends.
  for (DragPic& pic : mPics)
    if (pic.Selected) pic.x += dx;
  placed_ = false;
  RequestRepaint();
  beingDragged_ = true;
  Host().DraggingMarker(draggingIndex_);
}

void DragCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (!drag_ || event->button() != Qt::LeftButton) return;
  const MarkerDrag drag = *drag_;
  drag_.reset();
  ++markerEdits_;
  std::vector<int> ids;
  for (int id = 0; id < MarkerCount(); ++id) {
    if (!mPics[id].Selected) continue;
    // Only a real drag re-times: a click leaves every time where it was.
    if (drag.Dragged()) mPics[id].EventTime = Host().TimeAtX(mPics[id].x);
    ids.push_back(id);
  }
  Host().MarkerDraggingStopped(ids, drag);
  if (!drag.Dragged() && !(event->modifiers() & Qt::ShiftModifier)) {
    // A plain click on one of several selected markers leaves it alone selected.
    bool changed = false;
    for (int id = 0; id < MarkerCount(); ++id) {
      const bool selected = id == draggingIndex_;
      changed = changed || mPics[id].Selected != selected;
      mPics[id].Selected = selected;
    }
    if (changed) Host().MarkerSelectionChanged();
  }
  beingDragged_ = false;
  RequestRepaint();
}

// ---- menus -----------------------------------------------------------------

QAction* DragCanvas::RunMenu(QMenu& menu) {
  const QPoint at = menuPoint_.isNull() ? QCursor::pos() : menuPoint_;
  if (runMenu_) return runMenu_(menu, at);
  return menu.exec(at);
}

void DragCanvas::HandleContextualClick() {
  QMenu menu(this);
  QMenu* colours = menu.addMenu(QStringLiteral("Color"));
  std::vector<QAction*> swatches;
  for (int k = 0; k < kColourCount; ++k) {
    QPixmap swatch(50, 16);
    swatch.fill(SwatchColour(k));
    swatches.push_back(colours->addAction(QIcon(swatch), QString()));
  }
  menu.addAction(QIcon(Pictures::Get(QStringLiteral("CutIconImage"))), kCut);
  menu.addAction(QIcon(Pictures::Get(QStringLiteral("CopyIconImage"))), kCopy);
  menu.addAction(QIcon(Pictures::Get(QStringLiteral("DeleteMenuImage"))), kDelete);
  QAction* chosen = RunMenu(menu);
  if (!chosen) return;
  const QString text = chosen->text();
  if (text == kCopy) {
    Host().ContextualCopy();
  } else if (text == kCut) {
    Host().ContextualCut();
  } else if (text == kDelete) {
    Host().ContextualClear();
  } else {
    for (int k = 0; k < static_cast<int>(swatches.size()); ++k)
      if (swatches[k] == chosen) ChangeBatchOfMarkerColors(k);
  }
}

void DragCanvas::HandleBackgroundContextualClick(int x) {
  QMenu menu(this);
  if (EventIsSelectedForInsertion) menu.addAction(QIcon(Pictures::Get(QStringLiteral("AddMenuImage"))), kNewEvent);
  if (ClipboardHasContents) menu.addAction(QIcon(Pictures::Get(QStringLiteral("PasteIconImage"))), kPaste);
  QAction* chosen = RunMenu(menu);
  if (!chosen) return;
  if (chosen->text() == kNewEvent) {
    CreateNewEvent(x);
  } else if (chosen->text() == kPaste) {
    Host().ContextualPaste(x);
  }
}

// ---- painting --------------------------------------------------------------

void DragCanvas::RequestRepaint() {
  markersChanged_ = true;
  update();
}

bool DragCanvas::PrepareBuffer() {
  if (!mBuffer.isNull() && mBuffer.size() == size()) return true;
  mBuffer = makeBuffer_(size());
  markersChanged_ = true;  // a new buffer holds no drawing
  return !mBuffer.isNull();
}

const DragCanvas::PictureFacts& DragCanvas::FactsOf(qint64 key, const QPixmap& picture) const {
  if (auto known = facts_.find(key); known != facts_.end()) return known->second;
  PictureFacts facts{picture.width(), picture.height(), static_cast<int>(picture.width() / 2.0),
                     static_cast<int>(picture.height() / 2.0), -1};
  // A picture drawn at its own size whose every pixel is opaque or clear
  // paints exactly its opaque pixels, whatever lies under it.
  if (!picture.isNull() && picture.devicePixelRatio() == 1) {
    const QImage opaque = picture.toImage().convertToFormat(QImage::Format_Alpha8);
    bool allOrNothing = !opaque.isNull();
    for (int y = 0; allOrNothing && y < opaque.height(); ++y) {
      const uchar* line = opaque.constScanLine(y);
      allOrNothing = std::all_of(line, line + opaque.width(), [](uchar a) { return a == 0 || a == 255; });
    }
    if (allOrNothing) {
      const auto same = std::find(coverMasks_.begin(), coverMasks_.end(), opaque);
      facts.coverGroup = static_cast<int>(same - coverMasks_.begin());
      if (same == coverMasks_.end()) coverMasks_.push_back(opaque);
    }
  }
  return facts_.emplace(key, facts).first->second;
}

std::vector<DragCanvas::Draw> DragCanvas::PlanDrawing(const QRect& area, const std::vector<int>* among) const {
  std::vector<Draw> plan;
  if (area.isEmpty()) return plan;
  const QPixmap& glow = Pictures::Get(QStringLiteral("SelectedEventMarkerGlow"));
  const qint64 glowKey = glow.cacheKey();
  const PictureFacts& glowFacts = FactsOf(glowKey, glow);
  // At zoom 1 thousands of markers share a pixel column. A picture that a
  // later one of the same opaque pixels covers at the same place would be
  // painted over entirely, so it is left out: taken from the last marker
  // back, a place is marked once a picture of its group is drawn there.
  // Places are marked on a grid round the area that holds the top-left of
  // every picture reaching into it; beyond it (a larger picture) nothing
  // is left out.
  const int margin = std::max(glowFacts.width, glowFacts.height) + 1;
  const QRect grid = area.adjusted(-margin, -margin, margin, margin);
  const size_t columns = static_cast<size_t>(grid.width()), rows = static_cast<size_t>(grid.height());
  // Only the grids of the groups met so far are cleared (the scratch keeps
  // the size of the whole track's, far larger than a part's).
  size_t cleared = 0;
  const auto paintedOver = [&](int group, int x, int y) {
    const size_t column = static_cast<size_t>(x - grid.left()), row = static_cast<size_t>(y - grid.top());
    if (group < 0 || column >= columns || row >= rows) return false;
    const size_t cell = (static_cast<size_t>(group) * rows + row) * columns + column;
    if (cell >= cleared) {
      const size_t upTo = (static_cast<size_t>(group) + 1) * rows * columns;
      if (covered_.size() < upTo) covered_.resize(upTo);
      std::fill(covered_.begin() + static_cast<std::ptrdiff_t>(cleared),
                covered_.begin() + static_cast<std::ptrdiff_t>(upTo), 0);
      cleared = upTo;
    }
    if (covered_[cell]) return true;
    covered_[cell] = 1;
    return false;
  };
  // The box of a picture w x h centred on a marker reaches into the area
  // (QRect::intersects, taken apart: this runs once for every marker).
  const int areaLeft = area.left(), areaRight = area.left() + area.width();
  const int areaTop = area.top(), areaBottom = area.top() + area.height();
  // A marker is drawn when its picture reaches into the track; each of its
  // pictures is put down when it reaches into the area.
  const int trackRight = width(), trackBottom = height();
  const auto reaches = [&](int left, int top, int w, int h) {
    return left < areaRight && left + w > areaLeft && top < areaBottom && top + h > areaTop;
  };
  int widest = 0;
  const int glowHalfW = static_cast<int>(glowFacts.width / 2.0), glowHalfH = static_cast<int>(glowFacts.height / 2.0);
  const int looked = among ? static_cast<int>(among->size()) : MarkerCount();
  for (int k = 0; k < looked; ++k) {
    const int id = among ? (*among)[static_cast<size_t>(k)] : MarkerCount() - 1 - k;
    const DragPic& pic = mPics[static_cast<size_t>(id)];
    const PictureFacts& facts = FactsOf(pic.image.cacheKey(), pic.image);
    const int left = pic.x - facts.halfWidth, top = pic.y - facts.halfHeight;
    widest = std::max(widest, facts.width);
    if (facts.width <= 0 || facts.height <= 0 || left >= trackRight || left + facts.width <= 0 || top >= trackBottom ||
        top + facts.height <= 0)
      continue;
    // Backwards: the marker first, then the glow drawn under it.
    if (reaches(left, top, facts.width, facts.height) && !paintedOver(facts.coverGroup, left, top))
      plan.push_back({&pic.image, QPoint(left, top), QSize(facts.width, facts.height)});
    if (!pic.Selected) continue;
    const int glowLeft = pic.x - glowHalfW, glowTop = pic.y - glowHalfH;
    if (reaches(glowLeft, glowTop, glowFacts.width, glowFacts.height) &&
        !paintedOver(glowFacts.coverGroup, glowLeft, glowTop))
      plan.push_back({&glow, QPoint(glowLeft, glowTop), QSize(glowFacts.width, glowFacts.height)});
  }
  // A plan of every marker knows the widest picture among them.
  if (!among) pictureReach_ = std::max(widest, glowFacts.width) / 2 + 2;
  std::reverse(plan.begin(), plan.end());
  return plan;
}

void DragCanvas::DrawMarkers(QPainter& g, QSize size, const std::vector<Draw>& plan, const QRegion* only) {
  if (only) g.setClipRegion(*only);
  g.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  g.setPen(QColor(0xD0, 0xD0, 0xD0));
  g.drawLine(size.width() - 1, 0, size.width() - 1, size.height());
  for (const Draw& d : plan)
    if (!only || only->intersects(QRect(d.at, d.size))) g.drawPixmap(d.at, *d.picture);
}

std::vector<std::vector<int>> DragCanvas::MarkersNear(const std::vector<QRect>& parts) const {
  std::vector<std::vector<int>> nearEach(parts.size());
  if (parts.empty()) return nearEach;
  const int from = parts.front().left() - pictureReach_, to = parts.back().right() + 1 + pictureReach_;
  for (int id = MarkerCount() - 1; id >= 0; --id) {
    const int x = mPics[static_cast<size_t>(id)].x;
    if (x < from || x > to) continue;
    auto part = std::partition_point(parts.begin(), parts.end(),
                                     [&](const QRect& r) { return r.right() + 1 + pictureReach_ < x; });
    for (; part != parts.end() && part->left() - pictureReach_ <= x; ++part)
      nearEach[static_cast<size_t>(part - parts.begin())].push_back(id);
  }
  return nearEach;
}

void DragCanvas::DrawChangedMarkers() {
  // Where the markers that changed alone stood and stand, each part planned
  // from the markers that reach into it.
  QRegion area;
  for (const QRect& box : leftBoxes_) area += box;
  for (int id : changedIds_)
    if (id >= 0 && id < MarkerCount()) {
      const DragPic& pic = mPics[static_cast<size_t>(id)];
      area += BoxOf(pic);
      pictureReach_ = std::max(pictureReach_, pic.image.width() / 2 + 2);
    }
  area &= rect();
  // The parts: the boxes, those that overlap in x joined.
  std::vector<QRect> parts(area.begin(), area.end());
  std::sort(parts.begin(), parts.end(), [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
  std::vector<QRect> joined;
  for (const QRect& box : parts) {
    if (!joined.empty() && box.left() <= joined.back().right() + 1)
      joined.back() |= box;
    else
      joined.push_back(box);
  }
  const std::vector<std::vector<int>> near = MarkersNear(joined);
  QPainter g(&mBuffer);  // one painter for every part
  for (size_t p = 0; p < joined.size(); ++p) {
    const QRegion only(joined[p]);
    DrawMarkers(g, mBuffer.size(), PlanDrawing(joined[p], &near[p]), &only);
  }
}

void DragCanvas::paintEvent(QPaintEvent*) {
  if (!PrepareBuffer()) {
    // No buffer this time: skip the drawing, keep the markers, and say so
    // once for a run of failed paints (every paint of it would fail alike).
    if (!bufferFailing_) {
      bufferFailing_ = true;
      Host().OutOfMemory();
    }
    return;
  }
  bufferFailing_ = false;
  // A paint that changes nothing on the track (the playhead's, a second
  // paint of one edit) finds the drawing in the buffer; a few markers that
  // changed alone are drawn again round them; anything else draws all.
  const qint64 glow = Pictures::Get(QStringLiteral("SelectedEventMarkerGlow")).cacheKey();
  const bool single = !changedIds_.empty() || !leftBoxes_.empty();
  constexpr size_t kFewChanges = 64;
  if (markersChanged_ || glow != plannedGlow_ || changedIds_.size() > kFewChanges) {
    QPainter g(&mBuffer);
    DrawMarkers(g, mBuffer.size(), PlanDrawing(rect()), nullptr);
    markersChanged_ = false;
    plannedGlow_ = glow;
  } else if (single) {
    DrawChangedMarkers();
  }
  leftBoxes_.clear();
  changedIds_.clear();
  QPainter screen(this);
  screen.drawImage(0, 0, mBuffer);
}

}  // namespace timeline
