// The chase editor: its window, the scene library, steps added, dropped,
// removed and cleared, chase files saved and opened, Done and the close box,
// and Lights > Define Chase in the light-show editor.
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QtTest/qtestmouse.h>

#include "app/MainMenu.h"
#include "lighting/ChaseState.h"
#include "lighting/SceneFile.h"
#include "lighting/ui/ChaseListWindow.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ListBox.h"
#include "platform/MenuModel.h"
#include "platform/PictureRegistry.h"
#include "tests/support/CueFileSamples.h"
#include "tests/support/windows/DropOnList.h"
#include "tests/lighting/ui/LightShowEditorFixture.h"

namespace {

class ChaseEditor : public LightShowEditorFixture {
 protected:
  void SetUp() override {
    LightShowEditorFixture::SetUp();
    scenes = platform::FolderItem(QDir(testsupport::TestHome()).filePath("Documents/Scene Library"));
    chases = platform::FolderItem(QDir(testsupport::TestHome()).filePath("Documents/Light Chases"));
    ASSERT_TRUE(scenes.CreateAsFolder());
    ASSERT_TRUE(chases.CreateAsFolder());
    PrefsStore::SetPrefFolderItem("LightSceneFolder", scenes);
    PrefsStore::SetPrefFolderItem("LightChaseFolder", chases);
  }
  void TearDown() override {
    testsupport::DeleteTopLevelWindows<ChaseListWindow>();
    LightShowEditorFixture::TearDown();
  }

  // A 32-channel scene: channel 1 at `value` with fade 3, channel 2 "127C"
  // with fade 20, the rest unchanged at fade 0; colour `colour`.
  void WriteScene(const QString& name, const QString& value, int colour = 5) {
    SceneFile::Scene scene;
    scene.Values.fill(LightEventRow::Unchanged());
    scene.Values[0] = value;
    scene.Values[1] = "127C";
    scene.FadeTimes[0] = 3;
    scene.FadeTimes[1] = 20;
    scene.Color = colour;
    ASSERT_TRUE(SceneFile::Write(scenes.Child(name + ".scn"), scene));
  }
  QString ScenePath(const QString& name) const { return QDir(scenes.Path()).filePath(name + ".scn"); }
  QString ChasePath(const QString& name) const { return QDir(chases.Path()).filePath(name); }

  // A chase editor as Define Chase opens it.
  ChaseListWindow* OpenChaseEditor() {
    auto* w = new ChaseListWindow;
    w->Open();
    QApplication::processEvents();
    return w;
  }
  static QStringList Column0(const platform::ListBox& list) {
    QStringList names;
    for (int r = 0; r < list.RowCount(); ++r) names << list.Cell(r, 0);
    return names;
  }
  QStringList Alerts() const {
    QStringList alerts;
    for (const auto& shown : responder->shown)
      if (shown.window == "GeneralAlertBox") alerts << shown.texts.join(" / ");
    return alerts;
  }
  // Add, Remove, Clear All, Save as "1" (enabled) or "0".
  static std::string Enabling(const ChaseListWindow& w) {
    std::string s;
    for (const QPushButton* b : {w.AddButton, w.RemoveButton, w.ClearButton, w.SaveButton}) s += b->isEnabled() ? '1' : '0';
    return s;
  }
  // Adds the scene library's row `row` with the Add button.
  static void AddScene(ChaseListWindow& w, int row) {
    w.SceneLibrary->SetListIndex(row);
    w.AddButton->click();
  }
  // A whole drag of `data` over the chase list ending in a drop at `at`;
  // whether the list took the drag and the drop.
  static std::pair<bool, bool> DropOnChaseList(ChaseListWindow& w, const QMimeData& data, QPoint at) {
    return testsupport::DropOnList(w.ChaseList->View(), data, at);
  }
  static int WindowMenuEntries(const QString& caption) {
    platform::MenuItem* menu = MainMenu::Menu().Find(QStringLiteral("WindowMenu"));
    int n = 0;
    for (int i = 0; menu && i < menu->Count(); ++i) n += menu->Item(i)->Caption == caption;
    return n;
  }
  // Whether the window is gone once the deferred deletion has run.
  static bool Gone(const QPointer<ChaseListWindow>& w) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return !w;
  }

  platform::FolderItem scenes, chases;
};

