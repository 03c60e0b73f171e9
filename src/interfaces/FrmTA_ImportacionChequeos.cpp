// The account-import mask screen's lookups and checks: a box's value through its rule,
// the grids' rows before a save, and a field named twice.
#include "interfaces/FrmTA_Importacion.h"
#include "interfaces/FrmTA_ImportacionInterno.h"

#include "app/pantallas/FiltroMayusculas.h"
#include "app/KTStuffContable.h"
#include "app/pantallas/KTStuffContablePantallas.h"
#include "data/DB_Dll.h"
#include "interfaces/ChequeosMascara.h"
#include "interfaces/MascaraImportacion.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/ui/AjusteTexto.h"
#include "platform/ui/Listados.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/ui/SeleccionAlEnfocar.h"
#include "platform/ui/TeclasPantalla.h"
#include "platform/ui/Twips.h"
#include "platform/ui/UtilidadesUi.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

using namespace ImportacionCuentas;
using namespace MascaraImportacion;

// --- Lookups -------------------------------------------------------------------------------

void FrmTA_Importacion::ConsultaCampo() {
  Procedimiento p(QStringLiteral("ConsultaCampo"));
  p.Paso([this] {
    // The focus handlers write -2 into the indexes of the box sets not in use, so an index of 0 or
    // more says where the lookup was asked for.
    if (CampoActual >= 0 && !Controles::Tag(txtFields[CampoActual]).isEmpty()) {
      QLineEdit* caja = txtFields[CampoActual];
      const int indice = CampoActual;
      const QString campo = Controles::DataField(caja);
      if (vbrt::TextoIgual(campo, QStringLiteral("Nombre"))) {
        QString respuesta = QStringLiteral("NOMBRE");
        // Closed without a choice, the lookup leaves the box as it was.
        if (!gDB().QGridConsulta(MascaraImportacion::ConsultaNombres(), respuesta,
                                 gDB().gConnString))
          return;
        caja->setText(respuesta);
        // The chosen name takes the same path as Enter: Campo_Valida checks it, and the focus
        // moves on only if it is accepted.
        txtFields_KeyDown(indice, Qt::Key_Return);
      } else if (vbrt::TextoIgual(campo, QStringLiteral("Cuenta"))) {
        QString respuesta;
        KTStuffContable::ConsultarCuentas(respuesta, false, true);
        if (respuesta.isEmpty()) return;
        caja->setText(respuesta);
        txtFields_KeyDown(indice, Qt::Key_Return);
      }
    } else if (CampoActualEquivalencia >= 0 &&
               vbrt::TextoIgual(Controles::DataField(EquivTxt[CampoActualEquivalencia]), QStringLiteral("Equivalencia"))) {
      const int indice = CampoActualEquivalencia;
      QString respuesta = QStringLiteral("CODIGO");
      if (!gDB().QGridConsulta(MascaraImportacion::ConsultaCondicionesIva(), respuesta,
                               gDB().gConnString))
        return;
      // setText clears the box's modified flag, so the check on leaving, which looks only at
      // modified boxes, would pass over this value. The Return key sent next is what validates it
      // and writes it to EquivCondIva.
      EquivTxt[indice]->setText(vbrt::Trim(respuesta));
      Grilla_KeyDown(*GrillaEquivalencia, indice, Qt::Key_Return);
    }
  });
}

// --- Checks --------------------------------------------------------------------------------

