/*
 * Maps cell texts to picture names through small constant tables, ignoring letter case.
 * FXIndicator builds the code that FXPicture looks up, so both must agree on the letters and their
 * order. A text no table knows gives an empty name, but song types fall back to the audio wave.
 */
#include "playlist/PlaylistRowPictures.h"


namespace PlaylistRowPictures {

namespace {

struct Entry {
  const char* key;
  const char* picture;
};

// N is taken from the array itself, so a new entry needs no count changed. Keys and names are read
// as Latin-1.
template <size_t N>
QString Lookup(const Entry (&table)[N], const QString& key) {
  for (const Entry& e : table)
    if (key.compare(QLatin1String(e.key), Qt::CaseInsensitive) == 0) return QString::fromLatin1(e.picture);
  return QString();
}

constexpr Entry kEndings[] = {
    {"Off", "PlayArrowSmall"},           {"On", "StopSignIcon"},
    {"LoopGo", "LoopAndGo"},             {"LoopStop", "LoopAndStop"},
    {"LoopPartialGo", "LoopPartialAndGo"}, {"LoopPartialStop", "LoopPartialAndStop"},
};

// "---" has no entry, so a row without event files gets no picture.
constexpr Entry kFX[] = {
    {"L--", "LightshowIndicator"},     {"-M-", "MIDIIndicator"},
    {"LM-", "LightShowMIDIIndicator"}, {"--H", "HotkeyIndicator"},
    {"L-H", "LightshowHotkeyIndicator"}, {"-MH", "MIDIHotkeyIndicator"},
    {"LMH", "LightshowMIDIHotkeyIndicator"},
};

}  // namespace

QString EndingPicture(const QString& endingMode) { return Lookup(kEndings, endingMode); }

QString FXPicture(const QString& fxCode) { return Lookup(kFX, fxCode); }

QString SongTypePicture(const QString& songType) {
  return songType.compare(QLatin1String("MIDI"), Qt::CaseInsensitive) == 0 ? QStringLiteral("MIDIKeyboard")
                                                                          : QStringLiteral("AudioWave");
}

QString FXIndicator(const QString& lightShow, const QString& midiEvents, const QString& hotkeys) {
  // Each letter has a fixed place: a light show and hotkeys without MIDI events give "L-H".
  QString code(3, QLatin1Char('-'));
  if (!lightShow.isEmpty()) code[0] = QLatin1Char('L');
  if (!midiEvents.isEmpty()) code[1] = QLatin1Char('M');
  if (!hotkeys.isEmpty()) code[2] = QLatin1Char('H');
  return code;
}

}  // namespace PlaylistRowPictures
