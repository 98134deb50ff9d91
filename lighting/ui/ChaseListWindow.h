#pragma once
// The chase editor ("Chase Editor"): the scene library of the scene folder
// on the left, the chase's steps on the right. Scenes become steps with Add
// or by dragging them across; each step is a copy of its scene file made at
// that moment. Done makes the steps the defined chase that chase recording
// in the light-show editor steps through, and closes; the close box leaves
// the chase defined before. Save and Open keep chases in chase files.
//
// A movable, resizable, application-modal window; the light-show editor
// makes a new one for every Define Chase, and nothing of it outlives it.
#include <QMimeData>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

#include "lighting/ChaseDefinition.h"
#include "lighting/ChaseFile.h"
#include "platform/widgets/Window.h"

class QLabel;
class QPushButton;
namespace platform {
class Canvas;
class ListBox;
}  // namespace platform

class ChaseListWindow : public platform::Window {
  Q_OBJECT
 public:
  // The private type of a scene dragged from the scene library.
  static QString SceneDragFormat() { return QStringLiteral("application/x-quorvane-scene-name"); }

  // The drag of a scene library row: the scene's name under SceneDragFormat,
  // and the list it was dragged from, so that only the window's own library
  // can drop scenes on its chase list.
  class SceneDragData : public QMimeData {
   public:
    SceneDragData(const platform::ListBox* source, const QString& name);
    const platform::ListBox* Source() const { return source_; }
    QString SceneName() const;

   private:
    QPointer<const platform::ListBox> source_;
  };

  explicit ChaseListWindow(QWidget* parent = nullptr);
  ~ChaseListWindow() override;

  // Fills the scene library, enters the Window menu and shows the window.
  void Open();

  // ---- controls, in tab order ----
  platform::ListBox* SceneLibrary = nullptr;  // one column: the scene names
  platform::ListBox* ChaseList = nullptr;     // the steps: 66 cells a row (ChaseFile::Step)
  QLabel* StaticText1 = nullptr;              // "Scene Library"
  QLabel* StaticText2 = nullptr;              // "Chase List"
  QPushButton* DoneButton = nullptr;
  QPushButton* AddButton = nullptr;
  QPushButton* RemoveButton = nullptr;
  QPushButton* ClearButton = nullptr;
  QPushButton* SaveButton = nullptr;
  QPushButton* OpenButton = nullptr;
  platform::Canvas* Canvas1 = nullptr;  // the arrow between the lists

  // The steps in list order.
  std::vector<ChaseFile::Step> Steps() const;
  // What a drag of scene library row `row` carries.
  std::unique_ptr<SceneDragData> SceneDrag(int row) const;

  // ---- handlers ----
  void SceneLibrary_Open();
  void SceneLibrary_Change();
  // Starts the platform's drag of the row's scene; true, the drag went ahead.
  bool SceneLibrary_DragRow(int row);
  void ChaseList_Change();
  // Whether data dragged over the chase list is a scene of this window's library.
  bool ChaseList_AcceptsDrop(const QMimeData& data) const;
  // A scene dropped on the chase list becomes a step at its end.
  void ChaseList_DropObject(const QMimeData& data);
  void DoneButton_Action();
  void AddButton_Action();
  void RemoveButton_Action();
  void ClearButton_Action();
  void SaveButton_Action();
  void OpenButton_Action();
  // Fills the last step from the scene file `name`.scn of the scene folder;
  // a file that cannot be opened is reported and the step keeps its name. A
  // file that is no scene is reported and its step goes again: false.
  bool AddToChaseList(const QString& name);

 protected:
  void Event_Open() override;
  void Event_Close() override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // A step of the scene `name` appended and filled, and the buttons that
  // follow; a name that cannot name a light event is refused with a message.
  void AppendSceneStep(const QString& name);
  void Apply(ChaseDefinition::Event event);
  ChaseDefinition::Buttons buttons_;
  bool closed_ = false;
};
