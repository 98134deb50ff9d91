#pragma once
// The song's lyrics as every timeline editor's lyrics pane reads and shows
// them: the song's lyric files read by its title (each that could not be read
// reported), and a lyric shown and styled as every lyric pane does. The
// entry points give it to an editor with the song.
#include <memory>

#include "timeline/ui/EditorHost.h"

namespace EditorLyrics {

// The one implementation, shared by every editor that is given it.
std::shared_ptr<const timeline::SongLyrics> Shared();

}  // namespace EditorLyrics
