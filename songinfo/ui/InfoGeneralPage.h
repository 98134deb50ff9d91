#pragma once
// The song information window's General page: the facts of the song's file,
// and the title, artist, user category and play count, which every edit
// writes at once into the edited row and the song's database record.
#include "songinfo/ui/InfoPages.h"
#include "songinfo/SongFacts.h"

class QLabel;
class QLineEdit;
class UpDownArrows;

class InfoGeneralPage : public InfoPage {
 public:
  InfoGeneralPage(InfoWindow* window, QWidget* content);

  // The value controls, by the layout's names.
  QLineEdit* SongTitle = nullptr;
  QLabel* PlayingTime = nullptr;
  QLabel* Kind = nullptr;
  QLabel* SongFormat = nullptr;
  QLabel* FileSize = nullptr;
  QLabel* DateModified = nullptr;
  QLabel* BitRate = nullptr;
  QLabel* SampleRate = nullptr;
  QLabel* Channels = nullptr;
  QLabel* ID3Tag = nullptr;
  QLabel* EncodedWith = nullptr;
  QLabel* PlayCount = nullptr;
  UpDownArrows* CountChanger = nullptr;
  QLabel* LastPlayedDate = nullptr;
  QLineEdit* UserCategory = nullptr;
  QLineEdit* Artist = nullptr;
  QLabel* FileLocation = nullptr;

  // The opening's share of this page: the title, the kept facts and the
  // file's facts.
  void ShowFacts(const QString& title, const SongFacts::KeptFacts& kept, const SongFacts::FileFacts& file);

  void SongTitle_TextChange();
  void UserCategory_TextChange();
  void Artist_TextChange();
  void CountChanger_Up();
  void CountChanger_Down();

 private:
  QLabel* ValueLabel(const QString& name, const QRect& bounds, const QString& text);
  QLabel* CaptionLabel(const QString& name, int top, const QString& caption);
  QLineEdit* EditField(const QString& name, const QRect& bounds);
  // Writes the count into the label, the row and the database.
  void StoreCount(qint64 count);
};
