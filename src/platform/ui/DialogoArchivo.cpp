#include "platform/ui/DialogoArchivo.h"
#include "platform/util/EstadoPrograma.h"
#include "platform/ui/Mensajes.h"

#include <QApplication>
#include <QFileDialog>
#include <QQueue>
#include <QRegularExpression>
#include <QStringList>
#include <optional>

namespace {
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

void MostrarAbrir() {
  Estado& s = S();
  if (!s.respuestas.isEmpty()) {
    const std::optional<QString> r = s.respuestas.dequeue();
    s.cancelado = !r.has_value() || r->isEmpty();
    s.nombre = s.cancelado ? QString() : *r;
    return;
  }
  const QString nombre = QFileDialog::getOpenFileName(DialogMessageService::VentanaDuena(), s.titulo,
                                                      s.carpeta, FiltroQt(s.filtro));
  s.cancelado = nombre.isEmpty();
  s.nombre = nombre;
}

void ResponderPrueba(const QString& ruta) { S().respuestas.enqueue(ruta); }
void ResponderCanceladoPrueba() { S().respuestas.enqueue(std::nullopt); }

}  // namespace DialogoArchivo
