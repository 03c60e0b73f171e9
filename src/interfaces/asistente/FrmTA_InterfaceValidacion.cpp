// The import-mask wizard's checks: one rule per box, the page check before
// "  Siguiente >>" and the check of every header and basic-data box before a save.
#include "interfaces/asistente/FrmTA_Interface.h"

#include "accounting/AlmacenContable.h"
#include "accounting/KTDLL.h"
#include "interfaces/asistente/AlmacenInterfaz.h"
#include "data/DB_Dll.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/ui/Rechazo.h"
#include "platform/util/Utilidades.h"

#include <functional>
#include <optional>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace {

QString Aviso() { return QStringLiteral("Aviso al Operador"); }

bool Es(const QString& texto, const char* otro) {
  return texto.trimmed().compare(QLatin1String(otro), Qt::CaseInsensitive) == 0;
}

bool Iguales(const QString& a, const QString& b) {
  return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// The leading number of a text, as a width typed by hand reads ("12 " or "8a" count,
// anything else is 0).
int Numero(const QString& texto) {
  const QString t = texto.trimmed();
  int n = 0;
  for (const QChar c : t) {
    if (!c.isDigit() || n > 100000) break;
    n = n * 10 + c.digitValue();
  }
  return n;
}

// Why an account code is refused, or nullptr for an active account that takes entries;
// a title account gets the caller's text.
const char* MotivoCuenta(const QString& codigo, const char* siEsTitulo) {
  Variant titulo;
  if (!gContable().ExisteCuentas(codigo, &titulo)) return "La cuenta ingresada no existe";
  return Utilidades::NoNuloNum(titulo).ToBool() ? siEsTitulo : nullptr;
}

enum class Busqueda { Fallo, Ninguna, Hallada };

// A lookup of the field check, its failure told in the check's own box with Abort,
// Retry and Ignore.
Busqueda Buscar(const std::function<bool()>& hallada) {
  Procedimiento p(QStringLiteral("Campo_Valida"), [](const VbError& error, const QString&) {
    return MsgBox(error.Description(), vb::Critical + vb::AbortRetryIgnore, Aviso());
  });
  std::optional<bool> hay;
  p.Paso([&] { hay = hallada(); });
  if (!hay) return Busqueda::Fallo;
  return *hay ? Busqueda::Hallada : Busqueda::Ninguna;
}

// The visible txtFields boxes of the range through the field check with messages; false
// at the first refusal.
bool Revisar(FrmTA_Interface& f, int desde, int hasta) {
  for (int i = desde; i <= hasta && i < f.txtFields.size(); ++i) {
    if (f.txtFields[i]->isHidden()) continue;
    f.Campo_Valida(f.txtFields[i], i, true);
    if (f.HayError) return false;
  }
  return true;
}

// The basic-data boxes that name a file field: the text for a blank one (empty: refused
// without a word) and the text for one that repeats another box's field.
struct ReglaBasica {
  const char* campo;
  const char* vacio;
  const char* repetido;
};
constexpr ReglaBasica kReglasBasicas[] = {
    {"FECHA_BASICOS", "", "Campo Informado"},
    {"TC_BASICOS", "Debe informar a que campo se relacionará el tipo de comprobante", "Campo ya Informado"},
    {"SUCNUMLET_BASICOS", "Debe informar a que campo se relacionará el numero de comprobante", "Campo Informado"},
    {"SUC_BASICOS", "Debe informar a que campo se relacionará la Sucursal del comprobante", "Campo Informado"},
    {"NUM_BASICOS", "Debe informar a que campo se relacionará el número de comprobante", "Campo Informado"},
    {"LET_BASICOS", "Debe informar a que campo se relacionará la letra del comprobante", "Campo Informado"},
    {"IMPORTETOTAL_BASICOS", "Debe informar a que campo se relacionará importe total", "Campo ya Informado"},
    {"CUENTA_PRINCIPAL_BASICOS", "Debe informar a que campo será la cuenta principal", "Campo ya Informado"},
};

}  // namespace

