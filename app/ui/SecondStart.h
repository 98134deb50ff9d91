#pragma once
// What a start of the program does when another copy already runs on the
// same settings (app/SingleInstance): the copy that runs comes to the front
// and opens the playlists the later start was given; a later start that the
// running copy did not answer says so before it ends.
#include <QStringList>
#include <QtGlobal>

namespace SecondStart {

// In the copy that runs, when a later start asked it: its main window (or,
// while start-up still asks its first questions, the question) comes to the
// front, and each file opens as a playlist chosen in the library would; a
// file that cannot be opened now is named in the stage notice, which does
// not wait.
void Answer(const QStringList& files);

// In a later start that found the settings held by process `pid`, which did
// not answer: tells the user and returns when they pressed OK.
void TellNoAnswer(qint64 pid);

}  // namespace SecondStart