TEST_F(ChaseEditor, TheWindowShowsItsControlsInTheirPlacesAndKeepsThemWhenResized) {
  QPointer<ChaseListWindow> w = OpenChaseEditor();
  EXPECT_EQ(w->windowTitle(), "Chase Editor");
  EXPECT_EQ(w->Width(), 572);
  EXPECT_EQ(w->Height(), 389);
  EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
  EXPECT_TRUE(w->isVisible());
  const struct {
    const char* name;
    QRect bounds;
    const char* caption;  // a label's or button's text
    int pixelSize;        // 0: not checked
    bool enabled;
  } controls[] = {
      {"SceneLibrary", {24, 52, 246, 247}, nullptr, 0, true},
      {"ChaseList", {306, 52, 246, 247}, nullptr, 0, true},
      {"StaticText1", {26, 27, 100, 20}, "Scene Library", 13, true},
      {"StaticText2", {308, 27, 100, 20}, "Chase List", 13, true},
      {"DoneButton", {252, 355, 69, 20}, "Done", 12, true},
      {"AddButton", {24, 302, 60, 22}, "Add", 12, false},
      {"RemoveButton", {306, 302, 60, 22}, "Remove", 12, false},
      {"ClearButton", {368, 302, 60, 22}, "Clear All", 12, false},
      {"SaveButton", {430, 302, 60, 22}, "Save", 12, false},
      {"OpenButton", {492, 302, 60, 22}, "Open", 12, true},
      {"Canvas1", {282, 140, 16, 64}, nullptr, 0, true},
  };
  for (const auto& c : controls) {
    QWidget* control = w->Control(c.name);
    ASSERT_NE(control, nullptr) << c.name;
    EXPECT_EQ(control->geometry(), c.bounds) << c.name;
    EXPECT_EQ(control->isEnabled(), c.enabled) << c.name;
    if (c.pixelSize) { EXPECT_EQ(control->font().pixelSize(), c.pixelSize) << c.name; }
    if (auto* label = qobject_cast<QLabel*>(control)) { EXPECT_EQ(label->text(), c.caption) << c.name; }
    if (auto* button = qobject_cast<QPushButton*>(control)) { EXPECT_EQ(button->text(), c.caption) << c.name; }
  }
  EXPECT_EQ(w->SceneLibrary->TextSize(), 12);
  EXPECT_EQ(w->ChaseList->TextSize(), 12);
  EXPECT_FALSE(w->SceneLibrary->HasHeading());
  EXPECT_FALSE(w->ChaseList->HasHeading());
  EXPECT_EQ(w->SceneLibrary->SelectionType(), platform::ListBox::SelectionSingle);
  EXPECT_EQ(w->ChaseList->SelectionType(), platform::ListBox::SelectionSingle);
  EXPECT_TRUE(w->SceneLibrary->EnableDrag());
  EXPECT_TRUE(w->ChaseList->EnableDragReorder());
  EXPECT_FALSE(w->ChaseList->EnableDrag());
  // The chase list's 66 cells show only the name, across the whole width.
  ASSERT_EQ(w->ChaseList->ColumnCount(), 66);
  EXPECT_GT(w->ChaseList->ColumnWidthActual(0), 200);
  for (int c = 1; c < 66; ++c) EXPECT_EQ(w->ChaseList->ColumnWidthActual(c), 0) << c;
  // The arrow between the lists is a picture of its own.
  EXPECT_TRUE(Pictures::Has("ListboxArrow"));
  EXPECT_EQ(Pictures::Get("ListboxArrow").size(), QSize(16, 64));
  EXPECT_TRUE(Pictures::MissingNames().isEmpty());
  // Tab order: the lists, Done, then the row of buttons.
  const std::vector<const QWidget*> order{w->SceneLibrary, w->ChaseList,   w->DoneButton, w->AddButton,
                                         w->RemoveButton, w->ClearButton, w->SaveButton, w->OpenButton};
  // The control of `order` that a widget of the focus chain is or lies in.
  const auto owner = [&order](const QWidget* n) -> const QWidget* {
    for (const QWidget* o : order)
      if (n == o || o->isAncestorOf(n)) return o;
    return nullptr;
  };
  for (size_t i = 1; i < order.size(); ++i) {
    const QWidget* next = order[i - 1]->nextInFocusChain();
    for (int guard = 0; guard < 200 && next && (!owner(next) || owner(next) == order[i - 1]); ++guard)
      next = next->nextInFocusChain();
    EXPECT_EQ(owner(next), order[i]) << "after " << i - 1;
  }

  // Larger and smaller: the controls stay where they are.
  for (const QSize size : {QSize(900, 700), QSize(300, 200)}) {
    w->SetContentSize(size.width(), size.height());
    QApplication::processEvents();
    for (const auto& c : controls) EXPECT_EQ(w->Control(c.name)->geometry(), c.bounds) << c.name;
  }
  w->SetContentSize(10, 10);
  QApplication::processEvents();
  EXPECT_GE(w->Width(), 64);
  EXPECT_GE(w->Height(), 64);
}

