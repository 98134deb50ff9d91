#include "playlist/Migration.h"

#include <QFileInfo>
#include <QStringList>
#include <array>

#include "app/FileTypes.h"
#include "app/Main.h"
#include "app/PrefsStore.h"
#include "app/util/FileLists.h"
#include "app/util/MediaFacts.h"
#include "midi/MIDIPlayer.h"
#include "platform/ModuleState.h"
#include "platform/FileReference.h"
#include "platform/NumberText.h"
#include "platform/UserFolders.h"
#include "platform/TextStreams.h"

namespace {
struct State {
  platform::FolderItem OlderInstallationFolder;  // none on Linux
};
State state;
platform::ModuleReset reset("Migration", [] { state = State(); });
}  // namespace

platform::FolderItem& Main::OlderInstallationFolder = state.OlderInstallationFolder;

namespace Migration {

namespace {

bool StartsPath(QChar before) {
  switch (before.unicode()) {
    case '\r': case '\n': case '\t': case ' ': case ',': case ';': case '=': case '"': case '\'':
      return true;
    default:
      return false;
  }
}

bool EndsPath(const QString& text, qsizetype end, QChar separator) {
  return end == text.size() || text[end] == separator || text[end] == QLatin1Char('\r') ||
         text[end] == QLatin1Char('\n');
}

}  // namespace

QString AnnouncementHeadline() { return QStringLiteral("Important Announcement for Upgraders!"); }

QString AnnouncementBody() {
  return QStringLiteral(
             "Beginning with version 3.6 of Quorvane, all user-created files are now be located in your "
             "Documents folder in a folder called ") +
         QLatin1Char('"') + QStringLiteral("Quorvane") + QLatin1Char('"') + QLatin1Char('.') +
         QStringLiteral(
             "  Press OK to copy your existing files over to this new methodolgy.  Your old files will remain "
             "intact in the Applications folder and can be deleted once you are comfortable that the new files "
             "are working.") +
         QStringLiteral("  This process may take a couple of minutes.");
}

QString RepointPath(const QString& path, const QString& oldRoot, const QString& newRoot) {
  if (oldRoot.isEmpty() || !path.startsWith(oldRoot, Qt::CaseInsensitive)) return path;
  // Only the folder itself and what lies below it: "/Apps/Quorvane Extras"
  // is not inside "/Apps/Quorvane".
  if (path.size() == oldRoot.size()) return newRoot;
  if (!oldRoot.endsWith(QLatin1Char('/')) && path[oldRoot.size()] != QLatin1Char('/')) return path;
  QString rest = path.mid(oldRoot.size());
  if (oldRoot.endsWith(QLatin1Char('/'))) rest.prepend(QLatin1Char('/'));
  return newRoot.endsWith(QLatin1Char('/')) ? newRoot.chopped(1) + rest : newRoot + rest;
}

QString ReplacePathPrefix(const QString& text, const QString& oldPrefix, const QString& newPrefix, QChar separator) {
  if (oldPrefix.isEmpty()) return text;
  QString result;
  result.reserve(text.size());
  qsizetype from = 0;   // first character not yet copied
  qsizetype search = 0;
  for (;;) {
    const qsizetype at = text.indexOf(oldPrefix, search, Qt::CaseInsensitive);
    if (at < 0) break;
    const qsizetype end = at + oldPrefix.size();
    const bool whole = (at == 0 || StartsPath(text[at - 1])) && EndsPath(text, end, separator);
    // When Documents lies inside the old folder, a path already in Documents stays.
    const bool alreadyNew = QStringView(text).mid(at).startsWith(newPrefix, Qt::CaseInsensitive) &&
                            EndsPath(text, at + newPrefix.size(), separator);
    if (whole && !alreadyNew) {
      result += QStringView(text).mid(from, at - from);
      result += newPrefix;
      from = search = end;
    } else {
      search = at + 1;
    }
  }
  result += QStringView(text).mid(from);
  return result;
}

int PlaylistVersion(const QString& firstLine) {
  if (firstLine.compare(QLatin1String("QRVNVersion2"), Qt::CaseInsensitive) == 0) return 2;
  if (firstLine.compare(QLatin1String("QRVNVersion3"), Qt::CaseInsensitive) == 0) return 3;
  return 1;
}

}  // namespace Migration

