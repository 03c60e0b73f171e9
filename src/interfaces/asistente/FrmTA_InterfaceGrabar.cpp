// The import-mask wizard's save: the definition's header row and the rows of its four
// grids, written into their five tables in one transaction. A definition is replaced
// whole: its stored rows go first.
#include "interfaces/asistente/FrmTA_Interface.h"

#include "data/DB_Dll.h"
#include "interfaces/asistente/AlmacenInterfaz.h"
#include "data/Transaccion.h"
#include "platform/ado/Connection.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Utilidades.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// The tables of a definition's rows, in the order they are emptied: the header last.
const char* const kDetalles[] = {"EQ_COND_INTERFACES", "EQ_CTA_INTERFACE", "EQ_TC_INTERFACE", "TA_INTERFACES_DETALLE"};

// Hidden by code, not merely on a page not shown.
bool Oculto(const QWidget* w) { return w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide); }

// A text as a bound value. A field never typed into is a null text, which some ODBC
// drivers store as NULL; the column expects an empty text, as the typed blank gives.
Variant Texto(const QString& texto) { return Variant(texto.isNull() ? QStringLiteral("") : texto); }

// The header row as (column, value) pairs; columns are matched without regard to case.
class Fila {
 public:
  void Poner(const QString& columna, const QString& valor) {
    for (auto& c : celdas_)
      if (c.first.compare(columna, Qt::CaseInsensitive) == 0) {
        c.second = valor;
        return;
      }
    celdas_.append({columna, valor});
  }
  // A tab is a value here, not a blank.
  bool Tiene(const QString& columna) const {
    for (const auto& c : celdas_)
      if (c.first.compare(columna, Qt::CaseInsensitive) == 0) return !c.second.isEmpty();
    return false;
  }
  void Agregar(const QString& tabla) const {
    QStringList columnas;
    QList<Variant> valores;
    for (const auto& c : celdas_) {
      columnas << c.first;
      valores << Texto(c.second);
    }
    AlmacenInterfaz::Agregar(tabla, columnas, valores);
  }

 private:
  QList<std::pair<QString, QString>> celdas_;
};

// Reads the header controls into the row. The selected separator option wins over the
// box under "Otro", whatever order they are met in.
Fila Encabezado(const FrmTA_Interface& w) {
  Fila f;
  for (const QRadioButton* o : w.OptTipoDatos)
    if (o->isChecked()) f.Poner(QStringLiteral("Tipo_Archivo"), Controles::Tag(o).trimmed());
  for (const QRadioButton* o : w.OptSeparadores)
    if (o->isChecked()) f.Poner(QStringLiteral("SEPARADOR"), QString(QChar(Controles::Tag(o).trimmed().toInt())));
  QList<std::pair<const QWidget*, QString>> controles;
  for (const QLineEdit* c : w.txtFields) controles.append({c, c->text()});
  controles.append({w.CmbFormatoComprobante, w.CmbFormatoComprobante->currentText()});
  controles.append({w.CmbCalificador, w.CmbCalificador->currentText()});
  for (const auto& [control, texto] : controles) {
    const QString columna = Controles::DataField(control).trimmed();
    if (columna.isEmpty() || Oculto(control)) continue;
    if (columna.compare(QLatin1String("SEPARADOR"), Qt::CaseInsensitive) == 0 && f.Tiene(columna)) continue;
    f.Poner(columna, texto.trimmed());
  }
  // The VAT-book boxes carry their columns only once a book was chosen; the book's
  // name goes with them.
  if (w.CmbLibrosTipo->isEnabled())
    f.Poner(QStringLiteral("LIVA_TIPO"),
            w.CmbLibrosTipo->currentText().compare(QLatin1String("Compras"), Qt::CaseInsensitive) == 0
                ? QStringLiteral("Compras")
                : QStringLiteral("Ventas"));
  return f;
}

void GrabarDetalle(const FrmTA_Interface& w, Transaccion& t, Procedimiento& p, const QString& nombre) {
  struct Lista {
    const GrillaPaginada& grilla;
    const char* tabla;
    QStringList columnas;
    int clave;       // the buffer field that decides whether a row is stored
    bool secuencia;  // the row's number goes into Secuencia
  };
  const Lista listas[] = {
      {w.Estructura, "TA_INTERFACES_DETALLE", {"Nombre_CAMPO", "TIPO_DATO", "Longitud", "Formato"}, 0, true},
      {w.EquivTC, "EQ_TC_INTERFACE", {"Codigo_Origen", "CODIGO_SISTEMA"}, 0, false},
      {w.EquivCta, "EQ_CTA_INTERFACE", {"Codigo_Origen", "CODIGO_SISTEMA"}, 0, false},
      // A condition counts by the value it compares with.
      {w.Condiciones,
       "EQ_COND_INTERFACES",
       {"Valor_Campo", "Asignado_A_Cuenta", "Al_Debe_O_Haber", "Campo_Origen", "Operador", "Valor_Campo_Origen"},
       5,
       true},
  };
  for (const Lista& l : listas) {
    QStringList columnas = QStringList{QStringLiteral("Interface")} + l.columnas;
    if (l.secuencia) columnas << QStringLiteral("Secuencia");
    const BufferFilas& b = l.grilla.Buffer;
    for (int fila = 1; fila <= b.UltimaFila() && !t.Fallida(); ++fila) {
      if (b.Vacio(fila, l.clave)) continue;
      QList<Variant> valores{Texto(nombre)};
      for (int c = 0; c < l.columnas.size(); ++c) valores << Texto(b.Texto(fila, c));
      if (l.secuencia) valores << Variant(fila);
      t.Paso(p, [&] { AlmacenInterfaz::Agregar(QLatin1String(l.tabla), columnas, valores); });
    }
  }
}

}  // namespace

QString FrmTA_Interface::NombreDefinicion() const { return txtFields[IndiceTxt(QStringLiteral("nombre"))]->text().trimmed(); }

void FrmTA_Interface::Actualizar_Datos() {
  ado::Connection& cn = gDB().gCnn;
  Procedimiento p(QStringLiteral("Actualizar_Datos"));
  HayError = false;
  Utilidades::RelojDeArena(true);
  const QString nombre = NombreDefinicion();
  bool grabado = false;
  if (const std::unique_ptr<Transaccion> t = Transaccion::Abrir(cn, p)) {
    if (EsModificacion() || EsBaja()) {
      for (const char* tabla : kDetalles)
        t->Paso(p, [&] { AlmacenInterfaz::BorrarDetalle(QLatin1String(tabla), nombre); });
      t->Paso(p, [&] { AlmacenInterfaz::BorrarDefinicion(NombreTabla, nombre); });
    }
    if (!EsBaja()) {
      const Fila encabezado = Encabezado(*this);
      t->Paso(p, [&] { encabezado.Agregar(NombreTabla); });
      GrabarDetalle(*this, *t, p, nombre);
    }
    grabado = t->Confirmar();
  }
  Utilidades::RelojDeArena(false);
  if (!grabado) {
    // Nothing was written; the boxes and the grids keep what the user typed.
    HayError = true;
    // A deletion that did not happen leaves the stored definition on the screen, to be
    // saved or deleted again.
    if (EsBaja()) Modo = ModoEdicion::Modificacion;
    Transaccion::AvisarNadaGrabado(windowTitle());
    return;
  }
  if (EsBaja()) return;
  Inicializa();
  DetalleOn(false);
}

