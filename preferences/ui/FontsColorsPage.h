#pragma once
// The Fonts & Colors page of the preferences window: the five colour swatches,
// the playlist text size and italics, the lyric font, sizes and re-colouring
// of pasted lyrics, and the button view's defaults.
#include <QColor>
#include <array>

#include "preferences/FontColorPrefsRules.h"
#include "preferences/ui/PrefsPage.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;

namespace platform {
class Canvas;
}

class FontsColorsPage : public PrefsPage {
 public:
  explicit FontsColorsPage(QWidget* parent = nullptr);

  void Load() override;
  void StoreOnClose() override;

  // --- controls ------------------------------------------------------------
  QGroupBox* GroupBox7 = nullptr;
  QLabel* StaticText17 = nullptr;
  QLabel* StaticText19 = nullptr;
  QLabel* StaticText20 = nullptr;
  QLabel* StaticText21 = nullptr;
  QLabel* StaticText61 = nullptr;
  platform::Canvas* Rectangle1 = nullptr;
  platform::Canvas* Rectangle3 = nullptr;
  platform::Canvas* Rectangle4 = nullptr;
  platform::Canvas* Rectangle5 = nullptr;
  platform::Canvas* Rectangle8 = nullptr;
  QGroupBox* GroupBox8 = nullptr;
  QComboBox* LyricSmallFontSizeMenu = nullptr;
  QComboBox* LyricLargeFontSizeMenu = nullptr;
  QLabel* StaticText10 = nullptr;
  QLabel* StaticText11 = nullptr;
  QComboBox* FontPopUp = nullptr;
  QLabel* StaticText12 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QGroupBox* GroupBox21 = nullptr;
  QLabel* StaticText74 = nullptr;
  QComboBox* PlayListFontSize = nullptr;
  QCheckBox* ItalicNames = nullptr;
  QGroupBox* GroupBox22 = nullptr;
  QLabel* StaticText14 = nullptr;
  QLabel* StaticText18 = nullptr;
  QLabel* StaticText33 = nullptr;
  QComboBox* ButtonViewSizePopup = nullptr;
  QComboBox* ButtonViewColumnsPopup = nullptr;
  QComboBox* ButtonViewColorPopup = nullptr;

  // A swatch's fill colour: while the window is open, the working copy of its setting.
  QColor FillColor(FontColorPrefsRules::Swatch swatch) const;
  platform::Canvas* Patch(FontColorPrefsRules::Swatch swatch) const;

  // --- handlers --------------------------------------------------------------
  void Rectangle1_Open();
  bool Rectangle1_MouseDown(int x, int y);
  void Rectangle1_MouseUp(int x, int y);
  void Rectangle3_Open();
  bool Rectangle3_MouseDown(int x, int y);
  void Rectangle3_MouseUp(int x, int y);
  void Rectangle4_Open();
  bool Rectangle4_MouseDown(int x, int y);
  void Rectangle4_MouseUp(int x, int y);
  void Rectangle5_Open();
  bool Rectangle5_MouseDown(int x, int y);
  void Rectangle5_MouseUp(int x, int y);
  void Rectangle8_Open();
  bool Rectangle8_MouseDown(int x, int y);
  void Rectangle8_MouseUp(int x, int y);

  void PlayListFontSize_Open();
  void PlayListFontSize_Change();
  void ItalicNames_Open();
  void ItalicNames_Action();
  void UpdateRowItalics();

  void FontPopUp_Open();
  void FontPopUp_Change();
  void LyricSmallFontSizeMenu_Open();
  void LyricSmallFontSizeMenu_Change();
  void LyricLargeFontSizeMenu_Open();
  void LyricLargeFontSizeMenu_Change();
  void CheckBox1_Open();
  void CheckBox1_Action();

  void ButtonViewColorPopup_Open();
  void ButtonViewSizePopup_Open();
  void ButtonViewColumnsPopup_Open();

 private:
  void OpenSwatch(FontColorPrefsRules::Swatch swatch);
  void ChooseColour(FontColorPrefsRules::Swatch swatch);
  // Hands a confirmed colour to the open windows that show it.
  void ApplyWaveformColour(FontColorPrefsRules::Swatch swatch, const QColor& colour);
  void ApplyLyricColour(FontColorPrefsRules::Swatch swatch, const QColor& colour);
  // Shows which font the lyric displays use for a stored font that is not installed.
  void ShowStandInFont(const QString& stored);
  void FitFontPopUp();

  std::array<QColor, 5> fill_;
  std::array<platform::Canvas*, 5> patches_{};
};
