// The projection screen's header checks: the name, which loads a saved projection,
// the definition code and the end month, and the lookup of a header box.
#include "velmar/projection/frm_VelmarP.h"

#include "velmar/projection/Asignar_Datos.h"
#include "velmar/projection/VelmProyectado.h"

#include "data/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/ui/Rechazo.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"
#include "velmar/definition/AlmacenVelmar.h"

#include <QLineEdit>

using namespace GrillaProyeccion;

namespace {

const QString kTituloAviso = QStringLiteral("Aviso al Operador");

// "Periodo 1".."Periodo 12" of a definition, trimmed, up to the first empty one.
QStringList PeriodosDefinicion(const QString& codigo) {
  QStringList periodos;
  for (const QString& periodo : AlmacenVelmar::Periodos(codigo).value_or(QStringList())) {
    if (vbrt::Trim(periodo).isEmpty()) break;
    periodos << vbrt::Trim(periodo);
  }
  return periodos;
}

}  // namespace

void frm_VelmarP::Campo_Valida(int /*indice*/, QLineEdit* caja) {
  HayError = false;
  if (!caja) return;
  const QString v = vbrt::Trim(caja->text());
  const QString campo = vbrt::Trim(Controles::DataField(caja));
  if (vbrt::TextoIgual(campo, QStringLiteral("VelmProyectado"))) ValidarNombre(caja, v);
  else if (vbrt::TextoIgual(campo, QStringLiteral("CODIGO"))) ValidarCodigo(caja, v);
  else if (vbrt::TextoIgual(campo, QStringLiteral("Periodo_Fin"))) ValidarPeriodoFin(caja, v);
}

void frm_VelmarP::Rehusar(QLineEdit* caja, const QString& texto) {
  HayError = true;
  Rechazo::Rechazar(caja, texto, vb::OKOnly + vb::Exclamation, kTituloAviso);
}

void frm_VelmarP::ValidarNombre(QLineEdit* caja, const QString& v) {
  if (v.isEmpty()) return Rehusar(caja, QStringLiteral("Debe informar un Nombre"));
  Procedimiento p(QStringLiteral("Campo_Valida"));
  bool fallo = false;
  const bool existe = p.Valor<bool>([&] {
    return gDB().ExisteEnTabla(QStringLiteral("MA_VELM_PROYECTADO"), v, QStringLiteral("NOMBRE"), nullptr,
                               Variant(ado::adBSTR), QString(), true, &fallo);
  });
  if (p.Abandonado()) return;
  // A name whose lookup failed is taken neither as new nor as saved.
  if (fallo) return ClaveNoLeida(caja, [this] { Inicializa(); });
  // A stored projection's definition code is its own: the box is off before anything shows.
  if (existe)
    if (QLineEdit* c = CajaCodigo()) c->setEnabled(false);
  CargarClave(
      existe,
      [&] {
        p.Paso([&] { MsFlex_Inicializa(); });
        p.Paso([&] {
          if (Modulos().AsignaVelmProyectado) Modulos().AsignaVelmProyectado(*this, v);
        });
        p.Paso([&] {
          CajaCodigo()->setEnabled(false);
          CajaPeriodoFin()->setEnabled(false);
        });
        // Told once the screen stands as a plain reopening leaves it (its grid open and
        // with the keyboard): the box then hands the keyboard back there.
        p.Paso([&] { avisoPendiente_ = true; });
        return !p.Abandonado();
      },
      [&] {
        p.Paso([&] { MsFlex_Inicializa(); });
        p.Paso([&] {
          CajaCodigo()->setEnabled(true);
          CajaPeriodoFin()->setEnabled(true);
        });
        return !p.Abandonado();
      });
}

