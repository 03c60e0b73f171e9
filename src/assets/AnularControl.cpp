#include "assets/AnularControl.h"

#include "accounting/AlmacenContable.h"
#include "accounting/KTDLL.h"
#include "app/KTStuffContable.h"
#include "data/DB_Dll.h"
#include "data/CuentasOcultas.h"
#include "data/LiteralesSql.h"
#include "data/Transaccion.h"
#include "entries/Lbc_Asiento.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Progreso.h"
#include "platform/util/Utilidades.h"
#include "platform/util/Runtime.h"

#include <QSet>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace AnularControl {

namespace {

const QString kAvisoOperador = QStringLiteral("Aviso al operador");
// The general-journal lines of one posted entry, as the reversal reads them.
const QString kLineasDelAsiento = QStringLiteral(
    " WHERE PERIODO = ? AND MES_OPERATIVO = ? AND [NUMERO ASIENTO] = ? AND (RTRIM(TIPO_REG) = '' OR TIPO_REG IS NULL)");

// A column of the journal as the database defines it: its type and size decide
// how a posted value is copied into the reversing line.
struct Columna {
  QString nombre;
  Variant tipo;
  long tamanio = 0;
  int escala = 0;
};

constexpr int kDecimalesImporte = 4;

// A number of more places than an amount's four (a rate, a quantity, an index):
// floating columns, and decimals declared with more places.
bool NumeroDeMasDecimales(const Columna& c) {
  switch (static_cast<ado::DataType>(c.tipo.ToLong())) {
    case ado::adDouble: case ado::adSingle: return true;
    case ado::adNumeric: case ado::adDecimal: return c.escala > kDecimalesImporte;
    default: return false;
  }
}

// A control row: which posted entry it names.
struct Control {
  Variant periodo, mes, numero;
};

QString Formato(const Variant& v, const char* patron) {
  return vbrt::Format(double(Utilidades::NoNuloNum(v).ToLong()), QString::fromLatin1(patron));
}

// The posted value as the reversing line stores it in a column of this kind.
Variant Copia(const Columna& c, const Variant& valor) {
  const QString texto = Utilidades::NoNuloTexto(valor);
  if (LiteralesSql::ADOText(c.tipo)) {
    const QString escrito = c.tamanio < 30 ? Utilidades::AlinearDerecha(texto, int(c.tamanio)) : texto.trimmed();
    if (!escrito.trimmed().isEmpty()) return Variant(escrito);
    if (c.nombre.compare(QLatin1String("TIPO_REG"), Qt::CaseInsensitive) == 0) return Variant(QStringLiteral("    "));
    return Variant::Null();
  }
  if (NumeroDeMasDecimales(c)) {
    // Kept as the posted line holds it: a rate rounded to an amount's places would
    // leave the reversal short of the entry in that currency.
    if (valor.IsNull() || valor.IsEmpty()) return Variant(0.0);
    return Variant(valor.IsNumber() ? valor.ToDouble() : Utilidades::TextoADoble(texto));
  }
  if (LiteralesSql::ADONumeric(c.tipo) || LiteralesSql::ADOCurrency(c.tipo)) {
    const Currency importe = valor.IsNumber() ? valor.ToCurrency() : Utilidades::TextoAImporte(texto);
    // Whole values go as integers, so integer columns keep their kind on every engine.
    if (importe.Raw() % Currency::Scale == 0) return Variant(static_cast<long long>(importe.Raw() / Currency::Scale));
    return Variant(importe);
  }
  if (LiteralesSql::adodate(c.tipo)) {
    if (valor.IsNull() || valor.IsEmpty()) return Variant::Null();
    const QDateTime fecha = valor.ToDate();
    if (fecha.isValid()) return Variant(fecha);
    return vbrt::IsDate(texto) ? Variant(vbrt::CDate(texto)) : Variant::Null();
  }
  if (LiteralesSql::ADOBoolean(c.tipo)) return Variant(KTStuffContable::TextoABooleano(texto));
  return Variant(texto);
}

} // namespace