TEST_F(ChaseEditor, TheLibraryListsTheSceneFilesOfTheSceneFolderAndTheChaseListStartsEmpty) {
  WriteScene("Warm", "255");
  WriteScene("Cold", "0");
  testsupport::WriteFile("Documents/Scene Library/Dimmer.dmx", "3\nOff\t0\n");
  ASSERT_TRUE(scenes.Child("Older.scn").CreateAsFolder());
  testsupport::WriteFile("Documents/Scene Library/Older.scn/Inner.scn", "");
  // A chase defined before does not show.
  ChaseDefinition::DefineChase({ChaseFile::Step{"Before"}});
  ChaseListWindow* w = OpenChaseEditor();
  EXPECT_EQ(Column0(*w->SceneLibrary), (QStringList{"Cold", "Warm"}));
  EXPECT_EQ(w->SceneLibrary->ListIndex(), -1);
  EXPECT_EQ(w->ChaseList->RowCount(), 0);
  EXPECT_EQ(Enabling(*w), "0000");
  // The library is read when the window opens, not later.
  WriteScene("Late", "1");
  EXPECT_EQ(w->SceneLibrary->RowCount(), 2);
}

TEST_F(ChaseEditor, AddCopiesTheSelectedSceneAsANewStepAtTheEndEachTime) {
  WriteScene("Warm", "255", 6);
  // A scene of 16 channels, without a header: values, speeds, colour "3.0".
  QByteArray sixteen;
  for (int c = 1; c <= 16; ++c) sixteen += QByteArray::number(c) + "\n";
  for (int c = 1; c <= 16; ++c) sixteen += QByteArray::number(c % 21) + "\n";
  sixteen += "3.0\n";
  testsupport::WriteFile("Documents/Scene Library/Old.scn", sixteen);
  ChaseListWindow* w = OpenChaseEditor();
  ASSERT_EQ(Column0(*w->SceneLibrary), (QStringList{"Old", "Warm"}));

  AddScene(*w, 1);
  EXPECT_EQ(Enabling(*w), "1011");
  w->ChaseList->SetListIndex(0);
  AddScene(*w, 1);  // the same scene again, with a step selected: at the end
  AddScene(*w, 0);
  EXPECT_EQ(Column0(*w->ChaseList), (QStringList{"Warm", "Warm", "Old"}));
  EXPECT_TRUE(responder->shown.empty());
  const std::vector<ChaseFile::Step> steps = w->Steps();
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0], steps[1]);
  const ChaseFile::Step& warm = steps[0];
  ASSERT_EQ(warm.size(), 66);
  EXPECT_EQ(warm[1], "255");
  EXPECT_EQ(warm[2], "127C");
  EXPECT_EQ(warm[32], "999");
  EXPECT_EQ(warm[33], "3");
  EXPECT_EQ(warm[34], "20");
  EXPECT_EQ(warm[64], "0");
  EXPECT_EQ(warm[65], "6");
  const ChaseFile::Step& old = steps[2];
  EXPECT_EQ(old[1], "1");
  EXPECT_EQ(old[16], "16");
  EXPECT_EQ(old[17], "");
  EXPECT_EQ(old[32], "");
  EXPECT_EQ(old[33], "1");
  EXPECT_EQ(old[48], "16");
  EXPECT_EQ(old[49], "");
  EXPECT_EQ(old[64], "");
  EXPECT_EQ(old[65], "3");
  // The scene library's selection cleared: Add goes off.
  w->SceneLibrary->SetListIndex(-1);
  EXPECT_FALSE(w->AddButton->isEnabled());
}

