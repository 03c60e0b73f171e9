/*
 * Chooses a Qt style sheet for a skin path and puts it on windows. LoadSkin decides the sheet and
 * keeps it with the file it came from; ApplyWindow only hands the kept text on, so a load has to
 * come first for a window to get a style. A sheet file beside the skin wins over the built-in
 * colours.
 */
#include "app/pantallas/SkinFramework.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QWidget>

SkinFramework::SkinFramework(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("SkinFramework1"));
}

QString SkinFramework::SheetFileFor(const QString& skinPath, const QString& ini) {
  const QFileInfo info(skinPath);
  if (!ini.isEmpty()) {
    // With a settings file the skin path counts as a folder: "Styles/X" and "N.ini" give
    // "Styles/X/N.qss".
    return skinPath + QLatin1Char('/') + QFileInfo(ini).completeBaseName() + QStringLiteral(".qss");
  }
  return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".qss");
}

QString SkinFramework::BuiltInSheet(const QString& skinPath) {
  const QString name = QFileInfo(skinPath).fileName();
  // A disabled button sinks into the window, its frame and text greyed: a button that
  // is only a picture has nothing else to show it.
  auto sheet = [](const char* window, const char* button, const char* border) {
    return QStringLiteral("QWidget { background-color: %1; }\n"
                          "QPushButton, QToolButton { background-color: %2; border: 1px solid %3;"
                          " padding: 2px 6px; }\n"
                          "QPushButton:disabled, QToolButton:disabled { background-color: %1;"
                          " border: 1px dotted #b0b0b0; color: #909090; }\n"
                          "QLineEdit, QComboBox, QListView, QTreeView, QTableView, QTextEdit"
                          " { background-color: white; border: 1px solid %3; }\n")
        .arg(QLatin1String(window), QLatin1String(button), QLatin1String(border));
  };
  // The first match wins, and "Vista" has to start the file name while the other words may stand
  // anywhere in it.
  if (name.startsWith(QStringLiteral("Vista"), Qt::CaseInsensitive))
    return sheet("#eef3fa", "#e3ecf7", "#8fa9cc");
  if (name.contains(QStringLiteral("Luna"), Qt::CaseInsensitive))
    return sheet("#ece9d8", "#f4f3ee", "#0a246a");
  if (name.contains(QStringLiteral("Royale"), Qt::CaseInsensitive))
    return sheet("#ebebee", "#f7f7fa", "#335ea8");
  if (name.contains(QStringLiteral("iTunes"), Qt::CaseInsensitive))
    return sheet("#d6d6d6", "#ececec", "#7a7a7a");
  return sheet("#dbe7f6", "#eaf1fb", "#6593cf");  // Office 2007
}

void SkinFramework::LoadSkin(const QString& skinPath, const QString& ini) {
  // The built-in sheet goes in first, so each early return below leaves a usable sheet and an
  // empty sheetFile_.
  sheet_ = BuiltInSheet(skinPath);
  sheetFile_.clear();
  const QString file = SheetFileFor(skinPath, ini);
  QFile f(file);
  if (!QFileInfo(file).isFile() || !f.open(QIODevice::ReadOnly)) return;
  // At most 1 MiB (1 << 20 bytes) is read.
  const QByteArray bytes = f.read(1 << 20);
  // A binary or badly encoded file is no style sheet: keep the built-in one.
  if (bytes.contains('\0')) return;
  QStringDecoder decoder(QStringDecoder::Utf8);
  const QString text = decoder.decode(bytes);
  if (decoder.hasError()) return;
  sheet_ = text;
  sheetFile_ = file;
}

void SkinFramework::ApplyWindow(QWidget* window) {
  // The window gets a copy of the text: after another LoadSkin, call this again to restyle it.
  if (window) window->setStyleSheet(sheet_);
}
