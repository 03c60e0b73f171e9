// The import-mask wizard's load of a stored definition: the header row into the boxes,
// options and check boxes, the rows of the four detail tables into the row buffers.
#include "interfaces/asistente/FrmTA_Interface.h"

#include "data/DB_Dll.h"
#include "interfaces/asistente/AlmacenInterfaz.h"
#include "platform/ado/Connection.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Utilidades.h"
#include "platform/util/Runtime.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// ADO's error for having no current record (3021) ends the procedure without a report; other
// errors go through InformarError, whose answer is returned.
int SinFilaActual(const VbError& error, const QString& rutina) {
  if (error.Number() == 3021) return vb::Abort;
  return Utilidades::InformarError(error, vb::CajaError, rutina);
}

// Sets a check box or option from code; its click handler runs when the tick changes,
// as a user's click would run it.
template <typename Boton, typename Click>
void Marcar(Boton* b, bool marcado, Click click) {
  // An equal state returns before the click, so a caller that needs the handler's effects
  // regardless must call it itself.
  if (b->isChecked() == marcado) return;
  b->setChecked(marcado);
  // Runs after setChecked so the handler reads the new state.
  click();
}

}  // namespace

void FrmTA_Interface::Asignar_Datos() {
  Procedimiento p(QStringLiteral("Asignar_Datos"), SinFilaActual);
  p.Paso([this] {
    Modo = ModoEdicion::Modificacion;
    Cargar_Interface();
  });
}

// Reads the header row first and touches the form only if one came back. With no row, boxes and
// buffers keep what they had, but DetalleOn(false) still runs.
void FrmTA_Interface::Cargar_Interface() {
  Procedimiento p(QStringLiteral("Cargar_Interface"));
  std::optional<FilaLeida> definicion;
  p.Paso([&] { definicion = AlmacenInterfaz::LeerDefinicion(NombreTabla, NombreDefinicion()); });
  if (p.Abandonado()) return;
  if (definicion) {
    p.Paso([&] {
      for (GrillaPaginada* g : {&Estructura, &EquivTC, &EquivCta, &Condiciones}) {
        g->Buffer.Reiniciar();
        // CargarDetalles writes into the last row of each buffer, so one empty row has to exist
        // before it starts.
        g->Buffer.AgregarFila();
      }
    });
    MostrarEncabezado(p, *definicion);
    CargarDetalles(p);
    p.Paso([&] {
      for (GrillaPaginada* g : {&Estructura, &EquivTC, &EquivCta, &Condiciones}) g->Pagina = 1;
    });
    // Marcar skips the handler when the tick already matched, so it is run here unconditionally,
    // once header and details are loaded.
    p.Paso([&] { chkNroComprobante_Click(); });
    p.Paso([&] {
      for (GrillaPaginada* g : {&Estructura, &EquivTC, &EquivCta, &Condiciones}) g->MostrarPagina();
    });
  }
  if (!p.Abandonado()) DetalleOn(false);
}