QList<ControlDelPeriodo> ControlesDelPeriodo(qlonglong periodo) {
  QList<ControlDelPeriodo> controles;
  ado::Recordset rs;
  rs.Open(QStringLiteral("SELECT ID, MAX(ANULADO) AS ANULADO FROM CONTROL_MV_CALCULO WHERE PERIODO = ? AND ") +
              CuentasOcultas::CuentaVisible(QStringLiteral("CONTROL_MV_CALCULO.Cuenta")) + QStringLiteral(" GROUP BY ID"),
          &gDB().gCnn, {Variant(periodo)});
  for (; !rs.Eof(); rs.MoveNext())
    controles.append({Utilidades::NoNuloTexto(rs.Value(QStringLiteral("ID"))).trimmed(),
                      Anulado(rs.Value(QStringLiteral("ANULADO")))});
  return controles;
}

QList<FilaControl> FilasDelControl(qlonglong id) {
  QList<FilaControl> filas;
  ado::Recordset rs;
  rs.Open(QStringLiteral("SELECT * FROM CONTROL_MV_CALCULO WHERE ID = ? AND ") +
              CuentasOcultas::CuentaVisible(QStringLiteral("CONTROL_MV_CALCULO.Cuenta")),
          &gDB().gCnn, {Variant(id)});
  auto texto = [&](const char* campo) { return Utilidades::NoNuloTexto(rs.Value(QString::fromLatin1(campo))).trimmed(); };
  for (; !rs.Eof(); rs.MoveNext())
    filas.append({rs.Value(QStringLiteral("fecha")), rs.Value(QStringLiteral("Mes_Operativo")),
                  rs.Value(QStringLiteral("numero asiento")), texto("RESPONSABLE"), texto("Periodo"), texto("Cuenta")});
  return filas;
}

std::optional<QString> PeriodoDelControl(qlonglong id) {
  ado::Recordset rs;
  rs.Open(QStringLiteral("SELECT Periodo FROM CONTROL_MV_CALCULO WHERE ID = ?"), &gDB().gCnn, {Variant(id)});
  if (rs.Eof()) return std::nullopt;
  return Utilidades::NoNuloTexto(rs.Value(QStringLiteral("Periodo"))).trimmed();
}

bool Anulado(const Variant& v) {
  if (v.IsNull() || v.IsEmpty()) return false;
  // A BIT column reads back as a boolean on some engines and as 1 on others.
  if (v.IsNumber()) return v.ToLong() != 0;
  return vbrt::Val(v.ToString()) == kAnulado;
}

namespace {

class Anulacion {
 public:
  Anulacion(QString id, Lbc_Asiento& asiento) : id_(std::move(id)), asiento_(asiento), cn_(gDB().gCnn) {}
  bool Ejecutar();

 private:
  bool Paso(const std::function<void()>& paso) { return t_->Paso(p_, paso); }
  bool ConCuentasOcultas(long long id, const std::vector<Control>& controles);
  QString CuentaRechazada(const std::vector<Control>& controles);
  void Contrasentar(const Control& c);
  void Linea(ado::Recordset& rs, int mes, long long numero, int secuencia, const QString& sucursal,
             const QString& nro, const QString& letra, bool conComprobante);