void FrmTA_Interface::Campo_Valida(QLineEdit* Control, int Index, bool ConMensaje) {
  HayError = false;
  if (!Control) return;
  const QString campo = Controles::DataField(Control);
  const QString valor = Control->text().trimmed();
  if (Controles::NombreArreglo(Control).compare(QLatin1String("txtFields"), Qt::CaseInsensitive) == 0)
    ValidarEncabezado(Control, Index, campo, valor, ConMensaje);
  else if (GrillaPaginada* g = GrillaDe(Control))
    ValidarGrilla(*g, Control, Index, valor, ConMensaje);
}

bool FrmTA_Interface::Datos_Validos() {
  HayError = false;
  return Revisar(*this, 0, static_cast<int>(txtFields.size()) - 1);
}

bool FrmTA_Interface::Grillas_Validas() {
  // Each grid with its wizard page and the field by which the save keeps a row.
  struct Lista {
    GrillaPaginada& grilla;
    int pagina;
    int clave;
  };
  const Lista listas[] = {{Estructura, 1, 0}, {EquivTC, 3, 0}, {EquivCta, 3, 0}, {Condiciones, 4, 5}};
  for (const Lista& l : listas) {
    GrillaPaginada& g = l.grilla;
    for (int fila = 1; fila <= g.Buffer.UltimaFila(); ++fila) {
      if (g.Buffer.Vacio(fila, l.clave)) continue;
      // The row's page is shown so that its boxes hold what the buffer holds.
      const int pagina = (fila - 1) / g.FilasPorPagina + 1;
      auto verPagina = [&] {
        if (g.Pagina == pagina) return;
        g.Pagina = pagina;
        if (g.AlCambiarPagina) g.AlCambiarPagina();
        g.MostrarPagina();
        g.HabilitaAvPag();
        g.HabilitaRetPag();
      };
      verPagina();
      const int primera = (fila - 1) % g.FilasPorPagina * g.CajasPorFila;
      for (int c = 0; c < g.CajasPorFila; ++c) {
        QLineEdit* caja = g.Cajas[primera + c];
        // A box the row does not use (the width of a delimited file) has nothing to check.
        if (caja->isHidden()) continue;
        Campo_Valida(caja, primera + c, false);
        if (!HayError) continue;
        // Checked again in view, so that the refusal is told on its box.
        if (SSTab1->currentIndex() != l.pagina) SSTab1->setCurrentIndex(l.pagina);
        verPagina();
        Campo_Valida(caja, primera + c, true);
        HayError = true;
        return false;
      }
    }
  }
  return true;
}

bool FrmTA_Interface::ValidaTab(int QueTab) {
  Grabando = true;
  // The one-field voucher number (box 12) is left to the check before a save.
  if (QueTab == 0) Revisar(*this, 0, 3);
  else if (QueTab == 2) Revisar(*this, 4, 11);
  Grabando = false;
  // Pages without boxes of their own keep the answer of the last box checked: a grid
  // box refused as the focus left it for the button keeps the page.
  return !HayError;
}

bool FrmTA_Interface::Campo_Repetido(int Index) {
  const QString propio = txtFields[Index]->text();
  for (int i = 4; i <= 12 && i < txtFields.size(); ++i) {
    // The due date may well be read from the same field as another date.
    if (i == Index || Es(Controles::DataField(txtFields[i]), "VENCIMIENTO_BASICOS")) continue;
    if (Iguales(txtFields[i]->text(), propio)) return true;
  }
  return false;
}

bool FrmTA_Interface::Nombre_Repetido(const QString& Nombre) {
  int veces = 0;
  for (int r = 1; r <= Estructura.Buffer.UltimaFila(); ++r)
    if (Iguales(Estructura.Buffer.Texto(r, 0), Nombre)) ++veces;
  return veces > 1;
}

