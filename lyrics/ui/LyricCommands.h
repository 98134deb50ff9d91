#pragma once
// Lyric commands of the Lyrics menu that work on the main window's lyrics.
namespace GlobalMethods {

// Makes the text of every row of the main window's lyric list larger.
void GrowLyrics();
// Makes the text of every row of the main window's lyric list smaller.
void ShrinkLyrics();
// Writes the lyrics embedded in the selected row's MIDI file out as a lyric file.
void ConvertEmbeddedLyrics();
// Asks for an LRC file and converts it into the program's lyric file.
void ConvertLRCFile();

}  // namespace GlobalMethods