void FrmTA_Importacion::Campo_Valida(QLineEdit* Control, int Index, bool Confirmar) {
  const QString valor = vbrt::Trim(Control->text());
  // Callers read HayError right after the call, so a refusal left by an earlier box must not
  // survive into this check.
  HayError = false;
  QString mensaje;
  const QString arreglo = Controles::NombreArreglo(Control);
  const QString campo = Controles::DataField(Control);
  if (vbrt::TextoIgual(arreglo, QStringLiteral("txtFields"))) {
    if (vbrt::TextoIgual(campo, QStringLiteral("nombre"))) {
      CargarClave(
          MascaraImportacion::Existe(gDB().gCnn, valor),
          [this] {
            Cargar_MascaraImportacion();
            return true;
          },
          [this] {
            InicializaDetalle();
            return true;
          });
    } else if (vbrt::TextoIgual(campo, QStringLiteral("CUENTA"))) {
      QString descripcion;
      mensaje = ChequeosMascara::Cuenta(valor, descripcion);
      lblDescCuentas->setText(descripcion);
    } else if (EsCampoArchivo(campo)) {
      if (!valor.isEmpty() && Campo_Repetido(Index)) mensaje = QStringLiteral("Campo ya Informado");
      else mensaje = ChequeosMascara::CampoArchivo(campo, valor, {});
    }
  } else if (vbrt::TextoIgual(arreglo, QStringLiteral("brwtxt"))) {
    // Cleared before the check, so that leaving the box afterwards, even a refused one, does not
    // check the same text again; new typing sets the flag back.
    Control->setModified(false);
    ValidaEstructura(Control, Index, mensaje);
  } else if (vbrt::TextoIgual(arreglo, QStringLiteral("EquivTxt"))) {
    Control->setModified(false);
    ValidaEquivalencia(Control, Index, mensaje);
  }
  if (mensaje.isEmpty()) return;
  // A refusal is recorded even when Confirmar is false: the caller gets HayError with no message
  // on screen, as when a grid box is left or on the first pass of Grillas_Validas.
  HayError = true;
  if (Confirmar) MsgBox(mensaje, vb::Exclamation + vb::OKOnly, QStringLiteral("Aviso al Operador"));
}

void FrmTA_Importacion::ValidaEstructura(QLineEdit* caja, int Index, QString& mensaje) {
  GrillaCajas& g = *GrillaEstructura;
  const QString valor = vbrt::Trim(caja->text());
  const int fila = g.FilaDeCaja(Index);
  Estructura.ExtenderHasta(fila);
  const QString campo = Controles::DataField(caja);
  if (vbrt::TextoIgual(campo, QStringLiteral("NOMBRE"))) {
    // The name is stored before it is checked, so NombreEstructura gets the buffer with the new
    // name already in it, and a refused name stays there for Grillas_Validas to find.
    Estructura.SetCampo(fila, NOMBRE, valor);
    if (!valor.isEmpty()) {
      mensaje = ChequeosMascara::NombreEstructura(Estructura, valor);
      if (mensaje.isEmpty()) g.MostrarFila(fila);
    } else {
      g.ClaveVaciada(fila, Grabando);
    }
  } else if (vbrt::TextoIgual(campo, QStringLiteral("LONGITUD"))) {
    mensaje = ChequeosMascara::Longitud(valor);
    // Unlike the name, a refused width never reaches the buffer: if the row held 10, it still
    // holds 10 while the box shows the refused text.
    if (mensaje.isEmpty()) {
      Estructura.SetCampo(fila, LONGITUD, valor);
      g.MostrarFila(fila);
    }
  } else {
    g.MostrarFila(fila);
  }
}

void FrmTA_Importacion::ValidaEquivalencia(QLineEdit* caja, int Index, QString& mensaje) {
  GrillaCajas& g = *GrillaEquivalencia;
  const QString valor = vbrt::Trim(caja->text());
  const int fila = g.FilaDeCaja(Index);
  EquivCondIva.ExtenderHasta(fila);
  const QString campo = Controles::DataField(caja);
  if (vbrt::TextoIgual(campo, QStringLiteral("Codigo_Leido"))) {
    EquivCondIva.SetCampo(fila, Codigo_Leido, valor);
    if (valor.isEmpty()) return g.ClaveVaciada(fila, Grabando);
    const QLineEdit* condIva = txtFields[Controles::IndiceCampo(QStringLiteral("CAMPO_CONDIVA"), txtFields)];
    // The file kind, the header's CAMPO_CONDIVA and the structure rows all enter this check, so a
    // code accepted earlier can be refused once one of them changes. Grillas_Validas therefore has
    // to check stored rows again.
    mensaje = ChequeosMascara::CodigoLeido(valor, AnchoFijo(), condIva->text(), Estructura);
    if (mensaje.isEmpty()) g.MostrarFila(fila);
  } else if (vbrt::TextoIgual(campo, QStringLiteral("Equivalencia"))) {
    EquivCondIva.SetCampo(fila, Equivalencia, valor);
    mensaje = ChequeosMascara::Equivalencia(valor);
    if (mensaje.isEmpty()) g.MostrarFila(fila);
  } else {
    g.MostrarFila(fila);
  }
}

