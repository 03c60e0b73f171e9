// The general ledger's rows written one by one: an account's heading and its
// trial-balance row, and the path every account's movement rows can take, the
// fallback of the paths of one statement.
#include "auxledgers/MayoresAuxiliaresMayorInterno.h"

#include <optional>

namespace {

using MayorInterno::Convertir;
using MayorInterno::FechaCorta;
using MayorInterno::Fila;
using ValoresLeidos::ComoFechaHora;
using ValoresLeidos::Importe;
using ValoresLeidos::TextoColumna;
using ValoresLeidos::ValorFecha;

// A journal line's side: "D" is a debit whatever its letter case and trailing
// blanks, as the engine compares it in the sums; anything else is a credit.
bool EsDebe(const Variant& lado) {
  return vbrt::RTrim(Utilidades::NoNuloTexto(lado)).compare(QLatin1String("D"), Qt::CaseInsensitive) == 0;
}

// The view of the applications the ledger by application reads.
const QString kVistaAplicaciones = QStringLiteral("V_MV_APLICACIONES_SIN_REMITOS_ASOCIADOS");

}  // namespace

void MayoresAuxiliares::CorridaMayor::Cabecera() {
  Fila f;
  f.Agregar(QStringLiteral("Usuario"), TextoColumna(k.gUsuarioLogeado));
  f.Agregar(QStringLiteral("CUENTA"), TextoColumna(cuenta));
  f.Agregar(QStringLiteral("Saldo_Anterior"), anterior);
  f.Agregar(QStringLiteral("TituloCopiador"), TextoColumna(copiador));
  Escribir(f);
}

void MayoresAuxiliares::CorridaMayor::FilaBalance() {
  Fila f;
  f.Agregar(QStringLiteral("CUENTA"), TextoColumna(cuenta));
  f.Agregar(QStringLiteral("Usuario"), TextoColumna(k.gUsuarioLogeado));
  f.Agregar(QStringLiteral("Saldo_Anterior"), anterior);
  f.Agregar(QStringLiteral("[Importe-Debe]"), debe);
  f.Agregar(QStringLiteral("[Importe-Haber]"), haber);
  f.Agregar(QStringLiteral("Saldo_Actual"), actual);
  Escribir(f);
}

// The order of an account's movement rows. Lines alike in every column of the
// voucher follow the journal's line identity (the account is the same), which
// tells every line apart on every engine: the running balance is the same on
// every run.
QString MayoresAuxiliares::CorridaMayor::Orden() const {
  return (CtaPorVto ? QStringLiteral("VENCIMIENTO, ") : QString()) +
         QStringLiteral("FECHA, TC, SUCURSAL, NUMERO, LETRA, PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], TIPO_REG, "
                        "SECUENCIA");
}

QString MayoresAuxiliares::CorridaMayor::SentenciaMovimientos() const {
  QString columnas;
  for (const char* c : {"FECHA", "IMPORTE", "[NUMERO ASIENTO]", "[DEBE-HABER]", "ID_Cotiz", "Detalle", "TC",
                        "SUCURSAL", "NUMERO", "LETRA", "NroComprobanteBancario", "OrdenDeCompra", "IdVendedor",
                        "TIPO_REG", "Vencimiento"})
    columnas += (columnas.isEmpty() ? QStringLiteral("MV_ASIENTOS.") : QStringLiteral(", MV_ASIENTOS.")) +
                QString::fromLatin1(c);
  if (CtaPorVto)
    return QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM MV_ASIENTOS WHERE CUENTA = ? AND ") +
           Periodo() + QStringLiteral(" AND (ESRESUMEN = 0) ORDER BY ") + Orden();
  if (CtaPorAplicacion) {
    return QStringLiteral("SELECT %2, %1.IMPORTE AS AP_IMPORTE, %1.TCO_ORIGEN, %1.SUCURSAL_ORIGEN, "
                          "%1.NUMERO_ORIGEN, %1.LETRA_ORIGEN FROM MV_ASIENTOS INNER JOIN "
                          "MA_CUENTAS ON MV_ASIENTOS.CUENTA = MA_CUENTAS.CODIGO LEFT OUTER JOIN %1 "
                          "ON MV_ASIENTOS.Letra = %1.Letra AND MV_ASIENTOS.NUMERO = %1.NUMERO "
                          "AND MV_ASIENTOS.SUCURSAL = %1.SUCURSAL AND MV_ASIENTOS.TC = %1.TC "
                          "AND MV_ASIENTOS.Cuenta = %1.Cuenta WHERE MV_ASIENTOS.CUENTA = ? AND "
                          "MV_ASIENTOS.FECHA >= ? AND MV_ASIENTOS.FECHA <= ? AND (MV_ASIENTOS.ESRESUMEN = 0) "
                          "ORDER BY MV_ASIENTOS.FECHA, MV_ASIENTOS.TC, MV_ASIENTOS.SUCURSAL, "
                          "MV_ASIENTOS.NUMERO, MV_ASIENTOS.LETRA, MV_ASIENTOS.PERIODO, MV_ASIENTOS.MES_OPERATIVO, "
                          "MV_ASIENTOS.[NUMERO ASIENTO], MV_ASIENTOS.TIPO_REG, MV_ASIENTOS.SECUENCIA, %1.TCO_ORIGEN, "
                          "%1.SUCURSAL_ORIGEN, %1.NUMERO_ORIGEN, %1.LETRA_ORIGEN")
        .arg(kVistaAplicaciones, columnas);
  }
  return QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM MV_ASIENTOS WHERE CUENTA = ? AND ") +
         Periodo() + QStringLiteral(" AND (ESRESUMEN = 0) ORDER BY ") + Orden();
}

