/*
 * Keeps a table of screen names and factories and builds the program's main window from it. Crear
 * stores the command line in the start-up module before it calls the chosen factory, so a screen
 * whose constructor starts the session finds the line already in place. Registration and lookup
 * work on one function-local table, and the function handed to EstadoPrograma::Unir puts that
 * table back to its provisional entry.
 */
#include "app/pantallas/PantallaPrincipal.h"
#include "platform/util/EstadoPrograma.h"

#include "app/KTStuffContable.h"
#include "app/pantallas/frmAcceso.h"

#include <QLabel>
#include <QList>
#include <QMainWindow>

namespace {

// Stands in for the definition editor until that screen is built: same name and
// caption, and its load runs the start-up routine as the editor's does.
class PantallaInicioProvisional : public QMainWindow {
 public:
  PantallaInicioProvisional() {
    setObjectName(QStringLiteral("frm_Velmar"));
    setWindowTitle(QStringLiteral("Velmar-Armado Previo"));
    resize(645, 395);
    auto* aviso = new QLabel(QStringLiteral("La definición de Velmar todavía no está disponible."), this);
    aviso->setAlignment(Qt::AlignCenter);
    setCentralWidget(aviso);
    KTStuffContable::IniciarSesion();
  }
};

struct Entrada {
  QString nombre;
  PantallaPrincipal::Fabrica fabrica;
};

QList<Entrada> CrearTablaInicial() {
  return {Entrada{QStringLiteral("frm_Velmar"), [] { return new PantallaInicioProvisional; }}};
}

QList<Entrada>& Tabla() {
  static QList<Entrada> tabla = CrearTablaInicial();
  // Being static, this joins the hook once, on the first use of the table. When the hook runs,
  // screens added by Registrar are dropped.
  static const bool unido = EstadoPrograma::Unir([] { tabla = CrearTablaInicial(); });
  (void)unido;
  return tabla;
}

// The result points into the list's own storage, which an append may move: use it before the table
// changes.
Entrada* Buscar(const QString& nombre) {
  const QString clave = nombre.trimmed();
  if (clave.isEmpty()) return nullptr;
  for (Entrada& e : Tabla()) {
    if (e.nombre.compare(clave, Qt::CaseInsensitive) == 0) return &e;
  }
  return nullptr;
}

}  // namespace

namespace PantallaPrincipal {

QString NombreInicio() { return QStringLiteral("frm_Velmar"); }

void Registrar(const QString& nombre, Fabrica fabrica) {
  if (Entrada* e = Buscar(nombre)) {
    e->fabrica = std::move(fabrica);
    return;
  }
  Tabla().append(Entrada{nombre.trimmed(), std::move(fabrica)});
}

QStringList Nombres() {
  QStringList nombres;
  for (const Entrada& e : Tabla()) nombres << e.nombre;
  return nombres;
}

bool Registrada(const QString& nombre) { return Buscar(nombre) != nullptr; }

QString Elegir(const QString& menu) {
  if (const Entrada* e = Buscar(menu)) return e->nombre;
  return NombreInicio();
}

QWidget* Crear(const QString& lineaComandos) {
  frmAcceso::Instalar();
  KTStuffContable::SetLineaDeComandos(lineaComandos);
  const QString nombre = Elegir(KTStuffContable::ValorParametro(lineaComandos, QStringLiteral("@Menu")));
  Entrada* e = Buscar(nombre);
  // An entry registered with an empty factory gives nullptr here.
  if (!e || !e->fabrica) return nullptr;
  return e->fabrica();
}

}  // namespace PantallaPrincipal
