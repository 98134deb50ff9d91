#include "lyrics/LyricCommands.h"

namespace GlobalMethods {

void GrowLyrics() {
  // Enlarges the sizes inside each lyric row's rich text (lyrics).
}

void ShrinkLyrics() {
  // Reduces the sizes inside each lyric row's rich text (lyrics).
}

void ConvertEmbeddedLyrics() {
  // Writes the selected MIDI song's embedded lyrics to a lyric file (lyrics).
}

void ConvertLRCFile() {
  // Asks for an LRC file and converts it to a lyric file (lyrics).
}

}  // namespace GlobalMethods