// One movement row per journal line of the account within the period, with the
// running balance, each row written by itself.
void MayoresAuxiliares::CorridaMayor::MovimientosFilaAFila() {
  const bool aplicacion = CtaPorAplicacion && !CtaPorVto;
  ado::Command& insertar = Comando(SentenciaFila(aplicacion));
  const Variant cuentaFila = TextoColumna(cuenta);
  const Variant usuario = TextoColumna(k.gUsuarioLogeado);
  const Variant titulo = TextoColumna(copiador);
  Currency importe;
  Recorrer(SentenciaMovimientos(), {TextoColumna(cuenta.trimmed()), d1, d2}, [&](const QList<Variant>& f) {
    const Variant& fecha = f[cFecha];
    p.Paso([&] {
      // A line without an amount is an error, not a zero.
      if (f[cImporte].IsNull()) throw VbError(VbErr::InvalidUseOfNull, QStringLiteral("Uso no válido de Null"));
      importe = Importe(f[cImporte]);
      if (aplicacion && !f[cApImporte].IsNull()) importe = Importe(f[cApImporte]);
    });
    progreso.AvanzarEspaciado([&](QString& l1, QString& l2, QString& l4) {
      l1 = this->titulo;
      l2 = cuenta;
      l4 = FechaCorta(fecha) + QStringLiteral("       -          ") + Utilidades::NoNuloTexto(f[cAsiento]);
    });
    const bool esDebe = EsDebe(f[cLado]);
    Currency convertido;
    p.Paso([&] {
      convertido = Convertir(importe, Tasa(f[cCotiz]));
      parcial += esDebe ? convertido : -convertido;
    });
    QString detalle = vbrt::Trim(Utilidades::NoNuloTexto(f[cDetalle]));
    detalle = detalle.isEmpty() ? QStringLiteral("  ") : detalle.remove(QLatin1Char('\''));
    const std::optional<QDateTime> fechaLinea = ComoFechaHora(fecha);
    const std::optional<QDateTime> fechaVto = ComoFechaHora(f[cVencimiento]);
    Variant vencimiento = Variant::Null();
    if (fechaVto)
      vencimiento = ValorFecha(*fechaVto);
    else if (CtaPorVto && fechaLinea)
      vencimiento = ValorFecha(*fechaLinea);
    auto texto = [&](Columna c) { return TextoColumna(Utilidades::NoNuloTexto(f[c])); };
    auto recortado = [&](Columna c) { return TextoColumna(vbrt::Trim(Utilidades::NoNuloTexto(f[c]))); };
    QList<Variant> v{
        cuentaFila,
        usuario,
        Utilidades::NoNuloNum(f[cAsiento]),
        fechaLinea ? ValorFecha(*fechaLinea) : Variant::Null(),
        TextoColumna(detalle),
        texto(cTC),
        texto(cSucursal),
        texto(cNumero),
        texto(cLetra),
        recortado(cBancario),
        recortado(cOrden),
        texto(cVendedor),
        titulo,
        Variant(esDebe ? convertido : Currency()),
        Variant(esDebe ? Currency() : convertido),
        Variant(parcial),
        Variant(actual),
        Variant(periodo),
        recortado(cTipoReg),
        vencimiento,
        Variant(fechaVto ? QStringLiteral("S") : QStringLiteral("N")),
    };
    if (aplicacion) {
      // A line without an application keeps its own voucher.
      const bool propio = f[cTcoOrigen].IsNull() || f[cTcoOrigen].ToString().isEmpty();
      v << f[propio ? cTC : cTcoOrigen] << f[propio ? cSucursal : cSucursalOrigen]
        << f[propio ? cNumero : cNumeroOrigen] << f[propio ? cLetra : cLetraOrigen];
    }
    Escribir(insertar, v);
    return true;
  });
}

// The one statement of every movement row of a view: a column a row leaves unset
// gets NULL, the table's default.
QString MayoresAuxiliares::CorridaMayor::SentenciaFila(bool aplicacion) {
  Fila f;
  for (const char* c :
       {"CUENTA", "Usuario", "[NUMERO ASIENTO]", "Fecha", "Detalle", "TC", "SUCURSAL", "NUMERO", "Letra",
        "NroComprobanteBancario", "OrdenDeCompra", "IdVendedor", "TituloCopiador", "[Importe-Debe]",
        "[Importe-Haber]", "SALDO_PARCIAL", "Saldo_Actual", "Saldo_Periodo", "Tipo_Reg", "vencimiento", "ConVto"})
    f.Agregar(QString::fromLatin1(c), Variant());
  if (aplicacion)
    for (const char* c : {"AP_TCO", "AP_SUCURSAL", "AP_NUMERO", "AP_LETRA"}) f.Agregar(QString::fromLatin1(c), Variant());
  return f.Sentencia();
}