namespace {

// The document folders of an older installation, in the order they are copied.
constexpr std::array<const char*, 11> kCopiedFolders = {
    "Device Library", "Help",          "Configuration Files", "Lyric Files",      "Lightshows",   "Scene Library",
    "Light Chases",   "MIDI Sequences", "MIDI Events",        "Hotkey Sequences", "Hotkey Events"};

// Anything, even a link that leads nowhere, already bears this path.
bool IsTaken(const platform::FolderItem& item) {
  return item.Exists() || QFileInfo(item.Path()).isSymLink();
}

QString SixteenTimes(const QString& value) {
  QStringList values;
  for (int i = 0; i < 16; ++i) values.append(value);
  return values.join(QLatin1Char(','));
}

// One song line of an older playlist in the current row layout.
QString ConvertRow(Main& app, const QString& line, int version) {
  const QStringList fields = line.split(QLatin1Char('\t'));
  const qsizetype n = fields.size();
  // Field k is column k + 2; columns 0 and 1 are never written.
  QStringList cells(33);
  for (qsizetype k = 0; k < n && k + 2 < cells.size(); ++k) cells[k + 2] = fields[k];

  if (cells[9].isEmpty()) cells[9] = QStringLiteral("On");
  if (cells[5].isEmpty()) cells[5] = QStringLiteral("100");
  cells[8] = platform::Str(platform::Val(cells[8]));

  // Older layouts hold plain absolute paths where references stand now.
  if (version <= 2 && n <= 22) {
    for (int column : {6, 7, 10, 11}) {
      if (cells[column].isEmpty() || !cells[column].startsWith(QLatin1Char('/'))) continue;
      cells[column] = platform::MakePersistentReference(platform::FolderItem(cells[column]));
    }
  }

  for (int column : {6, 7, 10, 11, 18, 19, 20}) {
    if (cells[column].isEmpty()) continue;
    const platform::FolderItem file = platform::ResolvePersistentReference(cells[column]);
    cells[column] =
        file.IsNull() ? QString() : platform::MakePersistentReference(app.ConvertFileFromAppsToDocsFolder(file));
  }

  // The MIDI settings start afresh from the song itself.
  const platform::FolderItem song =
      cells[6].isEmpty() ? platform::FolderItem() : platform::ResolvePersistentReference(cells[6]);
  if (!song.IsNull() && GlobalMethods::GetFileType(song) == QLatin1String("MIDI")) {
    MIDIPlayer::ParseMIDIFile(song, QString());  // full volume: the songs start afresh
    QStringList instruments;
    for (int channel = 1; channel <= 16; ++channel)
      instruments.append(QString::number(MIDIPlayer::GetTracksInstrument(channel)));
    cells[12] = SixteenTimes(QStringLiteral("1"));
    cells[13] = instruments.join(QLatin1Char(','));
    cells[14] = cells[13];
    cells[15] = SixteenTimes(QStringLiteral("0"));
  } else {
    for (int column = 12; column <= 15; ++column) cells[column].clear();
  }
  cells[21] = SixteenTimes(QStringLiteral("100"));

  QString out;
  for (int column = 2; column <= 23; ++column) out += cells[column] + QLatin1Char('\t');
  return out;
}

}  // namespace

void Main::MigrateAppFolderFilesToDocumentsFolder(const std::function<void()>& announce) {
  const QString marker = QString::fromLatin1(Migration::MarkerKey);
  if (PrefsStore::GetPrefBoolean(marker, false)) return;
  const platform::FolderItem oldRoot = OlderInstallationFolder;
  if (oldRoot.IsNull() || !oldRoot.IsFolder()) {
    PrefsStore::SetPrefBoolean(marker, true);
    return;
  }

  if (announce) announce();

  const platform::FolderItem newRoot = DocumentTreeRoot();
  if (!newRoot.Exists()) newRoot.CreateAsFolder();

  // A song database already in the tree is newer than the old one: kept.
  const platform::FolderItem database = oldRoot.Child(QStringLiteral("Song Database"));
  if (!IsTaken(newRoot.Child(database.Name()))) database.CopyFileTo(newRoot);

  for (const char* name : kCopiedFolders) {
    const QString folderName = QString::fromLatin1(name);
    const platform::FolderItem target = newRoot.Child(folderName);
    if (!target.Exists()) target.CreateAsFolder();
    // Help pages already in the tree are newer than the old ones.
    if (folderName == QLatin1String("Help") && target.Count() > 0) continue;
    GlobalMethods::CopyFiles(oldRoot.Child(folderName), target);
  }

  // After the copies, so that what the playlists refer to is in the tree.
  ConvertAllPlaylistsFromAppsToDocsFolder();
  ConvertPrefsFromAppsToDocsFolder();
  PrefsStore::SetPrefBoolean(marker, true);
}