TEST_F(ChaseEditor, AScenePassesToTheChaseListOnlyByADragFromTheWindowsOwnLibrary) {
  WriteScene("Warm", "255");
  WriteScene("Cold", "0");
  ChaseListWindow* w = OpenChaseEditor();
  ChaseListWindow* other = OpenChaseEditor();
  AddScene(*w, 0);
  AddScene(*w, 0);
  w->ChaseList->SetListIndex(-1);
  ASSERT_EQ(Column0(*w->ChaseList), (QStringList{"Cold", "Cold"}));
  const QPoint overFirstRow = w->ChaseList->View()->visualRect(w->ChaseList->View()->model()->index(0, 0)).center();

  // Dropped over the first step: the new step still goes to the end.
  const std::unique_ptr<QMimeData> warm = w->SceneDrag(1);
  EXPECT_TRUE(warm->hasFormat(ChaseListWindow::SceneDragFormat()));
  EXPECT_EQ(DropOnChaseList(*w, *warm, overFirstRow), std::make_pair(true, true));
  EXPECT_EQ(Column0(*w->ChaseList), (QStringList{"Cold", "Cold", "Warm"}));
  EXPECT_EQ(w->Steps()[2][1], "255");
  EXPECT_EQ(w->ChaseList->ListIndex(), -1);

  // Refused: a scene of another chase editor's library, the same type made
  // elsewhere, and plain text.
  const std::unique_ptr<QMimeData> foreign = other->SceneDrag(1);
  QMimeData sameType;
  sameType.setData(ChaseListWindow::SceneDragFormat(), "Warm");
  QMimeData text;
  text.setText("Warm");
  for (const QMimeData* refused : std::vector<const QMimeData*>{foreign.get(), &sameType, &text})
    EXPECT_EQ(DropOnChaseList(*w, *refused, overFirstRow), std::make_pair(false, false));
  EXPECT_EQ(w->ChaseList->RowCount(), 3);
  EXPECT_EQ(other->ChaseList->RowCount(), 0);
  // A step dragged out of the chase list and let go over the scene library
  // goes nowhere: both lists stay as they were.
  {
    QWidget* vp = w->ChaseList->View()->viewport();
    const QPoint start = w->ChaseList->View()->visualRect(w->ChaseList->View()->model()->index(2, 0)).center();
    // Over the scene library, level with the chase list's first row.
    const QPoint outside(vp->mapFrom(w->Content(), QPoint(100, 0)).x(), overFirstRow.y() - 4);
    QTest::mousePress(vp, Qt::LeftButton, {}, start);
    for (const QPoint p : {start - QPoint(0, 10), outside}) {
      QMouseEvent move(QEvent::MouseMove, QPointF(p), vp->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::LeftButton,
                       Qt::NoModifier);
      QApplication::sendEvent(vp, &move);
    }
    QTest::mouseRelease(vp, Qt::LeftButton, {}, outside);
  }
  EXPECT_EQ(Column0(*w->ChaseList), (QStringList{"Cold", "Cold", "Warm"}));
  EXPECT_EQ(Column0(*w->SceneLibrary), (QStringList{"Cold", "Warm"}));

  // A drop into an empty chase list enables Clear All and Save as Add does.
  EXPECT_EQ(DropOnChaseList(*other, *foreign, QPoint(10, 10)), std::make_pair(true, true));
  EXPECT_EQ(Column0(*other->ChaseList), QStringList{"Warm"});
  EXPECT_EQ(Enabling(*other), "0011");
}

TEST_F(ChaseEditor, ASceneThatCannotBeReadOrNamedIsReported) {
  WriteScene("Warm", "255");
  WriteScene("Gone", "1");
  testsupport::WriteFile("Documents/Scene Library/Red, Blue.scn", "Channels=32\n");
  testsupport::WriteFile("Documents/Scene Library/Huge.scn", "Channels=40\n1\n");
  ChaseListWindow* w = OpenChaseEditor();
  ASSERT_EQ(Column0(*w->SceneLibrary), (QStringList{"Gone", "Huge", "Red, Blue", "Warm"}));
  ASSERT_TRUE(QFile::remove(ScenePath("Gone")));

  // Deleted after the listing: the step keeps its name, the rest empty.
  AddScene(*w, 0);
  EXPECT_EQ(Alerts(), QStringList{"Could not open the scene file Gone.scn. / "
                                  "The file is either damaged, missing, or of the wrong format."});
  ASSERT_EQ(w->ChaseList->RowCount(), 1);
  const ChaseFile::Step gone = w->Steps()[0];
  EXPECT_EQ(gone[0], "Gone");
  for (int c = 1; c < 66; ++c) EXPECT_EQ(gone[c], "") << c;
  EXPECT_EQ(Enabling(*w), "1011");
  // A scene file of more channels than a step holds is taken as damaged:
  // reported, and no step is made of it.
  AddScene(*w, 1);
  ASSERT_EQ(Alerts().size(), 2);
  EXPECT_EQ(Alerts()[1], "Could not open the scene file Huge.scn. / "
                         "The file is either damaged, missing, or of the wrong format.");
  EXPECT_EQ(Column0(*w->ChaseList), (QStringList{"Gone"}));

  // A name with a comma would shift every field of the light events made of
  // it: no step, and the buttons stay.
  w->ClearButton->click();
  AddScene(*w, 2);
  ASSERT_EQ(Alerts().size(), 3);
  EXPECT_EQ(Alerts()[2], "The scene Red, Blue cannot be a chase step. / "
                         "A step name cannot contain a comma, a tab or a line break.");
  EXPECT_EQ(w->ChaseList->RowCount(), 0);
  EXPECT_EQ(Enabling(*w), "1000");
  const std::unique_ptr<QMimeData> dragged = w->SceneDrag(2);
  EXPECT_EQ(DropOnChaseList(*w, *dragged, QPoint(10, 10)), std::make_pair(true, true));
  EXPECT_EQ(Alerts().size(), 4);
  EXPECT_EQ(w->ChaseList->RowCount(), 0);

  // Done writes a step left empty with empty fields.
  AddScene(*w, 0);
  w->DoneButton->click();
  ASSERT_EQ(GlobalMethods::ChaseString.size(), 1);
  EXPECT_EQ(GlobalMethods::ChaseString[0], "Gone,xxx," + QString(32, ',') + "xxx," + QString(32, ','));
}

