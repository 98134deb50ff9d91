/*
 * Words the messages about settings that could not be saved or read, and picks how each is shown.
 * The moment of a failed save decides both the sentence on what is lost and the kind of message:
 * an alert that waits, a plain alert or a stage notice. The file's path and the system's reason
 * are joined to the text where they are known.
 */
#include "app/ui/SettingsMessages.h"

#include "app/ui/AlertWindows.h"

namespace SettingsMessages {

namespace {

// For a file "/a/prefs" and the reason "disk full" this gives "/a/prefs: disk full"; with no
// reason the path stands alone, and with a null file only the reason is left.
QString Where(const platform::FolderItem& file, const QString& reason) {
  if (file.IsNull()) return reason;
  return reason.isEmpty() ? file.Path() : file.Path() + QStringLiteral(": ") + reason;
}

}  // namespace

Texts NotSavedTexts(const platform::SaveOutcome& outcome, Moment moment) {
  QString lost;
  switch (moment) {
    case Moment::Startup:
      lost = QStringLiteral("Changes to the settings will be lost when the program ends.");
      break;
    case Moment::Preferences:
      lost = QStringLiteral("The preferences stay in use until the program ends, but they will be lost then.");
      break;
    case Moment::RecentList:
      lost = QStringLiteral("The list of recent files will be lost when the program ends.");
      break;
    case Moment::Quit:
      lost = QStringLiteral("The changes to the settings made since the program started are lost.");
      break;
  }
  return {QStringLiteral("Your settings could not be saved."),
          platform::WithReason(lost, Where(PrefsStore::PrefFile(), outcome.reason))};
}

// Call this after successful saves as well, not just failed ones: a written outcome is what takes
// down the notice an earlier failure put up.
void TellNotSaved(const platform::SaveOutcome& outcome, Moment moment) {
  // Saved after all: what the stage was told of the settings is over.
  if (!outcome.IsFailed()) {
    // Cancelled and refused outcomes wrote nothing, so they leave a standing notice in place.
    if (outcome.IsWritten()) EndStageNotice(NoticeCause::Settings);
    return;
  }
  const Texts texts = NotSavedTexts(outcome, moment);
  switch (moment) {
    case Moment::Startup:
    case Moment::Quit:
      ShowAlertAndWait(texts.text, texts.detail);
      break;
    case Moment::Preferences:
      ShowAlert(texts.text, texts.detail);
      break;
    case Moment::RecentList:
      // Filed under the Settings cause, the same one the successful branch above ends, so the two
      // have to stay matched.
      ShowStageNotice(NoticeCause::Settings, texts.text, texts.detail);
      break;
  }
}

// Kinds other than Unreadable and Damaged pass without a message.
void TellOpened(const PrefsStore::Opened& opened) {
  using Kind = PrefsStore::Opened::Kind;
  // The order matters for the Damaged kind: the branch that needs a kept copy is tested first, so
  // the last one is reached only when there is no copy to name.
  if (opened.kind == Kind::Unreadable) {
    ShowAlertAndWait(QStringLiteral("Your settings could not be read."),
                     platform::WithReason(QStringLiteral("The program starts with its default settings and leaves "
                                                         "the settings file as it is; changes to the settings will "
                                                         "not be saved."),
                                          Where(opened.file, opened.reason)));
  } else if (opened.kind == Kind::Damaged && !opened.keptCopy.IsNull()) {
    // The two-argument arg() fills both places in one pass, so a "%2" inside the file's name is
    // not replaced by the folder.
    ShowAlertAndWait(QStringLiteral("Your settings file was damaged."),
                     QStringLiteral("The program starts with its default settings. The damaged file was kept as "
                                    "\u201C%1\u201D in %2.")
                         .arg(opened.keptCopy.Name(), opened.keptCopy.Parent().Path()));
  } else if (opened.kind == Kind::Damaged) {
    ShowAlertAndWait(QStringLiteral("Your settings file is damaged."),
                     platform::WithReason(QStringLiteral("It could not be kept aside, so it stays as it is; the "
                                                         "program starts with its default settings and changes to "
                                                         "them will not be saved."),
                                          Where(opened.file, opened.reason)));
  }
}

}  // namespace SettingsMessages