void FrmTA_Interface::Rehusar(QLineEdit* caja, bool conMensaje, const QString& mensaje) {
  HayError = true;
  if (!conMensaje || mensaje.isEmpty()) return;
  // A box of another page (a save asked for from the last one) is brought into view so
  // that it can take the focus.
  for (int p = 0; p < SSTab1->count(); ++p)
    if (SSTab1->currentIndex() != p && SSTab1->widget(p)->isAncestorOf(caja)) SSTab1->setCurrentIndex(p);
  Rechazo::Rechazar(caja, mensaje, vb::Exclamation + vb::OKOnly, Aviso());
  // Moving the focus checks the box it leaves: the refusal stands whatever that says.
  HayError = true;
}

// --- Header and basic-data boxes ---------------------------------------------------------------

void FrmTA_Interface::ValidarEncabezado(QLineEdit* caja, int indice, const QString& campo, const QString& valor,
                                        bool conMensaje) {
  if (Es(campo, "nombre")) return ValidarNombre(caja, valor, conMensaje);
  if (Es(campo, "subdiario")) return ValidarSubdiario(caja, valor, conMensaje);
  for (const ReglaBasica& r : kReglasBasicas) {
    if (!Es(campo, r.campo)) continue;
    if (valor.isEmpty()) Rehusar(caja, conMensaje, QString::fromUtf8(r.vacio));
    else if (Campo_Repetido(indice)) Rehusar(caja, conMensaje, QString::fromUtf8(r.repetido));
    return;
  }
}

void FrmTA_Interface::ValidarNombre(QLineEdit* caja, const QString& valor, bool conMensaje) {
  if (valor.isEmpty()) return Rehusar(caja, conMensaje, QStringLiteral("Debe informar un Nombre"));
  const Busqueda b = Buscar([&] { return AlmacenInterfaz::LeerDefinicion(NombreTabla, valor).has_value(); });
  // Without an answer the name is neither new nor known: taking it for new would save a
  // second definition over the first.
  if (b == Busqueda::Fallo) return Rehusar(caja, false, QString());
  CargarClave(
      b == Busqueda::Hallada,
      [this] {
        InicializaDetalle();
        Asignar_Datos();
        return true;
      },
      [this] {
        InicializaDetalle();
        return true;
      });
}

void FrmTA_Interface::ValidarSubdiario(QLineEdit* caja, const QString& valor, bool conMensaje) {
  QString descripcion;
  if (!valor.isEmpty()) {
    std::optional<QString> leida;
    if (Buscar([&] { return (leida = AlmacenInterfaz::DescripcionSubdiario(valor)).has_value(); }) ==
        Busqueda::Hallada)
      descripcion = *leida;
  }
  lblDescSubdiario->setText(descripcion.isEmpty() ? QStringLiteral("...") : descripcion);
  if (!descripcion.isEmpty()) return;
  Rehusar(caja, conMensaje,
          valor.isEmpty() ? QStringLiteral("Debe informar un subdiario")
                          : QStringLiteral("El subdiario informado es incorrecto"));
}

// --- Grids -------------------------------------------------------------------------------------

bool FrmTA_Interface::LargoExcedido(const QString& campoBasico, const QString& valor) const {
  if (!OptTipoDatos[1]->isChecked()) return false;
  const int i = IndiceTxt(campoBasico);
  if (i < 0) return false;
  const QString nombre = txtFields[i]->text().trimmed();
  // No field named yet: the blank rows of the structure are no limit.
  if (nombre.isEmpty()) return false;
  const BufferFilas& b = Estructura.Buffer;
  for (int r = 1; r <= b.UltimaFila(); ++r)
    if (Iguales(b.Texto(r, 0), nombre) && valor.size() > Numero(b.Texto(r, 2))) return true;
  return false;
}

