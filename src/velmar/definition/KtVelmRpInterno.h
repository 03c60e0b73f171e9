#pragma once
// What the balance rebuild's files share: the statements that read the journal and
// its fiscal years, a journal line's date as the database reads it, and the small
// helpers of the journal's codes.
#include "data/CuentasOcultas.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Variant.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>

namespace KtVelmRp::interno {

inline const QString kRutina = QStringLiteral("ArmarSaldosVelm");
inline const QString kTitulo = QStringLiteral("Actualizando Saldos");
inline const QString kTituloCalculo = QStringLiteral("Calculando Saldos");
// The progress window is redrawn at most this often.
constexpr qint64 kIntervaloAvance = 100;
// Control rows written per batch.
constexpr std::size_t kLote = 2000;

// The journal's entries in one read, entry after entry in the order of their keys,
// which the journal's entry index gives without a sort. Which entries the
// definition's months take, and which of those go through a principal account, is
// told here from their lines: one pass in the index's order costs little more than a
// plain scan of the lines, where a read per month with its lines found again entry by
// entry cost several times that. An entry's lines are put in order here
// (OrdenarLineas). Every line of an entry carries its fiscal year (PERIODO), so the
// read is narrowed to the years whose entries may have a line in the months.
inline const QString kColumnasDelDiario = QStringLiteral(
    "SELECT PERIODO, TIPO_REG, MES_OPERATIVO, [NUMERO ASIENTO], CUENTA, [DEBE-HABER], IMPORTE, FECHA, ESRESUMEN, "
    "ES_SALDO_APERTURA, SECUENCIA");
inline const QString kOrdenDelDiario = QStringLiteral(" ORDER BY PERIODO, TIPO_REG, MES_OPERATIVO, [NUMERO ASIENTO]");
// Where a line's key, fiscal year and opening mark stand in those columns.
inline const CuentasOcultas::SumasPorCuenta::Columnas kColumnasSuyas{{0, 1, 2, 3, 10}, 0, 9};
inline const QString kLineasDelDiario = kColumnasDelDiario + QStringLiteral(" FROM MV_ASIENTOS") + kOrdenDelDiario;

// The fiscal years that share a day with the definition's months: their entries are
// nearly always all those with a line in the months.
inline const QString kEjerciciosDeLasFechas =
    QStringLiteral("SELECT PERIODO FROM MV_EJERCICIOS WHERE [Fecha Desde] < ? AND [fecha hasta] >= ?");
// The journal's fiscal years one after the other, each found by a seek on an index led
// by the year. Only which years there are is read, never a line, so the whole journal
// is asked whatever the user's synonym leaves out of it: through the synonym each
// would look up lines until it met one he reads.
inline const QString kPrimerEjercicio = QStringLiteral("SELECT MIN(PERIODO) FROM @Admin_MV_ASIENTOS EJERCICIOS");
inline const QString kEjercicioSiguiente =
    QStringLiteral("SELECT MIN(PERIODO) FROM @Admin_MV_ASIENTOS EJERCICIOS WHERE PERIODO > ?");
// His lines of no fiscal year dated in the months, on the index of years and dates.
inline const QString kSinEjercicioEnLasFechas =
    QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE PERIODO IS NULL AND FECHA >= ? AND FECHA < ?");
// The fiscal years of the lines dated in the months, each line looked up: only when
// some line of those is of a year the fiscal years table did not give.
inline const QString kPeriodosDeLasFechas =
    QStringLiteral("SELECT DISTINCT PERIODO FROM MV_ASIENTOS WHERE FECHA >= ? AND FECHA < ?");

inline const QString kInsertarControl = QStringLiteral(
    "INSERT INTO MA_VELM_CONTROL (CODIGO_VELM, NOMBRE_GRUPO, NOMBRE_SUBGRUPO, PERIODO, CUENTA, MES_OPERATIVO, "
    "[NUMERO ASIENTO], FECHA, TIPO_REG, IMPORTE, Importe_Dif, [DEBE-HABER]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

// One placeholder for each of so many values, as an IN list takes them.
QString Marcas(qsizetype valores);

// The read of the entries of some fiscal years, one placeholder for each.
QString LineasDeLosPeriodos(qsizetype periodos);

// His lines dated in the months of some fiscal years that are none of those read: each
// year a seek on the index of years and dates. The years read are left out by the
// engine too, which alone tells which of its spellings of a year are one year.
QString OtrosEjerciciosEnLasFechas(qsizetype otros, qsizetype leidos);

// How many fiscal years one statement asks about.
constexpr qsizetype kEjerciciosPorSentencia = 100;

// A single whole number a statement answers.
qint64 Contar(const QString& sql, const QList<Variant>& valores);

// Whether a line the user reads, dated in the months, is of no fiscal year or of one
// not among `leidos`. Counting the months' lines and setting them against those read
// walked the date index and, through a synonym, looked up every line of the months;
// these are a few seeks whatever the journal's size.
bool OtroEjercicioEnLasFechas(const QList<Variant>& leidos, const QDate& desde, const QDate& hasta);

// An entry the run takes holds a line whose date cannot be read: the run stops, and
// the user is told which entry it is.
struct AsientoIlegible {
  QString asiento;  // the entry as the user finds it: voucher type, number, month, fiscal year
  QString fecha;    // what the line holds
};

// What the user is told of an entry that stopped the read.
QString TextoIlegible(const AsientoIlegible& a);

// The day of a journal date; invalid when it is none (a Null, an empty text, a word).
// A line of an entry outside the definition's months is read as it is: one whose date
// cannot be read opens no entry in any month, as the database's month filter never
// matched it, and stops nothing. A text is a date only where the database reads one
// in it: its month filter never takes a bare number for a day serial, and nor does
// the update.
QDateTime FechaDe(const Variant& fecha);
QDate DiaDe(const Variant& fecha);

// A whole number a line must hold, read as its Variant reads it: a Null raises.
qint64 Entero(const ado::RowView& f, int columna);

// The leading number of a text; 0 when it does not begin with one.
int ValorInicial(const QString& texto);

// A number as the entry key writes it: a blank in place of the sign when not negative.
QString ConSigno(long long n);

// The month of a date as a number that tells months apart.
int MesDe(const QDate& d);

// The text without the blanks that pad it on the right.
QStringView SinRelleno(const QString& t);

// Whether two texts of the journal's codes are the same as its columns compare them:
// the blanks that pad them and the letter case aside (so lines the read hands over
// together are one entry, and an entry's lines of one account keep their order).
bool MismoTexto(const QString& a, const QString& b);

// The order of a text among the journal's codes, as its columns order them.
bool TextoAntes(const QString& a, const QString& b);

// A cancel from the progress window, between entries.
struct Cancelado {};

// Texts repeated by many control rows, kept once.
class Textos {
 public:
  std::int32_t Numero(const QString& texto) {
    const auto f = numeros_.constFind(texto);
    if (f != numeros_.constEnd()) return *f;
    textos_ << texto;
    numeros_.insert(texto, textos_.size() - 1);
    return textos_.size() - 1;
  }
  const QString& Texto(std::int32_t n) const { return textos_.at(n); }

 private:
  QStringList textos_;
  QHash<QString, std::int32_t> numeros_;
};

}  // namespace KtVelmRp::interno
