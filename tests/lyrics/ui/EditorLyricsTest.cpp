// The song's lyrics as the editors' lyrics panes are given them: the timed
// rows of the song's lyric file, and an alert for each of its files that
// could not be read.
#include <gtest/gtest.h>

#include <QDir>

#include "lyrics/LyricRichText.h"
#include "lyrics/ui/EditorLyrics.h"
#include "tests/support/CueFileSamples.h"
#include "tests/lyrics/ui/LyricWindowFolder.h"

namespace {

using EditorLyricsTest = testsupport::LyricWindowFolderTest;

QStringList Alerts(const testsupport::ScriptedResponder& responder) {
  QStringList alerts;
  for (const auto& shown : responder.shown)
    if (shown.window == "GeneralAlertBox") alerts << shown.texts.value(0);
  return alerts;
}

}  // namespace

TEST_F(EditorLyricsTest, TheSongsLyricFileGivesTimedRowsAndEachUnreadableFileAnAlert) {
  const struct {
    const char* name;
    std::vector<std::pair<QString, QByteArray>> files;  // an empty content: a file that cannot be opened
    bool rowSelected;
    std::vector<std::pair<double, QString>> rows;
    QStringList alerts;
  } cases[] = {
      {"a version-4 file",
       {{"Song.ly4", "Version<\t>4<\t><rs>plain<\t>00:00:00:000<\t>0<\t>7<rs>"
                     "{\\rtf1 rich}<\t>00:00:02:500<\t>2.5<\t><rs>"}},
       true,
       {{0, GlobalMethods::MakeRichText("plain")}, {2.5, "{\\rtf1 rich}"}},
       {}},
      {"an unreadable version-4 file beside an older one",
       {{"Song.ly4", {}}, {"Song.lyr", "old\t00:00:03:000\t3\t"}},
       true,
       {{3, {}}},
       {"Could not open the lyrics file Song.ly4."}},
      {"files that are no lyric files",
       {{"Song.ly4", cuefilesamples::RandomBytes(512)}, {"Song.lyr", cuefilesamples::RandomBytes(512)}},
       true,
       {},
       {"Could not open the lyrics file Song.ly4.", "Could not open the lyrics file Song.lyr."}},
      {"no row selected", {{"Song.ly4", {}}}, false, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(folder.Path()).removeRecursively();
    ASSERT_TRUE(folder.CreateAsFolder());
    for (const auto& [name, bytes] : c.files) {
      if (bytes.isEmpty())
        PutUnreadable(name);
      else
        Put(name, bytes);
    }
    responder->shown.clear();
    const std::vector<timeline::TimedLyric> rows = EditorLyrics::Shared()->Read(QStringLiteral("Song"), c.rowSelected);
    ASSERT_EQ(rows.size(), c.rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_DOUBLE_EQ(rows[i].seconds, c.rows[i].first) << i;
      // An older file's document is rewritten on reading (its margins): only its words are checked.
      if (c.rows[i].second.isEmpty())
        EXPECT_TRUE(rows[i].stored.contains("old")) << i;
      else
        EXPECT_EQ(rows[i].stored, c.rows[i].second) << i;
    }
    EXPECT_EQ(Alerts(*responder), c.alerts);
  }
  // Every editor is given the one implementation.
  EXPECT_EQ(EditorLyrics::Shared(), EditorLyrics::Shared());
}
