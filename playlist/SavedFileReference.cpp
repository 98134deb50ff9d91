/*
 * Turns the text a document stores for a file back into an existing file, and repairs the link
 * when that fails. ResolveOrRepairFile drives the chain: the stored text first, then a same-named
 * file in the kind's folder, then a question to the user. Both repair steps take their folder,
 * extension and wording from the kind table. The questions themselves are callbacks in the context
 * and answer through pointers, so each step prepares a place for the answer before it asks and
 * reads it afterwards.
 */
#include "playlist/SavedFileReference.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

#include "app/GlobalState.h"
#include "app/PrefsStore.h"
#include "app/util/MediaFacts.h"
#include "app/util/TextRoutines.h"
#include "platform/FileReference.h"
#include "playlist/PlaylistFile.h"

namespace FileKindTag {
const QString Audio = QStringLiteral("Audio");
const QString Light = QStringLiteral("Light");
const QString MIDI = QStringLiteral("MIDI");
const QString HKey = QStringLiteral("HKey");
const QString LightE = QStringLiteral("LightE");
const QString MIDIE = QStringLiteral("MIDIE");
const QString HKeyE = QStringLiteral("HKeyE");
}  // namespace FileKindTag

namespace {

// Compares whole texts without regard to case, so "lighte" is LightE and never Light.
bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

FileKind FileKindOf(const QString& kindTag) {
  struct Row {
    const QString* tag;
    FileKind kind;
  };
  // Built once, on the first call. Every extension here has four characters, which SubstituteFile
  // relies on, and the words end in a blank because the message in GetManualReplacementFile goes
  // straight on with "for".
  static const Row rows[] = {
      {&FileKindTag::Audio, {QString(), QString(), QStringLiteral("Audio File"), QStringLiteral("audio file ")}},
      {&FileKindTag::Light,
       {QStringLiteral("LightShowFolder"), QStringLiteral(".lsh"), QStringLiteral("Lightshow"), QStringLiteral("lightshow ")}},
      {&FileKindTag::MIDI,
       {QStringLiteral("MIDISequencesFolder"), QStringLiteral(".mds"), QStringLiteral("MIDISequence"),
        QStringLiteral("MIDI sequence ")}},
      {&FileKindTag::HKey,
       {QStringLiteral("HotkeySequencesFolder"), QStringLiteral(".hks"), QStringLiteral("HotkeySequence"),
        QStringLiteral("hotkey sequence ")}},
      {&FileKindTag::LightE,
       {QStringLiteral("LightSceneFolder"), QStringLiteral(".scn"), QStringLiteral("SceneFile"),
        QStringLiteral("ending light scene ")}},
      {&FileKindTag::MIDIE,
       {QStringLiteral("MIDIEventsFolder"), QStringLiteral(".mev"), QStringLiteral("MIDIEvent"),
        QStringLiteral("ending MIDI event ")}},
      {&FileKindTag::HKeyE,
       {QStringLiteral("HotkeyEventsFolder"), QStringLiteral(".htk"), QStringLiteral("Hotkey"),
        QStringLiteral("ending hotkey ")}},
  };
  for (const Row& row : rows) {
    if (SameText(*row.tag, kindTag)) return row.kind;
  }
  return FileKind{QString(), QString(), QString(), QStringLiteral("unknown file type ")};
}

// The audio folder is returned unchecked, so callers test IsFolder themselves. For the other kinds
// a preference that does not lead to a folder gives way to the default folder.
platform::FolderItem FileKindFolder(const QString& kindTag) {
  if (SameText(kindTag, FileKindTag::Audio)) return GlobalMethods::TheAudioFolder;
  const FileKind kind = FileKindOf(kindTag);
  const platform::FolderItem fallback = platform::FolderItem::DefaultFolder();
  if (kind.folderPreference.isEmpty()) return fallback;
  const platform::FolderItem folder = PrefsStore::GetPrefFolderItem(kind.folderPreference, fallback);
  return folder.IsFolder() ? folder : fallback;
}

QString MakeSavedFileReference(const platform::FolderItem& file) {
  return platform::MakePersistentReference(file);
}

platform::FolderItem ResolveSavedFileReference(const QString& text, bool pathStep) {
  if (text.isEmpty()) return {};
  // One look at the disk per song: every playlist line comes through here.
  const QString referencedPath = platform::PersistentReferencePath(text);
  // A text that yields no path and a reference whose file has gone both fall through to the path
  // step below.
  if (!referencedPath.isEmpty()) {
    const platform::FolderItem referenced(referencedPath);
    const QFileInfo info(referenced.Path());
    // A regular file answers from one status read; other kinds of file are
    // rare enough to ask again.
    if (info.isFile() || (info.exists() && !info.isDir())) return referenced;
  }
  // Only an absolute path is taken: a relative one would depend on the
  // program's working folder.
  if (pathStep && text.startsWith(QLatin1Char('/'))) {
    const platform::FolderItem path(text);
    if (path.Exists() && !path.IsFolder()) return path;
  }
  return {};
}

platform::FolderItem SubstituteFile(const QString& name, const QString& kindTag, const FileRepairContext& context) {
  // Runs before the search, so it is called even when no candidate turns up or the user declines.
  if (context.markPlaylistModified) context.markPlaylistModified();

  const bool audio = SameText(kindTag, FileKindTag::Audio);
  const FileKind kind = FileKindOf(kindTag);
  const platform::FolderItem folder = FileKindFolder(kindTag);

  QString wanted = name;
  // For a light show, "Intro" becomes "Intro.lsh" while "Intro.LSH" stays as it is. An extension
  // of another length would never equal the last four characters and would be added every time.
  if (!kind.extension.isEmpty() && !SameText(wanted.right(4), kind.extension)) wanted += kind.extension;

  platform::FolderItem candidate;
  if (audio) {
    // Top level only, in listing order; the first match ends the search,
    // even when it is a folder (which is then not proposed). A file the
    // program cannot play is passed over: the song's lyrics or notes often
    // share its name.
    if (folder.IsFolder()) {
      for (const platform::FolderItem& item : folder.Children()) {
        // Audio has no fixed extension, so the item's own is removed for the comparison:
        // "Intro.mp3" matches the title "Intro".
        if (!SameText(PlaylistFile::ExtensionStripped(item), wanted)) continue;
        if (!item.IsFolder() && GlobalMethods::VerifyFileType(item)) continue;
        candidate = item;
        break;
      }
    }
  } else if (folder.IsFolder()) {
    // Child refuses anything that is not one plain name ("..", "a/b"), so a
    // title read from a document never leads out of the folder.
    candidate = folder.Child(GlobalMethods::StripDirectoryFromFilename(wanted));
  }
  // Covers both searches: no match, a name in the folder that does not exist, and a folder that
  // bears the name.
  if (candidate.IsNull() || !candidate.Exists() || candidate.IsFolder()) return {};

  bool localUse = false;
  bool* use = context.answers.useSubstitute ? context.answers.useSubstitute : &localUse;
  // An earlier answer for all files accepts the candidate without a question, and the floating
  // windows are then left alone.
  const bool all = context.answers.substituteAll && *context.answers.substituteAll;
  if (all) {
    *use = true;
  } else {
    if (context.closeFloatingWindows) context.closeFloatingWindows();
    *use = false;
    // The copy makes the question write to `use` even when the context has no place for the
    // answer; substituteAll still points to the caller's flag. As *use was set to false, a
    // question that is missing or writes nothing counts as a refusal.
    FileReplaceAnswers answers = context.answers;
    answers.useSubstitute = use;
    if (context.proposeSubstitute) context.proposeSubstitute(wanted, candidate, answers);
    if (context.reinstateFloatingWindows) context.reinstateFloatingWindows();
  }
  return *use ? candidate : platform::FolderItem();
}

platform::FolderItem GetManualReplacementFile(const QString& kindTag, const QString& name,
                                              const FileRepairContext& context) {
  const FileKind kind = FileKindOf(kindTag);
  const platform::FolderItem folder = FileKindFolder(kindTag);

  platform::FolderItem localPick;
  // The pick goes to the caller's place if there is one, else to a local. It is emptied before the
  // question, so a file picked for an earlier song cannot be returned for this one.
  platform::FolderItem* picked = context.answers.manual ? context.answers.manual : &localPick;
  *picked = platform::FolderItem();
  if (context.closeFloatingWindows) context.closeFloatingWindows();
  {
    FileReplaceAnswers answers = context.answers;
    answers.manual = picked;
    // For a light show of the song "Intro" the message begins: Can not find the lightshow for
    // "Intro".
    if (context.askForReplacement)
      context.askForReplacement(QStringLiteral("Can not find the ") + kind.kindWords + QStringLiteral("for \"") + name +
                                    QStringLiteral("\".\n\nWould you like to look for a replacement?"),
                                folder, kind.filter, answers);
  }
  if (context.reinstateFloatingWindows) context.reinstateFloatingWindows();
  return *picked;
}

platform::FolderItem ResolveOrRepairFile(const QString& text, const QString& kindTag, const QString& songTitle,
                                         bool* repaired, const FileRepairContext& context) {
  // Cleared first, so the early returns for an empty text and for a file that still resolves both
  // report no repair.
  if (repaired) *repaired = false;
  if (text.isEmpty()) return {};
  if (platform::FolderItem file = ResolveSavedFileReference(text, true)) return file;
  platform::FolderItem file = SubstituteFile(songTitle, kindTag, context);
  // Reached when nothing was found and also when the user declined the proposal, so one missing
  // file can lead to two questions in a row.
  if (file.IsNull()) file = GetManualReplacementFile(kindTag, songTitle, context);
  if (repaired) *repaired = !file.IsNull();
  return file;
}
