#pragma once
// The main window's facet of the button view: switching views, paging, its
// keys, and the button layout kept in the playlist rows.
#include <QString>

#include "lyrics/RunWindowLyrics.h"

class RunWindowButtonView : public RunWindowLyrics {
 public:
  using RunWindowLyrics::RunWindowLyrics;

  bool ShowingButtonView = false;
  void ShowButtonView();
  void ShowPlaylistView();
  void HandlePageUpKeypress();
  void HandlePageDownKeypress();
  bool HandlePlayListKeypress(const QString& key);
  // "highest position,button size,columns" of a playlist file's button layout.
  static QString GetMaxButtonViewPositionUsed(const platform::FolderItem& file);

  // Button-view services of the playlist (rows' column 22 and the directory).
  void SetupButtonViewButtons();
  void SetupButtonViewDirectory();
  void SelectFirstButtonInButtonView();
  qint32 GetMaxButtonViewPositionCurrentlyUsed();
  bool CheckForDuplicateButtonViewPosition(qint32 position) const;
  void AddDefaultButtonViewConfigToDefaultPlaylist();
};