  QString id_;
  Lbc_Asiento& asiento_;
  ado::Connection& cn_;
  // The handler closes the progress window before it shows the error.
  Procedimiento p_{QString(), [](const VbError& e, const QString& rutina) {
                     Progreso::Terminar();
                     return Utilidades::InformarError(e, vb::CajaError, rutina);
                   }};
  std::unique_ptr<Transaccion> t_;
  std::vector<Columna> columnas_;
  int siguen_ = 0;   // the entries to reverse after the one in hand
  QString rechazo_;  // why the reversal is refused: an account that takes no entries, or the receipt books
  // The type and letter of the reversal's first voucher, and its number: the books
  // are judged from where the reversal began.
  QString claveComprobante_;
  long long primerComprobante_ = 0;
};

bool Anulacion::Ejecutar() {
  const long long id = std::llround(vbrt::Val(id_));
  // Begun before anything is read; the first statement takes the same write lock
  // as a posting, so a posting or reversal started elsewhere waits or fails rather
  // than take the same entry and voucher numbers. A database busy with another
  // user's save is told as such, and may be retried.
  p_.SetIgnorarTermina(true);
  t_ = Transaccion::Abrir(cn_, p_);
  if (!t_) {
    Transaccion::AvisarNadaGrabado(kAvisoOperador);
    return false;
  }
  Paso([&] {
    cn_.Execute(QStringLiteral("UPDATE CONTROL_MV_CALCULO SET ID = ID WHERE ID = (SELECT MAX(ID) FROM CONTROL_MV_CALCULO)"));
  });

  std::vector<Control> controles;
  bool anulado = false;
  Paso([&] {
    controles.clear();
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM CONTROL_MV_CALCULO WHERE ID = ?"), &cn_, {Variant(id)});
    for (; !rs.Eof(); rs.MoveNext()) {
      if (Anulado(rs.Value(QStringLiteral("ANULADO")))) anulado = true;
      controles.push_back({rs.Value(QStringLiteral("Periodo")), rs.Value(QStringLiteral("Mes_Operativo")),
                           rs.Value(QStringLiteral("numero asiento"))});
    }
  });
  if (anulado) {
    t_->Fallar();
    t_->Confirmar();
    MsgBox(QStringLiteral("El control de la planilla seleccionado ya fue anulado "), vb::Information | vb::OKOnly,
           kAvisoOperador);
    return false;
  }
  // A control is reversed whole or not at all: one whose rows or entries hold accounts
  // the user's chart hides would leave its entries unbalanced, with the control marked
  // and nothing left to put them right. It is refused to him, without naming them.
  bool oculto = false;
  Paso([&] { oculto = ConCuentasOcultas(id, controles); });
  if (oculto && !t_->Fallida()) {
    t_->Fallar();
    t_->Confirmar();
    MsgBox(QStringLiteral("El control %1 tiene asientos de cuentas que su usuario no puede ver: no se puede "
                          "anular!!!")
               .arg(id),
           vb::Critical | vb::OKOnly, kAvisoOperador);
    return false;
  }
  // The reversing lines are entries like any other: every account they post to must
  // still take entries, by the rule the posting follows, or nothing is reversed.
  Paso([&] { rechazo_ = CuentaRechazada(controles); });
  if (!rechazo_.isEmpty()) t_->Fallar();
  Paso([&] {
    columnas_.clear();
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE 1 = 0"), &cn_);
    for (int i = 0; i < rs.Fields().Count(); ++i) {
      const ado::Field f = rs.Fields().Item(i);
      if (f.Name().compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0) continue;  // the table numbers it
      columnas_.push_back({f.Name(), Variant(static_cast<int>(f.Type())), f.DefinedSize(), f.NumericScale()});
    }
  });

  if (!controles.empty() && !t_->Fallida()) {
    Progreso::Abrir(QStringLiteral("Contrasentando"), false);
    for (size_t i = 0; i < controles.size(); ++i) {
      const Control& c = controles[i];
      if (t_->Fallida()) break;
      siguen_ = static_cast<int>(controles.size() - i - 1);
      bool cancelado = false;
      Progreso::Avanzar(cancelado, QStringLiteral("Contrasentando ") + Formato(c.mes, "00") + QLatin1Char('-') +
                                       Formato(c.numero, "00000000"));
      Contrasentar(c);
    }
    Paso([&] { cn_.Execute(QStringLiteral("UPDATE CONTROL_MV_CALCULO SET ANULADO = ? WHERE ID = ?"), {Variant(kAnulado), Variant(id)}); });
    Paso([&] { cn_.Execute(QStringLiteral("DELETE FROM MV_CALCULO_BIENES WHERE IDCONTROL = ?"), {Variant(id)}); });
  }
  Progreso::Terminar();
  if (!t_->Confirmar()) {
    if (!rechazo_.isEmpty())
      MsgBox(rechazo_ + QStringLiteral("\r\nNo se anuló el control: ") + Transaccion::TextoNadaGrabado(),
             vb::Critical | vb::OKOnly, kAvisoOperador);
    else
      Transaccion::AvisarNadaGrabado(kAvisoOperador);
    return false;
  }
  return true;
}

// Whether a row of the control, or a line of one of its entries, is of an account the
// user's chart hides: the entries' lines are counted past his synonyms and through
// them, and only the counts are read.
bool Anulacion::ConCuentasOcultas(long long id, const std::vector<Control>& controles) {
  {
    if (CuentasOcultas::FilasOcultas(cn_, QStringLiteral("CONTROL_MV_CALCULO"), QStringLiteral("Cuenta"),
                                     QStringLiteral(" WHERE ID = ?"), {Variant(id)}) > 0)
      return true;
  }
  for (const Control& c : controles) {
    const QList<Variant> asiento{Variant(Utilidades::NoNuloNum(c.periodo).ToLong()),
                                 Variant(Utilidades::NoNuloNum(c.mes).ToLong()),
                                 Variant(Utilidades::NoNuloNum(c.numero).ToLong())};
    // A line of an account his chart hides counts as well, even where his journal
    // shows it: the account check that follows must never name it.
    if (CuentasOcultas::LineasDiarioOcultas(cn_, kLineasDelAsiento, asiento) > 0) return true;
  }
  return false;
}

// Why the first account of the entries' lines that takes no entries refuses the
// reversal, naming it; empty when every one takes them.
QString Anulacion::CuentaRechazada(const std::vector<Control>& controles) {
  QSet<QString> vistas;
  for (const Control& c : controles) {
    ado::Recordset rs = cn_.Execute(QStringLiteral("SELECT CUENTA FROM MV_ASIENTOS") + kLineasDelAsiento +
                                        QStringLiteral(" ORDER BY SECUENCIA"),
                                    {Variant(Utilidades::NoNuloNum(c.periodo).ToLong()),
                                     Variant(Utilidades::NoNuloNum(c.mes).ToLong()),
                                     Variant(Utilidades::NoNuloNum(c.numero).ToLong())});
    for (; !rs.Eof(); rs.MoveNext()) {
      const QString cuenta = Utilidades::NoNuloTexto(rs.Value(QStringLiteral("CUENTA"))).trimmed();
      if (cuenta.isEmpty() || vistas.contains(cuenta)) continue;
      vistas.insert(cuenta);
      const QString motivo = AlmacenContable::MotivoImputacion(AlmacenContable::ImputacionDeCodigo(cuenta));
      if (!motivo.isEmpty())
        return QStringLiteral("La cuenta %1 %2: no se pueden realizar los asientos de la anulación.").arg(cuenta, motivo);
    }
  }
  return QString();
}

void Anulacion::Contrasentar(const Control& c) {
  ado::Recordset rs;
  if (!Paso([&] {
        rs.Open(QStringLiteral("SELECT * FROM MV_ASIENTOS") + kLineasDelAsiento + QStringLiteral(" ORDER BY SECUENCIA"),
                &cn_,
                {Variant(Utilidades::NoNuloNum(c.periodo).ToLong()), Variant(Utilidades::NoNuloNum(c.mes).ToLong()),
                 Variant(Utilidades::NoNuloNum(c.numero).ToLong())});
      }))
    return;
  if (rs.Eof()) return;  // the entry's lines are gone: nothing to reverse

  QString tc, letra, sucursal, nro;
  QDateTime fecha;
  bool conComprobante = false;
  long long numero = 0;
  Paso([&] {
    rs.MoveLast();
    tc = Utilidades::NoNuloTexto(rs.Value(QStringLiteral("TC"))).trimmed();
    letra = Utilidades::NoNuloTexto(rs.Value(QStringLiteral("letra")));
    const Variant f = rs.Value(QStringLiteral("fecha"));
    fecha = f.IsNull() || f.IsEmpty() ? QDateTime() : f.ToDate();
    // Only a voucher type the system numbers itself, with a receipt book serving
    // this letter, takes a new voucher number; any other entry keeps its own.
    if (!asiento_.ComprobanteEntrada(tc)) {
      QString l = letra;
      // The books are those of the user's business unit, as the posting read them. A
      // book that could not be read gives no number: nothing is reversed.
      if (!asiento_.DatosComprobante(tc, sucursal, nro, l, KTStuffContable::gUNegocio)) return;
      conComprobante = !nro.trimmed().isEmpty() && !l.trimmed().isEmpty();
      letra = l;
      // The book's counter is read again under its lock, past any number a posting of
      // another workstation has taken meanwhile. The entries still to reverse take the
      // next numbers: a book that cannot hold them all refuses the annulment here,
      // before its first line is written.
      if (conComprobante) {
        const QString clave = tc + QLatin1Char('|') + vbrt::UCase(vbrt::Trim(letra));
        const ComprobantesReservados reserva =
            ReservarComprobantes(tc, sucursal, letra, std::llround(vbrt::Val(nro)), 1, KTStuffContable::gUNegocio,
                                 siguen_, clave == claveComprobante_ ? primerComprobante_ : 0, fecha.date());
        nro = vbrt::Format(double(reserva.numero), QStringLiteral("00000000"));
        rechazo_ = reserva.rechazo;
        if (clave != claveComprobante_) {
          claveComprobante_ = clave;
          primerComprobante_ = reserva.numero;
        }
      }
    }
    if (!rechazo_.isEmpty()) return;
    numero = asiento_.UltimoNumeroAsiento(Variant(fecha.isValid() ? fecha.date().month() : 0), Variant(),
                                          rs.Value(QStringLiteral("Periodo")));
    // The read tells its own failure by giving no number: no entry may take it.
    if (numero == 0) throw VbError(VbErr::Internal, QStringLiteral("No se pudo obtener el número de asiento"));
  });
  // The lookup has shown its own error and gives no number: nothing is reversed.
  if (numero <= 0 || !rechazo_.isEmpty()) t_->Fallar();
  if (t_->Fallida()) return;
  const int mes = fecha.isValid() ? fecha.date().month() : 0;
  int secuencia = 1;
  for (rs.MoveLast(); !rs.Bof() && !t_->Fallida(); rs.MovePrevious())
    Linea(rs, mes, numero, secuencia++, sucursal, nro, letra, conComprobante);
  // A counter left behind would hand this reversal's voucher number out again: the
  // whole annulment goes back.
  if (conComprobante && !t_->Fallida() &&
      !gContable().GrabaUltimoCpte(tc, QStringLiteral("CONTABLE"), sucursal,
                                   QString::number(std::llround(vbrt::Val(nro)) + 1), letra))
    t_->Fallar();
}

void Anulacion::Linea(ado::Recordset& rs, int mes, long long numero, int secuencia,
                      const QString& sucursal, const QString& nro, const QString& letra, bool conComprobante) {
  QStringList nombres, marcas;
  QList<Variant> valores;
  Paso([&] {
    nombres.clear();
    marcas.clear();
    valores.clear();
    for (const Columna& col : columnas_) {
      const QString n = col.nombre;
      auto es = [&](const char* otro) { return n.compare(QLatin1String(otro), Qt::CaseInsensitive) == 0; };
      Variant v = Copia(col, rs.Value(n));
      if (es("DEBE-HABER")) {
        const QString lado = vbrt::UCase(Utilidades::NoNuloTexto(rs.Value(n)).trimmed());
        if (lado == QLatin1String("D")) v = Variant(QStringLiteral("H"));
        else if (lado == QLatin1String("H")) v = Variant(QStringLiteral("D"));
      } else if (conComprobante && es("SUCURSAL")) {
        v = Variant(sucursal);
      } else if (conComprobante && es("NUMERO")) {
        v = Variant(nro);
      } else if (conComprobante && es("LETRA")) {
        v = Variant(letra);
      } else if (es("NUMERO ASIENTO")) {
        v = Variant(numero);
      } else if (es("DETALLE")) {
        v = Variant(QStringLiteral("Anulación Asiento ") + Utilidades::NoNuloTexto(rs.Value(QStringLiteral("TC"))) +
                    QLatin1Char(' ') + vbrt::Format(double(mes), QStringLiteral("00")) + QLatin1Char('-') +
                    Formato(rs.Value(QStringLiteral("numero asiento")), "00000000"));
      } else if (es("SECUENCIA")) {
        v = Variant(secuencia);
      } else if (es("CUENTA")) {
        v = Variant(Utilidades::NoNuloTexto(v).trimmed());
      }
      nombres << QLatin1Char('[') + n + QLatin1Char(']');
      marcas << QStringLiteral("?");
      valores << v;
    }
    cn_.Execute(QStringLiteral("INSERT INTO MV_ASIENTOS (") + nombres.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                    marcas.join(QLatin1Char(',')) + QLatin1Char(')'),
                valores);
  });
}

}  // namespace

bool Anular_Control(QString& IdControl, Lbc_Asiento& asiento) { return Anulacion(IdControl, asiento).Ejecutar(); }

}  // namespace AnularControl