bool FrmTA_Importacion::Datos_Validos() {
  return ValidarEnOrden(txtFields.size(), [this](int i) {
    // isHidden is true only for a box that is itself hidden, while isVisible would also be false
    // on a tab not in front. Boxes on the other tabs are therefore checked too.
    if (!txtFields[i]->isHidden()) Campo_Valida(txtFields[i], i, true);
  });
}

bool FrmTA_Importacion::Grillas_Validas() {
  // Each grid with its wizard tab and the field by which the save keeps a row.
  struct Lista {
    GrillaCajas* grilla;
    int tab;
    int clave;
  };
  const Lista listas[] = {{GrillaEstructura.get(), 1, NOMBRE}, {GrillaEquivalencia.get(), 2, Codigo_Leido}};
  for (const Lista& l : listas) {
    GrillaCajas& g = *l.grilla;
    for (int fila = 1; fila <= g.Buffer().Fin(); ++fila) {
      if (g.Buffer().Vacio(fila, l.clave)) continue;
      // The row's page is shown so that its boxes hold what the buffer holds.
      const int pagina = (fila - 1) / g.FilasPorPagina() + 1;
      // Rows and pages count from 1: with 10 rows to a page, row 10 gives (10 - 1) / 10 + 1 = 1
      // and row 11 gives 2. A page already in view is not redrawn, so text in its boxes that the
      // buffer lacks, such as a refused width, is still there to be checked.
      auto verPagina = [&] {
        if (g.PaginaActual() == pagina) return;
        g.SetPaginaActual(pagina);
        g.MostrarPagina();
        g.PuedeAvanzar();
        g.PuedeRetroceder();
      };
      verPagina();
      const int primera = g.PrimeraCaja(fila);
      for (int c = 0; c < g.CajasPorFila(); ++c) {
        QLineEdit* caja = g.Cajas()[primera + c];
        // A box the row does not use (the width of a delimited file, the description
        // shown beside a code) has nothing to check.
        if (caja->isHidden() || !caja->isEnabled()) continue;
        Campo_Valida(caja, primera + c, false);
        if (!HayError) continue;
        // Checked again in view, so that the refusal is told with its box in focus.
        if (SSTab1->currentIndex() != l.tab) SSTab1->setCurrentIndex(l.tab);
        verPagina();
        caja->setFocus();
        Campo_Valida(caja, primera + c, true);
        // The second check starts by resetting HayError and could pass, for instance if a redraw
        // put the buffer's value back in the box. The first refusal stands all the same.
        HayError = true;
        return false;
      }
    }
  }
  return true;
}

bool FrmTA_Importacion::Campo_Repetido(int Index) {
  const QString propio = vbrt::Trim(txtFields[Index]->text());
  // The scan runs from CAMPO_CODIGO to the last header box, so the file-field boxes must stay
  // together at the end of txtFields. With A, B, A in boxes 4 to 6, checking box 6 finds box 4,
  // and box 5 finds nothing. Two blanks would match as well, which is why Campo_Valida asks only
  // for a box with text.
  for (int i = Controles::IndiceCampo(QStringLiteral("CAMPO_CODIGO"), txtFields); i >= 0 && i < txtFields.size(); ++i)
    if (i != Index && vbrt::TextoIgual(vbrt::Trim(txtFields[i]->text()), propio)) return true;
  return false;
}