void Main::ConvertPrefsFromAppsToDocsFolder() {
  // The older installation lay in the Applications folder; every path below
  // that folder now names the same place below Documents.
  const platform::FolderItem applications = OlderInstallationFolder.Parent();
  const platform::FolderItem documents = platform::SpecialFolder::Documents();
  if (applications.IsNull() || documents.IsNull()) return;
  if (!PrefsStore::IsBound()) return;

  const platform::FolderItem prefFile = PrefsStore::PrefFile();
  const auto in = platform::TextInputStream::Open(prefFile);
  if (!in) return;
  QString content = in->ReadAll();
  // The store writes folder items as colon paths; other settings may hold
  // plain paths. Both forms are redirected.
  content = Migration::ReplacePathPrefix(content, platform::ColonPath(applications), platform::ColonPath(documents),
                                         QLatin1Char(':'));
  content = Migration::ReplacePathPrefix(content, applications.Path(), documents.Path(), QLatin1Char('/'));
  // A failed write leaves the file and the store as they were.
  if (!platform::SaveBytes(prefFile, content.toUtf8())) return;

  PrefsStore::Reset();
  PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
}

platform::FolderItem Main::ConvertFileFromAppsToDocsFolder(const platform::FolderItem& file) {
  if (file.IsNull()) return {};
  const platform::FolderItem root = DocumentTreeRoot();
  if (!root.Exists()) root.CreateAsFolder();
  if (!root.IsFolder()) return {};
  if (OlderInstallationFolder.IsNull()) return file;
  return platform::FolderItem(Migration::RepointPath(file.Path(), OlderInstallationFolder.Path(), root.Path()));
}

void Main::ConvertAllPlaylistsFromAppsToDocsFolder() {
  const platform::FolderItem root = DocumentTreeRoot();
  if (!root.Exists()) root.CreateAsFolder();
  const platform::FolderItem playlists = root.Child(QStringLiteral("Playlists"));
  if (!playlists.Exists()) playlists.CreateAsFolder();

  if (OlderInstallationFolder.IsNull()) return;
  const platform::FolderItem oldPlaylists = OlderInstallationFolder.Child(QStringLiteral("Playlists"));
  if (!oldPlaylists.IsFolder()) return;
  for (const platform::FolderItem& item : oldPlaylists.Children()) {
    if (item.IsFolder() || !FileTypes::Matches(QStringLiteral("Playlist"), item)) continue;
    ConvertPlaylistFromAppsToDocsFolder(item);
  }
}

void Main::ConvertPlaylistFromAppsToDocsFolder(const platform::FolderItem& file) {
  GlobalMethods::BusyCursor busy;
  if (file.IsNull() || file.IsFolder() || !file.Exists()) return;
  const platform::FolderItem newFile = ConvertFileFromAppsToDocsFolder(file);
  if (newFile.IsNull()) return;
  // A playlist already in the tree is the user's newer one (or the older file
  // itself, for a file outside the older installation): never replaced.
  if (IsTaken(newFile)) return;

  // The older file is read whole first: one that cannot be read leaves no
  // empty playlist behind.
  const auto in = platform::TextInputStream::Open(file);
  if (!in) return;
  const QStringList lines = platform::SplitLines(in->ReadAll());
  const int version = lines.isEmpty() ? 1 : Migration::PlaylistVersion(lines.first());

  const auto out = platform::TextOutputStream::Create(newFile);
  if (!out) return;
  out->WriteLine(QStringLiteral("QRVNVersion") + QString::number(MajorVersion));
  for (qsizetype i = version >= 2 ? 1 : 0; i < lines.size(); ++i) out->WriteLine(ConvertRow(*this, lines[i], version));
  out->Close();
}
