#pragma once
// The General page of the preferences: show behaviour, the playlist's
// titles, columns and scroll speeds, and the update check. Every control
// stores its setting as it changes, so the page stores nothing on closing.
#include <QWidget>
#include <array>
#include <functional>

#include "preferences/ui/PrefsPage.h"

class AquaSwitch;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QToolButton;

// Two stacked arrow buttons; each click raises Up or Down. They take no
// keyboard focus.
class UpDownArrows : public QWidget {
 public:
  explicit UpDownArrows(QWidget* parent = nullptr);
  std::function<void()> Up;
  std::function<void()> Down;
  QToolButton* UpButton() const { return up_; }
  QToolButton* DownButton() const { return down_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QToolButton* up_;
  QToolButton* down_;
};

class GeneralPage : public PrefsPage {
 public:
  explicit GeneralPage(QWidget* parent = nullptr);

  void Load() override;

  // --- controls ------------------------------------------------------------
  QGroupBox* GroupBox15 = nullptr;  // "Play List"
  QGroupBox* GroupBox14 = nullptr;  // "Song Stopping Behavior"
  QGroupBox* GroupBox20 = nullptr;  // "Play List Scroll Speed"
  QGroupBox* GroupBox17 = nullptr;  // "Displayed Columns in Playlist"
  QGroupBox* GroupBox23 = nullptr;  // "Check for Updates"

  QCheckBox* FileValidityCheck = nullptr;
  QCheckBox* TimeRemaining = nullptr;
  QCheckBox* AutoOpenSequences = nullptr;
  QLabel* StaticText64 = nullptr;
  QCheckBox* StripLeadingNumbersCheckbox = nullptr;
  QCheckBox* SongStopBehavior1 = nullptr;

  QLabel* StaticText65 = nullptr;
  QLabel* StaticText66 = nullptr;
  QLabel* StaticText67 = nullptr;
  UpDownArrows* UpDownArrows1 = nullptr;
  QLabel* StaticText68 = nullptr;
  QLabel* StaticText69 = nullptr;
  QLabel* StaticText70 = nullptr;
  UpDownArrows* UpDownArrows2 = nullptr;
  QLabel* StaticText71 = nullptr;
  QLabel* StaticText72 = nullptr;
  QLabel* StaticText73 = nullptr;
  UpDownArrows* UpDownArrows3 = nullptr;

  std::array<AquaSwitch*, 13> ColumnDisplalySwitch{};
  std::array<QLabel*, 13> ColumnText{};
  QFrame* Separator1 = nullptr;

  QCheckBox* CheckForUpdatesCheckbox = nullptr;

  // --- handlers ------------------------------------------------------------
  void SongStopBehavior1_Open();
  void SongStopBehavior1_Action();
  void StripLeadingNumbersCheckbox_Open();
  void StripLeadingNumbersCheckbox_Action();
  void FileValidityCheck_Open();
  void FileValidityCheck_Action();
  void TimeRemaining_Open();
  void TimeRemaining_Action();
  void AutoOpenSequences_Open();
  void AutoOpenSequences_Action();
  void StaticText64_Open();
  void CheckForUpdatesCheckbox_Open();
  void CheckForUpdatesCheckbox_Action();

  void ColumnDisplalySwitch_Open(int index);
  void ColumnDisplalySwitch_Action(int index);

  void StaticText66_Open();
  void StaticText69_Open();
  void StaticText72_Open();
  void UpDownArrows1_Up();
  void UpDownArrows1_Down();
  void UpDownArrows2_Up();
  void UpDownArrows2_Down();
  void UpDownArrows3_Up();
  void UpDownArrows3_Down();

  // Writes each song's length, from its file, into the open playlist.
  void ReComputeSongLengths();

 private:
  void BuildPlayListGroup();
  void BuildStopGroup();
  void BuildScrollGroup();
  void BuildColumnsGroup();
  void BuildUpdatesGroup();
};
