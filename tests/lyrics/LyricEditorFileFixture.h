#pragma once
// What the lyrics editor's file tests and its window tests share: the files
// they open, the rows those give, and a lyric files folder to put them in
// and read back (over the folder of either kind of test).
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <map>
#include <ostream>
#include <vector>

#include "lyrics/LyricEditorFile.h"
#include "lyrics/LyricFile.h"
#include "lyrics/LyricRichText.h"
#include "tests/support/TestSupport.h"

// Lets GoogleTest show results in failure messages.
inline void PrintTo(const LyricEditorFile::QuitResult& result, std::ostream* os) {
  static const char* const names[] = {"Saved", "Emptied", "Kept", "Failed"};
  *os << "{" << names[static_cast<int>(result.outcome)] << ", mayClose " << result.mayClose << "}";
}

namespace lyricfixture {

using Outcome = LyricEditorFile::Outcome;
using Result = LyricEditorFile::QuitResult;
using Rows = std::vector<LyricRow>;
using Files = std::map<QString, QByteArray>;

inline QString Rich(const QString& text) { return GlobalMethods::MakeRichText(text); }
inline QString Old(const QString& rtf) { return GlobalMethods::ConvertOldLyricMargins(rtf); }

inline QByteArray FixtureBytes(const QString& name) {
  return testsupport::ReadFile(testsupport::TestFixture(QStringLiteral("lyrics/") + name));
}

// A version-4 file of a plain record and a document, with colours.
inline const QByteArray kVersion4 =
    "Version<\t>4<\t><rs>plain words<\t>00:00:01:000<\t>1<\t>7<rs>{\\rtf1 doc}<\t>00:00:02:500<\t>2.5<\t>12<rs>";
inline const Rows kVersion4Rows{{Rich("plain words"), "00:00:01:000", "1", "7"},
                                {"{\\rtf1 doc}", "00:00:02:500", "2.5", "12"}};
// Passes for a lyric file by its name, but not by its header.
inline const QByteArray kVersion5 = "Version<\t>5<\t><rs>hidden<\t>00:00:01:000<\t>1<\t>3<rs>";

// The rows of tests/fixtures/lyrics/older/Seven.lyr as the editor reads them.
inline Rows SevenRows() {
  return Rows{{Old(Rich("First")), "00:00:01:000", "1", ""}, {Old(Rich("Second line")), "00:00:02:500", "2.5", ""}};
}

inline const QStringList kCannotOpen{"Could not open the lyrics file Song.ly4.",
                                     "The file is either damaged, missing, or of the wrong format."};

// Folder is testsupport::LyricFolderTest or, in a window test, the same
// with a scripted responder (tests/lyrics/ui/LyricWindowFolder.h).
template <class Folder>
class LyricEditorFileFixture : public Folder {
 protected:
  using Folder::Put;
  void Put(const Files& files) {
    for (const auto& [name, bytes] : files) this->Put(name, bytes);
  }
  QString PathOf(const QString& name) const { return this->folder.Child(name).Path(); }
  QByteArray Bytes(const QString& name) const { return testsupport::ReadFile(PathOf(name)); }
  // What the lyric files folder holds, each name with its bytes.
  Files Contents() const {
    Files files;
    for (const QString& name :
         QDir(this->folder.Path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
      files[name] = QFileInfo(PathOf(name)).isSymLink() ? QByteArray("<link>") : Bytes(name);
    return files;
  }
};

}  // namespace lyricfixture