void FrmTA_Interface::MostrarEncabezado(Procedimiento& p, const FilaLeida& definicion) {
  auto columna = [&](const QString& nombre) { return Utilidades::NoNuloTexto(definicion.Valor(nombre)); };
  p.Paso([&] {
    // Only F, in either case and with blanks around it, picks option 1; an empty or different
    // value falls to option 0.
    const bool fijo = columna(QStringLiteral("Tipo_Archivo")).trimmed().compare(QLatin1String("F"), Qt::CaseInsensitive) == 0;
    const int elegido = fijo ? 1 : 0;
    if (!OptTipoDatos[elegido]->isChecked()) {
      OptTipoDatos[elegido]->setChecked(true);
      OptTipoDatos_Click(elegido);
    }
  });
  p.Paso([&] {
    const QString libro = columna(QStringLiteral("LIVA_TIPO")).trimmed();
    Marcar(ChkAfectaLibros, !libro.isEmpty(), [this] { ChkAfectaLibros_Click(); });
    // Leaves this step only; the steps below still run.
    if (libro.isEmpty()) return;
    CmbLibrosTipo->setEnabled(true);
    CmbLibrosTipo->setCurrentText(libro);
    Armar_LibrosIva(libro);
  });
  p.Paso([&] {
    // The tick is the inverse of the column: blank SUCNUMLET_BASICOS ticks the box, any text
    // clears it.
    Marcar(chkNroComprobante, columna(QStringLiteral("SUCNUMLET_BASICOS")).trimmed().isEmpty(),
           [this] { chkNroComprobante_Click(); });
  });
  // Every box that stands for a column shows it; the VAT-book boxes carry the
  // columns of the book just laid out.
  for (QLineEdit* caja : txtFields) {
    const QString campo = Controles::DataField(caja).trimmed();
    if (!campo.isEmpty()) p.Paso([&] { caja->setText(columna(campo)); });
  }
  for (QComboBox* cmb : {CmbCalificador, CmbFormatoComprobante}) {
    const QString campo = Controles::DataField(cmb).trimmed();
    if (!campo.isEmpty()) p.Paso([&] { cmb->setCurrentText(columna(campo)); });
  }
  p.Paso([&] {
    const QString s = columna(QStringLiteral("Separador"));
    // Only blanks are trimmed: a tab is a separator of its own.
    const QString t = vbrt::Trim(s);
    static const QString opciones = QStringLiteral("\t;,");  // in the options' order
    // This box is one of txtFields, so the loop above may already have filled it; this step comes
    // later and has the last word.
    QLineEdit* otro = txtFields[IndiceTxt(QStringLiteral("SEPARADOR"))];
    // A semicolon gives index 1 and checks OptSeparadores[1]. A pipe, two characters such as ;; or
    // a blank column all count as another separator, and the box then shows the untrimmed text.
    if (t.size() != 1 || !opciones.contains(t.front())) {
      Marcar(ChkOtroSeparador, true, [this] { ChkOtroSeparador_Click(); });
      otro->setText(s);
      return;
    }
    Marcar(ChkOtroSeparador, false, [this] { ChkOtroSeparador_Click(); });
    otro->clear();
    const int elegido = static_cast<int>(opciones.indexOf(t.front()));
    for (int i = 0; i < 3; ++i) OptSeparadores[i]->setChecked(i == elegido);
  });
}

void FrmTA_Interface::CargarDetalles(Procedimiento& p) {
  struct Lista {
    GrillaPaginada& grilla;
    const char* tabla;
    QStringList columnas;
    const char* orden;
  };
  // The order of the column names is the buffer's column order, because values are stored by
  // position. For the conditions it must also match the six boxes of a grid row.
  const Lista listas[] = {
      {Estructura, "TA_INTERFACES_DETALLE", {"Nombre_CAMPO", "TIPO_DATO", "Longitud", "Formato"}, "Secuencia"},
      {EquivTC, "EQ_TC_INTERFACE", {"Codigo_Origen", "CODIGO_SISTEMA"}, ""},
      {EquivCta, "EQ_CTA_INTERFACE", {"Codigo_Origen", "CODIGO_SISTEMA"}, ""},
      {Condiciones,
       "EQ_COND_INTERFACES",
       {"Valor_Campo", "Asignado_A_Cuenta", "Al_Debe_O_Haber", "Campo_Origen", "Operador", "Valor_Campo_Origen"},
       "Secuencia"},
  };
  for (const Lista& l : listas) {
    QList<QStringList> filas;
    p.Paso([&] {
      filas = AlmacenInterfaz::LeerDetalle(QLatin1String(l.tabla), l.columnas, QLatin1String(l.orden),
                                           NombreDefinicion());
    });
    p.Paso([&] {
      BufferFilas& b = l.grilla.Buffer;
      for (const QStringList& valores : filas) {
        // Each row read fills the last, empty row and then appends a new one: two rows read leave
        // a third one empty at the end, and none read leaves just the initial empty row.
        const int fila = b.UltimaFila();
        for (int c = 0; c < valores.size(); ++c) b.Escribir(fila, c, valores[c]);
        b.AgregarFila();
      }
    });
  }
}