TEST_F(ChaseEditor, RemoveAndClearAllTakeStepsAwayAndSwitchTheButtons) {
  WriteScene("Warm", "255");
  WriteScene("Cold", "0");
  ChaseListWindow* w = OpenChaseEditor();
  AddScene(*w, 0);
  AddScene(*w, 1);
  AddScene(*w, 0);
  w->SceneLibrary->SetListIndex(-1);
  EXPECT_EQ(Enabling(*w), "0011");
  w->ChaseList->SetListIndex(1);
  EXPECT_EQ(Enabling(*w), "0111");
  w->RemoveButton->click();
  EXPECT_EQ(Column0(*w->ChaseList), (QStringList{"Cold", "Cold"}));
  EXPECT_EQ(Enabling(*w), "0011");  // the selected row went: Remove off
  w->ChaseList->SetListIndex(0);
  w->RemoveButton->click();
  EXPECT_EQ(Enabling(*w), "0011");  // a step is left
  w->ChaseList->SetListIndex(0);
  w->RemoveButton->click();
  EXPECT_EQ(w->ChaseList->RowCount(), 0);
  EXPECT_EQ(Enabling(*w), "0000");  // the last step went

  AddScene(*w, 1);
  AddScene(*w, 0);
  w->ChaseList->SetListIndex(1);
  w->ClearButton->click();
  EXPECT_EQ(w->ChaseList->RowCount(), 0);
  EXPECT_EQ(Enabling(*w), "1000");  // Add stays with its scene
  EXPECT_TRUE(responder->shown.empty());
}

