#pragma once
#include <functional>
// The floating window that names, in large type, the song the Play command
// would start next, with an icon of how the current song ends.
#include <QString>
#include <QStringList>

#include "ui/controls/FloatingDisplayWindow.h"

namespace platform {
class Canvas;
}

class NextSongWindow : public FloatingDisplayWindow {
  Q_OBJECT
 public:
  explicit NextSongWindow(QWidget* parent = nullptr);

  // The one window of the class, created on first use (again after it closed).
  static NextSongWindow* Shared();
  // The open window, or nullptr (does not create one).
  static NextSongWindow* Existing();

  // What the window shows for a state of the main window.
  struct ShowState {
    int rowCount = 0;
    int selectedRow = -1;
    // The song the show goes on with, as the show engine reckons it from
    // the selection (-1: none).
    int nextRow = -1;
    QStringList titles;        // column 2 of each row
    QStringList endingModes;   // column 9 of each row
    bool showIsRunning = false;
    int indexOfPlayingSong = -1;
  };
  struct Shown {
    QString title;
    QString picture;  // empty: the icon area is cleared
  };
  // The main window's state as it is now, and the place it keeps whether
  // the window is shown (its ShowNextSongDisplay flag); the main window
  // installs both.
  static std::function<ShowState()>& ReadShowState;
  static std::function<void(bool on)>& Announced;

  static Shown WhatToShow(const ShowState& state);
  // The picture of an ending mode ("Off", "On", "LoopGo"...), ignoring case; empty when none.
  static QString EndingPicture(const QString& mode);

  platform::Canvas* SongTitleDisplay = nullptr;
  platform::Canvas* EndingIcon = nullptr;

  // Repaints the title and the icon from the main window's state as it is now
  // (the canvases are not erased first).
  void Refresh();
  // What the canvases drew at their last paint (empty before the first).
  Shown LastPainted() const { return painted_; }

  int SongNameTextSize() const { return songNameTextSize_; }

 protected:
  void SetAnnounced(bool on) override;
  void Event_Open() override;
  void Event_Resized() override;
  void Event_Resizing() override { Event_Resized(); }

 private:
  void SongTitleDisplay_Paint(QPainter& g);
  void EndingIcon_Paint(QPainter& g);
  int songNameTextSize_ = 50;
  Shown painted_;
};
