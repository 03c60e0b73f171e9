#include "platform/ui/DialogoArchivo.h"
#include "platform/util/EstadoPrograma.h"
#include "platform/ui/Mensajes.h"

#include "platform/ui/AjusteTexto.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QListView>
#include <QLocale>
#include <QScrollBar>
#include <QTreeView>
#include <QQueue>
#include <QRegularExpression>
#include <QStringList>
#include <optional>

namespace {

// The file list's columns as the program writes them: the type, size and date in
// Spanish, whatever language the system's file types and dates come in.
class ListaEnCastellano : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    const auto* fs = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!fs || role != Qt::DisplayRole || index.column() == 0) return QIdentityProxyModel::data(index, role);
    const QModelIndex origen = mapToSource(index);
    const QFileInfo info = fs->fileInfo(origen);
    const QLocale es(QLocale::Spanish, QLocale::Argentina);
    switch (index.column()) {
      case 1:
        return info.isDir() ? QString() : es.formattedDataSize(info.size(), 1, QLocale::DataSizeTraditionalFormat);
      case 2:
        if (info.isRoot()) return QStringLiteral("Unidad");
        if (info.isDir()) return QStringLiteral("Carpeta");
        return info.suffix().isEmpty() ? QStringLiteral("Archivo")
                                       : QStringLiteral("Archivo %1").arg(info.suffix().toUpper());
      case 3:
        return es.toString(fs->lastModified(origen), QStringLiteral("dd/MM/yyyy HH:mm"));
      default:
        return QIdentityProxyModel::data(index, role);
    }
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
      static const char* const kTitulos[] = {"Nombre", "Tamaño", "Tipo", "Fecha de modificación"};
      if (section >= 0 && section < 4) return QString::fromUtf8(kTitulos[section]);
    }
    return QIdentityProxyModel::headerData(section, orientation, role);
  }
};

struct Estado {
  QString titulo;
  QString filtro;
  QString carpeta;
  QString nombre;
  bool cancelado = false;
  // An empty optional stands for "cancelled".
  QQueue<std::optional<QString>> respuestas;
};

Estado& S() {
  static Estado estado;
  static const bool unido = EstadoPrograma::Unir([] { estado = Estado{}; });
  (void)unido;
  return estado;
}

// "*.*" is every file on Windows; on other systems it would skip names without a dot.
QString PatronesQt(const QString& patrones) {
  QStringList salida;
  for (QString p : patrones.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    p = p.trimmed();
    if (p.isEmpty()) continue;
    salida << (p == QLatin1String("*.*") ? QStringLiteral("*") : p);
  }
  if (salida.isEmpty()) salida << QStringLiteral("*");
  salida.removeDuplicates();
  return salida.join(QLatin1Char(' '));
}
}  // namespace

namespace DialogoArchivo {

void SetTitulo(const QString& titulo) { S().titulo = titulo; }
QString Titulo() { return S().titulo; }
void SetFiltro(const QString& filtro) { S().filtro = filtro; }
QString Filtro() { return S().filtro; }
void SetCarpetaInicial(const QString& carpeta) { S().carpeta = carpeta; }
QString NombreArchivo() { return S().nombre; }
bool Cancelado() { return S().cancelado; }

QString FiltroQt(const QString& filtro) {
  if (filtro.trimmed().isEmpty()) return QString();
  const QStringList partes = filtro.split(QLatin1Char('|'));
  QStringList filtros;
  for (int i = 0; i < partes.size(); i += 2) {
    QString descripcion = partes[i].trimmed();
    const QString patrones = PatronesQt(i + 1 < partes.size() ? partes[i + 1] : QString());
    // A description that already shows its patterns in brackets loses them: Qt reads
    // the patterns from the last brackets, which must be the ones converted here.
    static const QRegularExpression kFinal(QStringLiteral("\\s*\\(([^()]*)\\)\\s*$"));
    const auto m = kFinal.match(descripcion);
    if (m.hasMatch() && PatronesQt(m.captured(1).replace(QLatin1Char(' '), QLatin1Char(';'))) ==
                            patrones) {
      descripcion.truncate(m.capturedStart());
    }
    if (descripcion.isEmpty()) descripcion = patrones;
    filtros << QStringLiteral("%1 (%2)").arg(descripcion, patrones);
  }
  return filtros.join(QStringLiteral(";;"));
}

void Preparar(QFileDialog& dialogo) {
  AjusteTexto::InstalarTraduccionesQt();
  // Installed now for the first time, the translations reach the dialog only as a
  // posted event: take it here, so that the dialog is sized for its Spanish captions
  // and not for the English ones it was built with.
  QCoreApplication::sendPostedEvents(&dialogo, QEvent::LanguageChange);
  dialogo.setOption(QFileDialog::DontUseNativeDialog);
  dialogo.setProxyModel(new ListaEnCastellano(&dialogo));
  dialogo.resize(dialogo.sizeHint().expandedTo(QSize(820, 480)));
  // The places on the left (the computer, the user's folder) show their names whole.
  if (auto* lugares = dialogo.findChild<QListView*>(QStringLiteral("sidebar"))) {
    const int barra = lugares->verticalScrollBar() ? lugares->verticalScrollBar()->sizeHint().width() : 0;
    lugares->setMinimumWidth(lugares->sizeHintForColumn(0) + 2 * lugares->frameWidth() + barra + 4);
  }
  if (auto* vista = dialogo.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* h = vista->header();
    h->setStretchLastSection(false);
    h->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < 4; ++c) h->setSectionResizeMode(c, QHeaderView::ResizeToContents);
  }
}

QString Elegir(QWidget* padre, const QString& titulo, const QString& inicial, const QString& filtroQt, bool guardar) {
  QFileDialog dialogo(padre, titulo);
  Preparar(dialogo);
  dialogo.setAcceptMode(guardar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialogo.setFileMode(guardar ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!filtroQt.isEmpty()) dialogo.setNameFilter(filtroQt);
  if (!inicial.isEmpty()) {
    const QFileInfo info(inicial);
    if (info.isDir()) {
      dialogo.setDirectory(inicial);
    } else {
      if (!info.path().isEmpty() && info.path() != QLatin1String(".")) dialogo.setDirectory(info.path());
      dialogo.selectFile(info.fileName());
    }
  }
  if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return QString();
  return dialogo.selectedFiles().first();
}

void MostrarAbrir() {
  Estado& s = S();
  if (!s.respuestas.isEmpty()) {
    const std::optional<QString> r = s.respuestas.dequeue();
    s.cancelado = !r.has_value() || r->isEmpty();
    s.nombre = s.cancelado ? QString() : *r;
    return;
  }
  const QString nombre = Elegir(DialogMessageService::VentanaDuena(), s.titulo, s.carpeta, FiltroQt(s.filtro), false);
  s.cancelado = nombre.isEmpty();
  s.nombre = nombre;
}

void ResponderPrueba(const QString& ruta) { S().respuestas.enqueue(ruta); }
void ResponderCanceladoPrueba() { S().respuestas.enqueue(std::nullopt); }

}  // namespace DialogoArchivo