void frm_VelmarP::ValidarCodigo(QLineEdit* caja, const QString& v) {
  if (v.isEmpty()) return Rehusar(caja, QStringLiteral("Debe ingresar un código"));
  Procedimiento p(QStringLiteral("Campo_Valida"));
  const bool existe = p.Valor<bool>([&] {
    return AlmacenVelmar::Existe(v);
  });
  if (p.Abandonado()) return;
  if (!existe) {
    if (!Grabando) Rehusar(caja, QStringLiteral("El Codigo de Velmar Ingresado no Existe"));
    return;
  }
  if (Grabando) return;
  p.Paso([&] {
    const QStringList periodos = PeriodosDefinicion(v);
    const QString ultimo = periodos.isEmpty() ? QString() : periodos.last();
    if (ultimo.isEmpty()) {
      CajaPeriodoFin()->setText(QString());
      return;
    }
    const QDate fecha = vbrt::CDate(QStringLiteral("01/") + ultimo).date().addYears(1);
    CajaPeriodoFin()->setText(vbrt::Format(fecha, QStringLiteral("mm/yyyy")));
  });
}

void frm_VelmarP::ValidarPeriodoFin(QLineEdit* caja, const QString& v) {
  if (Utilidades::QuitarCaracteres(v, QStringLiteral("/"), QStringLiteral("-")).size() < 6)
    return Rehusar(caja, QStringLiteral("Debe informar los periodos en formato MM/AAAA"));
  const QString fecha = QStringLiteral("01/") + v;
  const double mes = vbrt::Val(v.left(2));
  if (!vbrt::IsDate(fecha) || mes > 12 || mes < 1)
    return Rehusar(caja, QStringLiteral("Los datos ingresados no representan un periodo válido"));
  if (Grabando) return;
  Procedimiento p(QStringLiteral("Campo_Valida"));
  // A saved projection keeps each grid column in a column of its table: an end month
  // that would need more is refused before anything is built.
  const QStringList encabezados =
      p.Valor<QStringList>([&] { return EncabezadosProyeccion(PeriodosDefinicion(CajaCodigo()->text()), v); });
  if (p.Abandonado()) return;
  const int meses = ColumnasGuardables() - 2;  // the label and the Total columns
  if (meses > 0 && encabezados.size() > meses) {
    Rehusar(caja, QStringLiteral("El Periodo Fin no puede ser posterior a %1: una proyección guarda hasta %2 meses.")
                      .arg(encabezados.at(meses - 1))
                      .arg(meses));
    return;
  }
  p.Paso([&] { MsFlex_Inicializa(); });
  p.Paso([&] {
    Asignar_Datos(*this, CajaCodigo()->text());
  });
}

// The definition behind a loaded projection was saved again since the user last heard
// of it: say so once and clear the flag.
void frm_VelmarP::AvisarDefinicionModificada() {
  const QString codigo = vbrt::Trim(CajaCodigo()->text());
  // A missing header row or a null flag: nothing to tell; a mark that could not be
  // read stays, and the next load says it.
  Procedimiento p(QStringLiteral("Campo_Valida"));
  bool modificado = false;
  if (!p.Paso([&] { modificado = AlmacenVelmar::Modificado(codigo); }) || !modificado) return;
  MsgBox(QStringLiteral("El Velmar seleccionado ha sido actualizado"), vb::OKOnly + vb::Information,
         QStringLiteral("Aviso al operador"));
  // A mark that could not be cleared (a connection that may only read, another
  // workstation holding the database) stays, and the next load says it again.
  AlmacenVelmar::QuitarModificado(codigo, p);
}

bool frm_VelmarP::Datos_Validos() {
  return ValidarEnOrden(txtfields.size(), [this](int i) { Campo_Valida(i, txtfields[i]); });
}

void frm_VelmarP::ConsultaCampo() {
  QLineEdit* box = txtfields.value(CampoActual);
  if (!box) return;
  const QString t = vbrt::Trim(Controles::Tag(box));
  if (t.isEmpty()) return;
  QString sql;
  QString columna;
  if (vbrt::TextoIgual(t, QStringLiteral("MA_VELMAR"))) {
    sql = AlmacenVelmar::ConsultaCabeceras(true);
    columna = QStringLiteral("CODIGO");
  } else if (vbrt::TextoIgual(t, QStringLiteral("MA_VELM_PROYECTADO"))) {
    sql = ConsultaProyecciones();
    columna = QStringLiteral("NOMBRE");
  } else {
    return;
  }
  // Nothing chosen: the box and the screen stay as they were.
  if (!gDB().QGridConsulta(sql, columna, gDB().gConnString)) return;
  box->setText(vbrt::Trim(columna));
  txtfields_KeyDown(CampoActual, 13, 0);
}