TEST_F(ChaseEditor, SavedChasesOpenAgainWithEveryStepInOrder) {
  WriteScene("Warm", "255", 6);
  WriteScene("Cold", "0", 2);
  ChaseListWindow* w = OpenChaseEditor();
  AddScene(*w, 1);
  AddScene(*w, 0);
  AddScene(*w, 1);
  const std::vector<ChaseFile::Step> saved = w->Steps();

  // The name as chosen, without an extension added.
  responder->files.push_back(ChasePath("Run"));
  w->SaveButton->click();
  ASSERT_EQ(responder->fileRequests.size(), 1u);
  EXPECT_EQ(responder->fileRequests[0].kind, platform::Dialogs::FileRequest::Save);
  EXPECT_EQ(responder->fileRequests[0].startFolder, chases.Path());
  EXPECT_EQ(responder->fileRequests[0].filter, "LightChase");
  EXPECT_EQ(responder->fileRequests[0].suggestedName, "");
  QFile file(ChasePath("Run"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = file.readAll().split('\n');
  ASSERT_GE(lines.size(), 4);
  EXPECT_EQ(lines[0], "Version=3");
  EXPECT_TRUE(lines[1].startsWith("Warm\t255\t127C\t"));
  EXPECT_FALSE(QFile::exists(ChasePath("Run.lcs")));
  // The list, its selection and the buttons stay.
  EXPECT_EQ(w->Steps(), saved);
  EXPECT_EQ(Enabling(*w), "1011");
  // A cancelled dialog writes nothing and leaves the window as it was.
  ASSERT_TRUE(QFile::remove(ChasePath("Run")));
  responder->files.push_back(std::nullopt);
  w->SaveButton->click();
  EXPECT_EQ(responder->fileRequests.size(), 2u);
  EXPECT_EQ(QDir(chases.Path()).entryList(QDir::Files), QStringList{});
  EXPECT_EQ(w->Steps(), saved);
  EXPECT_EQ(Enabling(*w), "1011");
  // Saved again for the editor below.
  responder->files.push_back(ChasePath("Run"));
  w->SaveButton->click();
  ASSERT_EQ(responder->fileRequests.size(), 3u);

  // Into a new editor: the steps come back; Clear All and Save stay off.
  w->close();
  ChaseListWindow* again = OpenChaseEditor();
  responder->files.push_back(ChasePath("Run"));
  again->OpenButton->click();
  ASSERT_EQ(responder->fileRequests.size(), 4u);
  EXPECT_EQ(responder->fileRequests[3].kind, platform::Dialogs::FileRequest::Open);
  EXPECT_EQ(responder->fileRequests[3].startFolder, chases.Path());
  EXPECT_EQ(responder->fileRequests[3].filter, "LightChase");
  EXPECT_EQ(again->Steps(), saved);
  EXPECT_EQ(Enabling(*again), "0000");
  // Opened again: appended after the steps there.
  responder->files.push_back(ChasePath("Run"));
  again->OpenButton->click();
  EXPECT_EQ(Column0(*again->ChaseList), (QStringList{"Warm", "Cold", "Warm", "Warm", "Cold", "Warm"}));
  // Cancelled: nothing changes.
  again->OpenButton->click();
  EXPECT_EQ(again->ChaseList->RowCount(), 6);
  EXPECT_TRUE(responder->shown.empty());
}

TEST_F(ChaseEditor, ChaseFilesThatCannotBeWrittenOrReadAreReported) {
  WriteScene("Warm", "255");
  ChaseListWindow* w = OpenChaseEditor();
  AddScene(*w, 0);
  // A folder of the chosen name cannot be written.
  ASSERT_TRUE(chases.Child("Taken").CreateAsFolder());
  responder->files.push_back(ChasePath("Taken"));
  w->SaveButton->click();
  // A disk that fills up keeps the old file whole.
  testsupport::WriteFile("Documents/Light Chases/Old", "Version=3\nBefore\n");
  for (int i = 0; i < 40; ++i) AddScene(*w, 0);
  {
    const testsupport::FileSizeLimit limit(2000);
    responder->files.push_back(ChasePath("Old"));
    w->SaveButton->click();
  }
  // The one save failure message, with the system's reason under it.
  const QString saveAlert = "Could not save the chase file. / A disk error has occurred.\n";
  EXPECT_EQ(Alerts(), (QStringList{saveAlert + "Is a directory", saveAlert + "File too large"}));
  EXPECT_EQ(responder->fileRequests.size(), 2u);
  EXPECT_EQ(responder->fileRequests[1].kind, platform::Dialogs::FileRequest::Save);
  EXPECT_EQ(responder->fileRequests[1].filter, "LightChase");
  QFile old(ChasePath("Old"));
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), "Version=3\nBefore\n");
  EXPECT_EQ(w->ChaseList->RowCount(), 41);

  // A file that is not there cannot be opened.
  w->ClearButton->click();
  responder->files.push_back(ChasePath("Missing"));
  w->OpenButton->click();
  ASSERT_EQ(Alerts().size(), 3);
  EXPECT_EQ(Alerts()[2], "Could not open the chase file. / A disk error has occurred.");
  EXPECT_EQ(w->ChaseList->RowCount(), 0);
  // Steps whose names would split a light event are left out and named.
  testsupport::WriteFile("Documents/Light Chases/Mixed", "Version=3\nRed\t1\nRed,Blue\t2\nBlue\t3\n");
  responder->files.push_back(ChasePath("Mixed"));
  w->OpenButton->click();
  EXPECT_EQ(Column0(*w->ChaseList), (QStringList{"Red", "Blue"}));
  ASSERT_EQ(Alerts().size(), 4);
  EXPECT_EQ(Alerts()[3], "1 step of the chase file was left out: \"Red,Blue\". / "
                         "A step name cannot contain a comma, a tab or a line break.");
}

