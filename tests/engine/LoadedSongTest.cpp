// The song the main window's players hold: which row's song it is.
#include <gtest/gtest.h>

#include "engine/LoadedSong.h"

// The loaded song is a row's only with that row's key and while a song is
// loaded at all: a load that failed (no title) holds no row's song, even
// with the key it had before.
TEST(LoadedSongTest, ARowsSongIsLoadedOnlyByItsKeyWhileASongIsLoaded) {
  const struct {
    const char* name;
    const char* title;
    const char* key;
    const char* asked;
    bool holds;
  } cases[] = {
      {"the same key", "Song", "key A", "key A", true},
      {"another key", "Song", "key A", "key B", false},
      {"no song loaded, the old key", "", "key A", "key A", false},
      {"no song loaded, no key", "", "", "", false},
      {"a song loaded, asked with no key", "Song", "key A", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedSong loaded;
    loaded.title = QString::fromUtf8(c.title);
    loaded.key = QString::fromUtf8(c.key);
    EXPECT_EQ(loaded.Holds(QString::fromUtf8(c.asked)), c.holds);
  }
}
