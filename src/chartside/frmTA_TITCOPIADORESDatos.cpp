// Copy-book titles: the checks of the boxes, showing a title and saving it.
#include "chartside/frmTA_TITCOPIADORES.h"

#include "accounting/KTDLL.h"
#include "accounting/AlmacenContable.h"
#include "chartside/AlmacenTablasPlan.h"
#include "chartside/AvisoConOcultas.h"
#include "app/KTStuffContable.h"
#include "data/DB_Dll.h"
#include "data/CuentasOcultas.h"
#include "data/Transaccion.h"
#include "platform/ado/Connection.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/ui/Rechazo.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <QDateTime>
#include <QLineEdit>
#include <QListWidget>

namespace {
const QString kAviso = QStringLiteral("Aviso al operador...");
// Account codes are compared right-aligned to this width, so 2 comes before 10.
constexpr int kAnchoCuenta = 15;
const QString kCopiador = QStringLiteral("El Copiador");
}  // namespace

bool frmTA_TITCOPIADORES::TituloConOcultas(const std::optional<AlmacenTablasPlan::Titulo>& titulo) {
  return titulo && AlmacenTablasPlan::LimitesOcultos(gDB().gCnn, titulo->Desde, titulo->Hasta);
}

void frmTA_TITCOPIADORES::Rechazar(int Index, const QString& mensaje) {
  HayError = true;
  Rechazo::Rechazar(txtFields[Index], mensaje, vb::Information, kAviso);
}

void frmTA_TITCOPIADORES::LeerPrimerTitulo(const QString& TablaActiva) {
  Procedimiento p(QStringLiteral("AbrirRecordset"));
  p.Paso([&] { titulo_ = AlmacenTablasPlan::PrimerTitulo(TablaActiva); });
}

bool frmTA_TITCOPIADORES::ValidarCuenta(int Index, QString& cuenta) {
  bool porOpcional = false;
  const std::optional<QString> hallada = AlmacenContable::BuscarCuentaOOpcional(cuenta, porOpcional);
  if (!hallada) {
    Rechazar(Index, QStringLiteral("La cuenta ingresada es inexistente."));
    return false;
  }
  cuenta = hallada->trimmed();
  txtFields[Index]->setText(cuenta);
  if (Contable().ValidaRango(Variant(cuenta), Variant(txtFields[0]->text())))
    MsgBox(QStringLiteral("El Codigo de Cuenta esta en el rango de otro Copiador!"), vb::Information,
           QStringLiteral("AVISO AL OPERADOR!"));
  return true;
}

void frmTA_TITCOPIADORES::CampoValida(int Index, const QString& Texto) {
  HayError = false;
  QString v = Texto.trimmed();
  const QString campo = Controles::DataField(txtFields[Index]);
  try {
    if (vbrt::TextoIgual(campo, QStringLiteral("CODIGO"))) {
      if (v.isEmpty()) return Rechazar(Index, QStringLiteral(" Debe informar el Codigo!"));
      bool fallo = false;
      titulo_ = AlmacenTablasPlan::BuscarTitulo(NombreTabla, v, &fallo);
      // Whether its bounds are his to see is part of the load: unread, nothing is shown.
      bool oculto = false, comprobado = false;
      if (!fallo) Procedimiento(QStringLiteral("CampoValida")).Paso([&] {
        oculto = TituloConOcultas(titulo_);
        comprobado = true;
      });
      if (!comprobado) {
        titulo_.reset();
        return ClaveNoLeida(txtFields[Index], [this] { Inicializa(); });
      }
      if (oculto) {
        // Not his to see, change or take over under a new title: the screen goes back
        // to idle and nothing of the title is shown.
        titulo_.reset();
        Inicializa();
        return Rechazar(Index, AvisoConOcultas::Texto(kCopiador) + QStringLiteral("."));
      }
      CargarClave(
          titulo_.has_value(),
          [this] {
            Asignar_Datos();
            return true;
          },
          [this] {
            InicializaDetalle();
            return true;
          });
    } else if (vbrt::TextoIgual(campo, QStringLiteral("DESCRIPCION"))) {
      if (v.isEmpty()) Rechazar(Index, QStringLiteral(" Debe informar un Detalle! "));
    } else if (vbrt::TextoIgual(campo, QStringLiteral("DESDE"))) {
      ValidarCuenta(Index, v);
    } else if (vbrt::TextoIgual(campo, QStringLiteral("HASTA"))) {
      if (!ValidarCuenta(Index, v)) return;
      const QString desde = Utilidades::AlinearDerecha(Caja("DESDE")->text(), kAnchoCuenta);
      if (vbrt::StrComp(desde, Utilidades::AlinearDerecha(v, kAnchoCuenta), true) > 0)
        Rechazar(Index, QStringLiteral("El Codigo de Cuenta Desde no puede ser Mayor que Desde!!"));
    }
  } catch (...) {
    // A value that could not be checked is not taken as good: the save must not store it.
    Utilidades::InformarError(Procedimiento::ErrorActual(), 0, QStringLiteral("CampoValida"));
    HayError = true;
    txtFields[Index]->setFocus();
  }
}

