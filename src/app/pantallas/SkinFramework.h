#pragma once
// The skin control of the start-up screen. The suite's skin files are not read here:
// each style number maps onto a Qt style sheet, taken from a ".qss" file that stands
// beside the skin file's name when there is one, else from the program's own sheet
// for that style. A missing or unreadable file never stops the screen's load.
#include <QObject>
#include <QString>

class QWidget;

class SkinFramework : public QObject {
  Q_OBJECT
 public:
  // Named "SkinFramework1", as the screens look it up.
  explicit SkinFramework(QObject* parent = nullptr);

  // skinPath: the skin file (or folder) path; ini: its settings file name, or "".
  void LoadSkin(const QString& skinPath, const QString& ini);
  void ApplyWindow(QWidget* window);
  int ApplyOptions() const { return applyOptions_; }
  void SetApplyOptions(int options) { applyOptions_ = options; }

  // The style sheet that LoadSkin chose, and where it came from ("" when built in).
  const QString& StyleSheet() const { return sheet_; }
  const QString& SheetFile() const { return sheetFile_; }

  // The sheet file looked for beside a skin: "X.cjstyles" -> "X.qss"; for a skin
  // folder with a settings file "N.ini" -> "folder/N.qss".
  static QString SheetFileFor(const QString& skinPath, const QString& ini);
  // The program's own sheet for a skin file name (Vista, Luna, Royale, iTunes, Office2007).
  static QString BuiltInSheet(const QString& skinPath);

 private:
  QString sheet_;
  QString sheetFile_;
  int applyOptions_ = 0;
};