void FrmTA_Interface::ValidarGrilla(GrillaPaginada& g, QLineEdit* caja, int indice, const QString& valor,
                                    bool conMensaje) {
  const QString campo = Controles::DataField(caja);
  const int celda = g.Buffer.IndiceCampo(campo);
  if (celda < 0) return;
  const int fila = g.FilaDelCampo(indice);
  const bool existe = fila <= g.Buffer.UltimaFila();
  BufferFilas& b = g.Buffer;
  auto guardar = [&](const QString& v) {
    b.AmpliarHasta(fila);
    b.Escribir(fila, celda, v);
  };
  auto quitar = [&] {
    if (fila <= b.UltimaFila()) g.BorrarFila(fila);
  };
  auto rehusar = [&](const char* mensaje) { Rehusar(caja, conMensaje, QString::fromUtf8(mensaje)); };
  const char* const kLargo = "El largo del codigo no puede ser mayor al informado en la estructura de Archivo";

  // A row without its key (a field's name, a value read) describes nothing: nothing
  // else of it is kept, and it shows empty again.
  if (&g != &Condiciones && celda != 0 && b.Vacio(fila, 0)) {
    caja->clear();
    if (g.Mostrar) g.Mostrar(g, fila, indice - indice % g.CajasPorFila);
    return;
  }

  if (&g == &Estructura) {
    if (Es(campo, "NOMBRE")) {
      if (valor.isEmpty()) {
        // An emptied name takes its row away; a row never reached is left alone.
        if (!existe) return;
        guardar(valor);
        if (!Grabando) quitar();
        return;
      }
      guardar(valor);
      if (Nombre_Repetido(valor)) rehusar("El nombre de este campo ya fue informado");
    } else if (Es(campo, "TIPO") || Es(campo, "LONGITUD")) {
      if (valor.isEmpty()) rehusar("Debe informar la longitud");
      else guardar(valor);
    } else {
      guardar(valor);
    }
  } else if (&g == &EquivTC) {
    if (celda == 0 && valor.isEmpty()) {
      const bool nunca = !existe || b.Valor(fila, 0).isNull();
      if (!Grabando && ((!nunca && b.Vacio(fila, 0)) || (nunca && conMensaje))) return quitar();
      if (existe) g.MostrarFila(fila);
      return;
    }
    guardar(valor);
    if (celda == 0) {
      if (LargoExcedido(QStringLiteral("TC_BASICOS"), valor)) rehusar(kLargo);
    } else {
      const Busqueda hay = valor.isEmpty()
                               ? Busqueda::Ninguna
                               : Buscar([&] { return AlmacenContable::ExisteComprobante(valor); });
      if (hay == Busqueda::Fallo) Rehusar(caja, false, QString());
      else if (hay == Busqueda::Ninguna) rehusar("El codigo de comprobante ingresado no existe");
    }
  } else if (&g == &EquivCta) {
    if (celda == 0 && valor.isEmpty() && !existe) return;
    guardar(valor);
    if (celda == 0) {
      if (valor.isEmpty()) {
        if (!Grabando) quitar();
        return;
      }
      if (LargoExcedido(QStringLiteral("CUENTA_PRINCIPAL_BASICOS"), valor)) rehusar(kLargo);
    } else {
      if (const char* motivo = MotivoCuenta(valor, "Debe informar una cuenta imputable")) rehusar(motivo);
    }
  } else {
    if (celda == 0 && valor.isEmpty() && !existe) return;
    guardar(valor);
    if (Es(campo, "VALOR_CAMPO")) {
      if (valor.isEmpty() && !Grabando && conMensaje) return quitar();
    } else if (Es(campo, "ASIGNADO_A_CUENTA")) {
      if (valor.isEmpty()) rehusar("Debe informar una cuenta");
      else if (const char* motivo = MotivoCuenta(valor, "La cuenta Ingresada no es Imputable")) rehusar(motivo);
    } else if (Es(campo, "AL_DEBE_O_HABER")) {
      if (!Es(valor, "D") && !Es(valor, "H")) rehusar("Debe ingresar D o H");
    } else if (Es(campo, "CAMPO_ORIGEN")) {
      if (Iguales(valor, b.Texto(fila, 0))) rehusar("Un campo no puede condicionarse a si mismo!!!");
    } else if (Es(campo, "OPERADOR")) {
      if (valor != QLatin1String("=") && valor != QLatin1String("<>")) rehusar(" Debe informar el operador ");
    }
  }
  if (!HayError) g.MostrarFila(fila);
}
