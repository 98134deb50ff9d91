#include "app/MainMenu.h"

namespace MainMenu {

namespace {

void Build(platform::MenuModel& model) {
  platform::MenuItem& root = model.Root();
  platform::MenuItem* file = root.Append(QStringLiteral("FileMenu"), QStringLiteral("&File"));
  root.Append(QStringLiteral("EditMenu"), QStringLiteral("&Edit"));
  root.Append(QStringLiteral("AudioMenu"), QStringLiteral("&Audio"));
  root.Append(QStringLiteral("LyricsMenu"), QStringLiteral("&Lyrics"));
  root.Append(QStringLiteral("MIDIMenu"), QStringLiteral("&MIDI"));
  root.Append(QStringLiteral("LightsMenu"), QStringLiteral("Li&ghts"));
  root.Append(QStringLiteral("HotkeysMenu"), QStringLiteral("Hot&keys"));
  root.Append(QStringLiteral("HelpMenu"), QStringLiteral("&Help"));
  root.Append(QStringLiteral("WindowMenu"), QStringLiteral("Window"));
  // The items of each menu come with the commands they run.
  file->Append(QStringLiteral("FileQuit"), QStringLiteral("&Quit"), QKeySequence(QStringLiteral("Ctrl+Q")));
}

}  // namespace

platform::MenuModel& Menu() {
  static platform::MenuModel* model = [] {
    auto* m = new platform::MenuModel;
    Build(*m);
    return m;
  }();
  return *model;
}

}  // namespace MainMenu
