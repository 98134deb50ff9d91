#pragma once
// How the lyrics editor lays out its list: a lyric row (columns 0-3) and
// the marker id in 4; how its adds replace and select and how it follows play.
#include "timeline/RowSchema.h"

namespace LyricsSchema {

timeline::RowSchema Rows();

}  // namespace LyricsSchema