TEST_F(ChaseEditor, DoneDefinesTheChaseInListOrderAndClosesTheWindow) {
  WriteScene("Warm", "255", 6);
  WriteScene("Cold", "0", 2);
  GlobalMethods::ChaseIndex = 1;
  const int entries = WindowMenuEntries("Chase Editor");
  QPointer<ChaseListWindow> w = OpenChaseEditor();
  EXPECT_EQ(WindowMenuEntries("Chase Editor"), entries + 1);
  AddScene(*w, 1);
  AddScene(*w, 0);
  AddScene(*w, 1);
  // The first step dragged below the last one.
  w->ChaseList->SetListIndex(-1);
  QTableView* view = w->ChaseList->View();
  QWidget* vp = view->viewport();
  const QPoint start = view->visualRect(view->model()->index(0, 0)).center();
  const QRect last = view->visualRect(view->model()->index(2, 0));
  const QPoint end(last.center().x(), last.bottom() - 2);
  QTest::mousePress(vp, Qt::LeftButton, {}, start);
  for (const QPoint p : {start + QPoint(0, 10), end}) {
    QMouseEvent move(QEvent::MouseMove, QPointF(p), vp->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
  }
  QTest::mouseRelease(vp, Qt::LeftButton, {}, end);
  ASSERT_EQ(Column0(*w->ChaseList), (QStringList{"Cold", "Warm", "Warm"}));
  const std::vector<ChaseFile::Step> steps = w->Steps();

  w->DoneButton->click();
  EXPECT_TRUE(Gone(w));
  EXPECT_EQ(WindowMenuEntries("Chase Editor"), entries);
  EXPECT_EQ(GlobalMethods::ChaseLength, 3);
  EXPECT_EQ(GlobalMethods::ChaseIndex, 1);
  ASSERT_EQ(GlobalMethods::ChaseString.size(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(GlobalMethods::ChaseString[i], ChaseDefinition::ChaseElement(steps[static_cast<size_t>(i)])) << i;
  EXPECT_TRUE(GlobalMethods::ChaseString[0].startsWith("Cold,xxx,0,127C,999,"));
  EXPECT_TRUE(GlobalMethods::ChaseString[0].endsWith(",2"));
  EXPECT_EQ(GlobalMethods::ChaseStepList, steps);

  // Opened again and Done at once: no chase is defined any more.
  QPointer<ChaseListWindow> again = OpenChaseEditor();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(again, &enter);  // Return presses Done
  EXPECT_TRUE(Gone(again));
  EXPECT_EQ(GlobalMethods::ChaseLength, 0);
  EXPECT_TRUE(GlobalMethods::ChaseString.isEmpty());
  EXPECT_EQ(GlobalMethods::ChaseIndex, 1);
}

TEST_F(ChaseEditor, TheCloseBoxKeepsTheChaseDefinedBefore) {
  WriteScene("Warm", "255");
  ChaseDefinition::DefineChase({ChaseFile::Step{"Before"}});
  GlobalMethods::ChaseIndex = 0;
  const QStringList before = GlobalMethods::ChaseString;
  const int entries = WindowMenuEntries("Chase Editor");
  QPointer<ChaseListWindow> w = OpenChaseEditor();
  AddScene(*w, 0);
  w->close();
  EXPECT_TRUE(Gone(w));
  EXPECT_EQ(WindowMenuEntries("Chase Editor"), entries);
  EXPECT_EQ(GlobalMethods::ChaseString, before);
  EXPECT_EQ(GlobalMethods::ChaseLength, 1);
  EXPECT_EQ(GlobalMethods::ChaseIndex, 0);
}

TEST_F(ChaseEditor, RowsAreStripedAndTheSelectedRowIsWhiteOnBlue) {
  WriteScene("Warm", "255");
  WriteScene("Cold", "0");
  ChaseListWindow* w = OpenChaseEditor();
  AddScene(*w, 0);
  AddScene(*w, 1);
  AddScene(*w, 0);
  w->ChaseList->SetListIndex(1);
  const QColor none(Qt::magenta), stripe(0xE8, 0xF3, 0xFE), selected(0x3D, 0x80, 0xDF);
  const struct {
    platform::ListBox* list;
    int row;
    QColor background;
    QColor pen;
  } cases[] = {
      {w->SceneLibrary, 0, selected, Qt::white},
      {w->SceneLibrary, 1, none, Qt::black},
      {w->SceneLibrary, 2, stripe, Qt::black},  // below the last row
      {w->ChaseList, 0, stripe, Qt::black},
      {w->ChaseList, 1, selected, Qt::white},
      {w->ChaseList, 2, stripe, Qt::black},
      {w->ChaseList, 3, none, Qt::black},
  };
  w->SceneLibrary->SetListIndex(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.list->objectName().toStdString() << " row " << c.row);
    QImage cell(240, 20, QImage::Format_ARGB32);
    cell.fill(none);
    QPainter g(&cell);
    c.list->CellBackgroundPaint(g, c.row, 0);
    EXPECT_FALSE(c.list->CellTextPaint(g, c.row, 0, 2, 15));
    const QColor pen = g.pen().color();
    g.end();
    EXPECT_EQ(cell.pixelColor(120, 10), c.background);
    EXPECT_EQ(pen, c.pen);
  }
}

TEST_F(ChaseEditor, DefineChaseInTheLightShowEditorOpensANewChaseEditorEachTime) {
  WriteScene("Warm", "255");
  ASSERT_TRUE(Open());
  const auto chaseEditors = [] {
    std::vector<ChaseListWindow*> found;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* c = qobject_cast<ChaseListWindow*>(top); c && c->isVisible()) found.push_back(c);
    return found;
  };
  EXPECT_TRUE(chaseEditors().empty());
  const int entries = WindowMenuEntries("Chase Editor");
  EXPECT_TRUE(editor->HandleMenuCommand("LightsDefineChase", 0));
  ASSERT_EQ(chaseEditors().size(), 1u);
  ChaseListWindow* first = chaseEditors()[0];
  EXPECT_EQ(Column0(*first->SceneLibrary), QStringList{"Warm"});
  EXPECT_EQ(WindowMenuEntries("Chase Editor"), entries + 1);
  EXPECT_TRUE(editor->HandleMenuCommand("LightsDefineChase", 0));
  ASSERT_EQ(chaseEditors().size(), 2u);
  EXPECT_EQ(WindowMenuEntries("Chase Editor"), entries + 2);
  // What Done defines is the light-show editor's next chase to record.
  AddScene(*first, 0);
  first->DoneButton->click();
  EXPECT_EQ(GlobalMethods::ChaseLength, 1);
  EXPECT_TRUE(Alive(editor));
  // ... and the space bar lays it on the time line.
  editor->InsertChaseStep();
  ASSERT_EQ(editor->Rows()->RowCount(), 1);
  EXPECT_EQ(editor->Rows()->Cell(0, 0), "Warm");
  EXPECT_EQ(editor->Rows()->Cell(0, 2), "255");
  EXPECT_EQ(editor->Rows()->Cell(0, 3), "127C");
  EXPECT_EQ(editor->Rows()->Cell(0, 35), "3");
  EXPECT_EQ(editor->Rows()->Cell(0, 67), "5");
}


// A file that is no chase is refused whole: no junk step reaches the list,
// where Done and the space bar would record it. A scene that is no scene
// gives no step either.
TEST_F(ChaseEditor, AFileThatIsNoChaseAndASceneThatIsNoSceneGiveNoStep) {
  WriteScene("Warm", "255");
  ASSERT_TRUE(QFile::copy(testsupport::TestFixture("reproducers/scene/scene-value-with-tab.scn"), ScenePath("Tab")));
  const QByteArray noise = cuefilesamples::RandomBytes(2500, 4);
  testsupport::WriteFile("Documents/Light Chases/Noise.lcs", noise);
  ChaseListWindow* w = OpenChaseEditor();
  ASSERT_EQ(Column0(*w->SceneLibrary), (QStringList{"Tab", "Warm"}));

  responder->files.push_back(ChasePath("Noise.lcs"));
  w->OpenButton->click();
  EXPECT_EQ(Alerts(), QStringList{"Could not open the chase file Noise.lcs. / "
                                  "The file is either damaged, missing, or of the wrong format."});
  EXPECT_EQ(w->ChaseList->RowCount(), 0);
  EXPECT_EQ(Enabling(*w), "0000");

  const QString damaged = "Could not open the scene file Tab.scn. / "
                          "The file is either damaged, missing, or of the wrong format.";
  AddScene(*w, 0);
  const std::unique_ptr<QMimeData> dragged = w->SceneDrag(0);
  EXPECT_EQ(DropOnChaseList(*w, *dragged, QPoint(10, 10)), std::make_pair(true, true));
  ASSERT_EQ(Alerts().size(), 3);
  EXPECT_EQ(Alerts()[1], damaged);
  EXPECT_EQ(Alerts()[2], damaged);
  EXPECT_EQ(w->ChaseList->RowCount(), 0);
  EXPECT_EQ(Enabling(*w), "1000");
  AddScene(*w, 1);
  w->DoneButton->click();
  EXPECT_EQ(GlobalMethods::ChaseStepList.size(), 1u);
  EXPECT_EQ(GlobalMethods::ChaseStepList[0][0], "Warm");
}

}  // namespace