bool frmTA_TITCOPIADORES::Datosvalidos() {
  return ValidarEnOrden(txtFields.size(), [this](int i) { CampoValida(i, txtFields[i]->text()); });
}

bool frmTA_TITCOPIADORES::ExistePalabra(const QString& Texto, const QString& Palabra, const QString& Separador) {
  if (Texto.trimmed().isEmpty()) return false;
  const QString palabra = Palabra.trimmed();
  const QStringList piezas = Texto.split(Separador);
  for (int i = 0; i < piezas.size(); ++i) {
    const QString pieza = piezas[i].trimmed();
    // The piece after the last separator counts only when something stands there.
    if (i == piezas.size() - 1 && pieza.isEmpty()) break;
    if (pieza.compare(palabra, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

void frmTA_TITCOPIADORES::Asignar_Datos() {
  Modo = ModoEdicion::Modificacion;
  // No current title: the boxes and the list keep what they show.
  if (!titulo_) return;
  Caja("CODIGO")->setText(titulo_->Codigo);
  Caja("DESCRIPCION")->setText(titulo_->Descripcion);
  Caja("DESDE")->setText(titulo_->Desde);
  Caja("HASTA")->setText(titulo_->Hasta);
  for (int i = 0; i < LstCpte->count(); ++i) {
    QListWidgetItem* linea = LstCpte->item(i);
    const bool incluido = ExistePalabra(titulo_->Tc, CodigoLinea(linea->text()).trimmed(), QStringLiteral(","));
    linea->setCheckState(incluido ? Qt::Checked : Qt::Unchecked);
  }
}

bool frmTA_TITCOPIADORES::Actualizar_Datos() {
  ado::Connection& cn = gDB().gCnn;
  Procedimiento p(QStringLiteral("Actualizar_Datos"));
  const QString codigo = txtFields[0]->text().trimmed();

  // The code box may have been changed since a title was loaded: the title stored under
  // it is checked, and one with bounds the user cannot see is left as it is.
  if ((EsBaja() || EsModificacion()) && CuentasOcultas::PlanAcotado()) {
    bool oculto = false;
    bool fallo = false;
    if (!p.Paso([&] { oculto = TituloConOcultas(AlmacenTablasPlan::BuscarTitulo(NombreTabla, codigo, &fallo)); }) ||
        fallo || oculto) {
      HayError = true;
      if (fallo) Transaccion::AvisarNadaGrabado(windowTitle());
      if (oculto) AvisoConOcultas::Rehusado(kCopiador, EsBaja(), windowTitle());
      return false;
    }
  }

  if (EsBaja()) {
    // A code that names no stored title (typed over the one shown) has nothing to
    // delete: the user is told so in plain words. Another workstation holding the
    // database gives the busy box; the title stays.
    bool borrado = false;
    if (!Transaccion::Escribir(cn, p, [&] { borrado = AlmacenTablasPlan::BorrarTitulo(cn, NombreTabla, codigo) > 0; }))
      return false;
    if (!borrado) {
      AvisarNadaQueBorrar();
      return false;
    }
    Inicializa();
    return true;
  }

  // The types are written from the list: a list read only in part would drop the
  // rest from the title.
  if (!CpteLeido(p)) {
    HayError = true;
    Transaccion::AvisarNadaGrabado(windowTitle());
    return false;
  }

  // The row as the boxes give it: the code right-aligned, every other box as typed.
  QStringList columnas;
  QList<Variant> valores;
  for (QLineEdit* caja : txtFields) {
    const QString campo = Controles::DataField(caja);
    columnas << campo;
    valores << Variant(vbrt::TextoIgual(campo, QStringLiteral("CODIGO"))
                           ? Utilidades::AlinearDerecha(caja->text(), kAnchoCodigo)
                           : caja->text());
  }
  columnas << QStringLiteral("TC") << QStringLiteral("fechahora_grabacion") << QStringLiteral("fechahora_modificacion");
  valores << Variant(TcSeleccionados());
  const Variant ahora(QDateTime::currentDateTime());

  // A rewrite deletes the stored title and inserts it again: one transaction, so a
  // failed insert never leaves the title deleted. The title keeps when it was made.
  bool grabado = false;
  if (const std::unique_ptr<Transaccion> t = Transaccion::Abrir(cn, p)) {
    Variant creado = EsModificacion() ? Variant::Null() : ahora;
    if (EsModificacion()) {
      t->Paso(p, [&] {
        if (const std::optional<Variant> v = AlmacenTablasPlan::CreacionTitulo(cn, NombreTabla, codigo)) creado = *v;
      });
      t->Paso(p, [&] { AlmacenTablasPlan::BorrarTitulo(cn, NombreTabla, codigo); });
    }
    valores << creado << (EsModificacion() ? ahora : Variant::Null());
    t->Paso(p, [&] {
      AlmacenTablasPlan::AgregarTitulo(cn, NombreTabla, columnas, valores);
    });
    grabado = t->Confirmar();
  }
  if (!grabado) {
    HayError = true;
    Transaccion::AvisarNadaGrabado(windowTitle());
    return false;
  }
  Inicializa();
  LeerPrimerTitulo(NombreTabla);
  Asignar_Datos();
  DetalleOn(false);
  return true;
}
