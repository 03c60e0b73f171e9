#include "assets/GeneracionPlanillas.h"

#include "accounting/KTDLL.h"
#include "app/KTStuffContable.h"
#include "assets/ArchivoPlanilla.h"
#include "assets/CoeficienteAjuste.h"
#include "assets/NumerosPlanilla.h"
#include "assets/PlanillaCalculo.h"
#include "assets/RegPlanilla.h"
#include "data/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Progreso.h"
#include "platform/util/EstadoPrograma.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <bit>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace GeneracionPlanillas {

namespace {

using R = RegPlanilla;

ObservadorAvance& Observador() {
  static ObservadorAvance observador;
  static const bool unido = EstadoPrograma::Unir([] { observador = nullptr; });
  (void)unido;
  return observador;
}

// The progress window repaints and runs pending events at every line; over thousands
// of assets that would cost more than the work, so a line reaches it only when the
// last one shown is some time old.
class AvanceLimitado {
 public:
  void Linea(const QString& linea1, const QString& linea2 = QString()) {
    if (Observador()) Observador()(linea1, linea2);
    if (Reciente()) return;
    bool cancelado = false;  // the window has no Cancel button
    Progreso::Avanzar(cancelado, linea1, linea2);
    reloj_.restart();
  }
  // A line put together from the rows only when someone is to see it: most lines
  // of a long run reach no one, and making them took a good part of the run.
  template <typename Hacer>
  void Linea(Hacer hacer) {
    if (!Observador() && Reciente()) return;
    const std::pair<QString, QString> lineas = hacer();
    Linea(lineas.first, lineas.second);
  }

 private:
  bool Reciente() const { return reloj_.isValid() && reloj_.elapsed() < kIntervaloMs; }

  static constexpr qint64 kIntervaloMs = 100;
  QElapsedTimer reloj_;
};

long long Entero(QStringView texto);
long long CodigoDe(const Variant& v);

// A statement's rows read by column: each name of the list is looked up once and its
// column read by position after, since the generation reads a dozen columns of
// thousands of rows. A name the rows lack fails, when read, as the recordset fails it.
class Lector {
 public:
  Lector(ado::Recordset& rs, std::initializer_list<const char*> nombres) : rs_(rs) {
    ado::Fields campos = rs_.Fields();
    for (const char* n : nombres) {
      const QString nombre = QString::fromLatin1(n);
      int posicion = -1;
      for (int i = 0; i < campos.Count() && posicion < 0; ++i)
        if (campos.Item(i).Name().compare(nombre, Qt::CaseInsensitive) == 0) posicion = i;
      nombres_.append(nombre);
      posiciones_.append(posicion);
      directos_.append(posicion >= 0 && Directo(campos.Item(posicion).Type()));
      if (posicion >= 0) campos_.push_back(campos.Item(posicion));
      else campos_.push_back(std::nullopt);
    }
  }

  // Asignar(campo, recortada ? Recortada(cual) : Vista(cual)) into the record; whole
  // numbers and ASCII texts go in without a text of their own.
  void Poner(int cual, RegPlanilla& registro, RegPlanilla::Campo campo, bool recortada) {
    const ado::Field::Plain v = Plano(cual);
    if (directos_.at(cual) && v.form == ado::Field::Plain::Integer) {
      registro.AsignarNumero(campo, v.integer);
      return;
    }
    if (directos_.at(cual) && v.form == ado::Field::Plain::Text) {
      registro.AsignarUtf8(campo, recortada ? SinBlancos(v.text) : v.text);
      return;
    }
    const QStringView t = Vista(cual, v);
    registro.Asignar(campo, recortada ? SinBlancos(t) : t);
  }

  Variant Valor(int cual) {
    const int posicion = posiciones_.at(cual);
    return posicion >= 0 ? rs_.Fields().Item(posicion).Value() : rs_.Value(nombres_.at(cual));
  }
  // The column's value as text, Null as an empty text.
  QString Texto(int cual) { return Vista(cual).toString(); }
  // A column read as the generation copies values: as text, trimmed.
  QString Columna(int cual) { return Recortada(cual).toString(); }
  // Texto without a string of its own: the view reads from the reader, until its
  // next column is read. A text or whole-number column is read as it is stored.
  QStringView Vista(int cual) { return Vista(cual, Plano(cual)); }
  // Vista of the value `v` just read of the column.
  QStringView Vista(int cual, const ado::Field::Plain& v) {
    using P = ado::Field::Plain;
    if (v.form == P::Null) return QStringView();
    if (directos_.at(cual)) {
      if (v.form == P::Integer) {
        char16_t* fin = lugar_.data() + lugar_.size();
        char16_t* p = fin;
        const bool negativo = v.integer < 0;
        auto n = negativo ? ~static_cast<unsigned long long>(v.integer) + 1 : static_cast<unsigned long long>(v.integer);
        do {
          *--p = static_cast<char16_t>(u'0' + n % 10);
          n /= 10;
        } while (n != 0);
        if (negativo) *--p = u'-';
        return QStringView(p, fin - p);
      }
      texto_.resize(0);
      rs_.Fields().Item(posiciones_.at(cual)).AppendText(texto_);
      return texto_;
    }
    // Amounts are written as they come; a date or a floating number, whose text
    // takes a value made, is written once per value the run meets.
    switch (v.form) {
      case P::Money:
        return NumerosPlanilla::Texto(v.money, lugar_);
      case P::Date: {
        auto it = fechas_.constFind(v.integer);
        if (it == fechas_.constEnd()) it = fechas_.insert(v.integer, Lenta(cual).toString());
        return *it;
      }
      case P::DateText: {
        auto it = textosDeFecha_.constFind(QByteArray::fromRawData(v.text.data(), v.text.size()));
        if (it == textosDeFecha_.constEnd()) it = textosDeFecha_.insert(v.text.toByteArray(), Lenta(cual).toString());
        return *it;
      }
      case P::Double: {
        const auto clave = std::bit_cast<quint64>(v.real);
        auto it = dobles_.constFind(clave);
        if (it == dobles_.constEnd()) it = dobles_.insert(clave, Lenta(cual).toString());
        return *it;
      }
      default:
        return Lenta(cual);
    }
  }
  // The row's asset code, as CodigoDe reads it: a column read as it is stored
  // whose text is plain digits is that number, without a value made.
  long long Codigo(int cual) {
    if (directos_.at(cual)) {
      const ado::Field::Plain v = Plano(cual);
      if (v.form == ado::Field::Plain::Integer && v.integer > -kMaximoLlano && v.integer < kMaximoLlano)
        return v.integer;
      const QStringView t = Vista(cual);
      const qsizetype signo = !t.isEmpty() && t.front() == u'-' ? 1 : 0;
      bool digitos = t.size() > signo && t.size() - signo <= 15;
      for (qsizetype i = signo; i < t.size() && digitos; ++i) digitos = t[i] >= u'0' && t[i] <= u'9';
      if (digitos) return Entero(t);
    }
    return CodigoDe(Valor(cual));
  }
  // Vista without surrounding blanks.
  QStringView Recortada(int cual) { return SinBlancos(Vista(cual)); }

 private:
  // Entero reads up to fifteen digits itself.
  static constexpr long long kMaximoLlano = 1'000'000'000'000'000LL;

  template <typename Texto>
  static Texto SinBlancos(Texto t) {
    qsizetype i = 0, n = t.size();
    while (i < n && t[i] == u' ') ++i;
    while (n > i && t[n - 1] == u' ') --n;
    return t.sliced(i, n - i);
  }
  // Vista of a column read as a value: an amount and a date have texts of the
  // sheet's own.
  QStringView Lenta(int cual) {
    const Variant v = Valor(cual);
    if (v.Type() == VarType::Currency) return NumerosPlanilla::Texto(v.ToCurrency(), lugar_);
    if (v.Type() == VarType::Date) {
      const QDateTime fecha = v.ToDate();
      if (fecha.date().year() >= 1000 && fecha.date().year() <= 9999) {
        texto_ = NumerosPlanilla::TextoDeFecha(fecha);
        return texto_;
      }
    }
    texto_ = Utilidades::NoNuloTexto(v);
    return texto_;
  }
  ado::Field::Plain Plano(int cual) const {
    const std::optional<ado::Field>& campo = campos_[static_cast<size_t>(cual)];
    return campo ? campo->PlainValue() : ado::Field::Plain();
  }

  // Text and whole-number columns give their text as stored, the same that their
  // value's text would be; amounts and dates have texts of the sheet's own.
  static bool Directo(ado::DataType tipo) {
    switch (tipo) {
      case ado::adChar: case ado::adWChar: case ado::adVarChar: case ado::adLongVarChar: case ado::adVarWChar:
      case ado::adLongVarWChar: case ado::adSmallInt: case ado::adInteger: case ado::adTinyInt: case ado::adBigInt:
        return true;
      default:
        return false;
    }
  }

  ado::Recordset& rs_;
  QStringList nombres_;
  QList<int> posiciones_;
  QList<bool> directos_;
  std::vector<std::optional<ado::Field>> campos_;
  // The text of each date and floating number met, by how it is kept.
  QHash<qint64, QString> fechas_;
  QHash<QByteArray, QString> textosDeFecha_;
  QHash<quint64, QString> dobles_;
  QString texto_;
  NumerosPlanilla::LugarFormato lugar_;
};

// The columns read of each table, in the order of its reader's list.
namespace bien {
enum { Codigo, Cuenta, CuentaEjercicio, CuentaAcumulada, FechaCompra, Periodo, Importe, Costo, VidaUtil, ValorRecupero,
       Porcentaje, FechaBaja };
}
namespace guardada {
enum { Codigo, ID, Cuenta, Periodo, FechaCierre, Meses, Costo, Coeficiente, CaVc, PorcentajeDep, DepEjercicio,
       DepAcumulada, DepAjustada, ValorRecupero, DifDepAjustada, IdControl };
}
// The record's fields of a stored row's ten figures, in the reader's order.
constexpr R::Campo kValoresGuardados[] = {R::COSTO,         R::COEFICIENTE,   R::CA_VC,        R::PORCENTAJE_DEP,
                                          R::DEP_EJERCICIO, R::DEP_ACUMULADA, R::DEP_AJUSTADA, R::Valor_Recupero,
                                          R::DIF_DEP_AJUSTADA, R::IDCONTROL};
namespace mejora {
enum { Codigo, ID, Porcentaje, Costo, Fecha, Periodo };
}

ado::Recordset Consultar(const QString& sql, const QList<Variant>& valores) {
  ado::Recordset rs;
  rs.Open(sql, &gDB().gCnn, valores);
  return rs;
}

// The number a text begins with, without its decimals. Codes, years and ordinals are
// plain digits, read here; any other text goes to the runtime's Val.
long long Entero(QStringView texto) {
  qsizetype i = 0, n = texto.size();
  while (i < n && texto[i] == u' ') ++i;
  while (n > i && texto[n - 1] == u' ') --n;
  const bool negativo = i < n && texto[i] == u'-';
  if (negativo) ++i;
  if (i == n || n - i > 15) return static_cast<long long>(vbrt::Val(texto.toString()));
  long long valor = 0;
  for (; i < n; ++i) {
    if (texto[i] < u'0' || texto[i] > u'9') return static_cast<long long>(vbrt::Val(texto.toString()));
    valor = valor * 10 + (texto[i].unicode() - u'0');
  }
  return negativo ? -valor : valor;
}

// Entero of a field of the record.
long long EnteroDe(const RegPlanilla& registro, RegPlanilla::Campo campo) {
  RegPlanilla::Lugar lugar;
  return Entero(registro.Vista(campo, lugar));
}

// The depreciation percentage of the calculation period: the yearly rate over twelve
// times the months, as its text (the field keeps its first characters).
QString Tasa(const QString& porcentaje, double meses) {
  return vbrt::CStr(Utilidades::TextoADoble(porcentaje) / 12 * meses);
}

// A stored row of a sheet: the fields it gives the record, already as the record
// holds them.
struct FilaGuardada {
  long long id = 0;
  long long periodo = 0;
  Variant meses;  // a Null stops the run only when its row is used
  RegPlanilla campos;
};

// An improvement of an asset, its columns as the generation copies them.
struct Mejora {
  QString id, porcentaje, costo, fecha, periodo;
};

// A code as the generation compares it: its text read as a number.
long long CodigoDe(const Variant& v) {
  if (v.Type() == VarType::Integer || v.Type() == VarType::Long) return v.ToLong();
  return Entero(Utilidades::NoNuloTexto(v));
}

// The rows of one table for every asset of the range, read by one statement in the
// assets' order and handed over asset by asset: one statement per sheet would cost
// more than everything else the generation does.
class PorBien {
 public:
  PorBien(ado::Recordset rs, std::initializer_list<const char*> columnas)
      : rs_(std::move(rs)), lector_(rs_, columnas) {}
  PorBien(const PorBien&) = delete;
  PorBien& operator=(const PorBien&) = delete;
  // The rows of the asset, in the statement's order; the cursor then stands on the
  // next asset's first row.
  template <typename Fila, typename Leer>
  QList<Fila> Filas(long long codigo, Leer leer) {
    QList<Fila> filas;
    // Every reader's first column is the asset's code.
    for (; !rs_.Eof() && lector_.Codigo(0) == codigo; rs_.MoveNext()) filas.append(leer(lector_));
    return filas;
  }

 private:
  ado::Recordset rs_;
  Lector lector_;
};

class Generacion {
 public:
  Generacion(PlanillaCalculo& planilla, CajasGeneracion& cajas) : planilla_(planilla), cajas_(cajas) {}

  void Ejecutar(const QString& cuentaDesde, const QString& cuentaHasta);
  // After a failure: nothing of the half-built generation is left behind.
  void Deshacer();

 private:
  // Reading: the assets, their stored rows and improvements, the closing dates.
  ado::Recordset LeerBienes(const QString& cuentaDesde, const QString& cuentaHasta);
  PorBien LeerGuardadas();
  PorBien LeerMejoras();
  void LeerCierres();
  void AvisarOcultos() const;
  // Building: an asset's sheets, their records pending.
  void ArmarHojas(Lector& activo, PorBien& guardadas, PorBien& mejoras);
  // Writing: the file created, and at the end the last sheets and the file closed.
  void AbrirArchivo();
  void Terminar();
  QString FechaCierre(long long ejercicio) const { return cierres_.value(ejercicio); }
  bool DadoDeBaja(Lector& activo);
  void FilaBase(Lector& activo, bool baja, const QString& porcentaje);
  void FilasGuardadas();
  void FilasNuevas();
  void Novedades(bool baja);
  void Agregar();
  QString TasaDelPeriodo(const QString& porcentaje, double meses);
  // The box's month count, the same for the whole run: read once, when first needed.
  const QString& MesesDeLaCaja();
  double MesesDoble();
  double MesesEntero();

  PlanillaCalculo& planilla_;
  CajasGeneracion& cajas_;
  ArchivoPlanilla archivo_;
  QString ruta_;
  AvanceLimitado avance_;
  CoeficienteAjuste coeficientes_;
  RegPlanilla reg_;
  // The sheet of every record built, in the file's order.
  std::vector<int> hojas_;
  // Records built and not yet written, whole sheets only. A few hundred at a time,
  // their sheets are loaded (which computes their new rows) and then they go to the
  // file, each once, as loaded: the generation never holds the whole file in memory,
  // and never reads back or rewrites what it wrote.
  std::vector<RegPlanilla> pendientes_;
  size_t primeroPendiente_ = 0;  // index in hojas_ of the first record pending
  int cargadas_ = 0;             // sheets loaded so far, from 1
  static constexpr size_t kRegistrosPorTramo = 200;
  // Loads every sheet whose records are all built (those before the sheet counter)
  // and writes their records.
  void CargarYVolcar();
  QList<FilaGuardada> guardadas_;  // the stored rows of the asset being handled
  QList<Mejora> mejoras_;          // its improvements
  QHash<std::pair<QString, quint64>, QString> tasas_;  // each rate and month count's period rate
  QHash<long long, QString> cierres_;  // closing date of each fiscal year, as text
  QString rango_;            // the statements' condition on the assets
  QList<Variant> valores_;   // and its values
  long long ocultos_ = 0;    // assets of the range the user may not see
  std::optional<QString> meses_;
  std::optional<double> mesesDoble_, mesesEntero_;
  long long anioActual_ = 0;
  int hoja_ = 0;
  QString codigo_;    // asset code of the sheet being built
  QString novedad_;   // "0" on the asset's own sheet, else the improvement's number
  bool faltanFilas_ = false;
  bool hayGuardadas_ = false;
  long long ultimoGuardado_ = 0;  // fiscal year of the sheet's last stored row
};

// Reading, then for each asset the building of its sheets' records, which are
// loaded (computed) and written a run of sheets at a time.
void Generacion::Ejecutar(const QString& cuentaDesde, const QString& cuentaHasta) {
  NumerosPlanilla::SeparadorFijo separador;
  ado::Recordset bienes = LeerBienes(cuentaDesde, cuentaHasta);
  Progreso::Abrir(QStringLiteral("Planilla de Cálculo de Depreciaciones"), false);
  Progreso::SetVisible(false);
  if (bienes.Eof()) {
    Progreso::Terminar();
    MsgBox(QStringLiteral("No Hay datos para generar con esos parametros"), vb::Critical | vb::OKOnly);
    Progreso::Terminar();
    AvisarOcultos();
    return;
  }
  PorBien guardadas = LeerGuardadas();
  PorBien mejoras = LeerMejoras();
  LeerCierres();
  AbrirArchivo();
  Lector activo(bienes, {"CODIGO", "CUENTA_CONTABLE", "Cuenta_Ejercicio", "Cuenta_Acumulada", "Fecha_Compra", "PERIODO",
                         "importe", "COSTO", "Vida_Util", "Valor_Recupero", "Porcentaje", "Fecha_Baja"});
  for (; !bienes.Eof(); bienes.MoveNext()) {
    ArmarHojas(activo, guardadas, mejoras);
    if (pendientes_.size() >= kRegistrosPorTramo) CargarYVolcar();
  }
  Terminar();
}

// The range's assets, in the order of their sheets. The previous generation's file
// goes first, and the assets the user may not see are counted.
ado::Recordset Generacion::LeerBienes(const QString& cuentaDesde, const QString& cuentaHasta) {
  if (vbrt::Val(cajas_.IdDesde) == 0) cajas_.IdDesde = QStringLiteral("1");
  if (vbrt::Val(cajas_.IdHasta) == 0) cajas_.IdHasta = QStringLiteral("9999999");

  // The previous generation's file is nobody's any more.
  if (!planilla_.ArchivoPlanillas.isEmpty()) QFile::remove(planilla_.ArchivoPlanillas);
  planilla_.Limpiar();

  anioActual_ = Entero(KTStuffContable::gPeriodo);
  const QString enRango = QStringLiteral(
      "b.CUENTA_CONTABLE BETWEEN ? AND ? AND b.CODIGO BETWEEN ? AND ? AND b.PERIODO <= ?");
  // The asset register is no protected table: an asset on an account of the chart
  // that the user's chart hides is left out. Accounts outside the chart stay, as for
  // an administrator. Which of the register's accounts are hidden is worked out
  // once, over its few distinct accounts; when none is, the statements have nothing
  // to leave out and no asset is looked up in the list.
  const QString listaOcultas = QStringLiteral(
      "SELECT LTRIM(RTRIM(h.CUENTA_CONTABLE)) FROM (SELECT DISTINCT CUENTA_CONTABLE FROM MA_BIENES) h WHERE "
      "LTRIM(RTRIM(h.CUENTA_CONTABLE)) IN (SELECT LTRIM(RTRIM(CODIGO)) FROM @Admin_MA_CUENTAS) AND "
      "LTRIM(RTRIM(h.CUENTA_CONTABLE)) NOT IN (SELECT LTRIM(RTRIM(CODIGO)) FROM MA_CUENTAS)");
  const QString ocultas = QStringLiteral("(") + listaOcultas + QStringLiteral(")");
  const bool hayOcultas = !Consultar(listaOcultas, {}).Eof();
  rango_ = enRango;
  if (hayOcultas) rango_ += QStringLiteral(" AND LTRIM(RTRIM(b.CUENTA_CONTABLE)) NOT IN ") + ocultas;
  valores_ = {Variant(vbrt::Trim(cuentaDesde)), Variant(vbrt::Trim(cuentaHasta)),
              Variant(vbrt::Val(vbrt::Trim(cajas_.IdDesde))), Variant(vbrt::Val(vbrt::Trim(cajas_.IdHasta))),
              Variant(anioActual_)};
  ado::Recordset bienes = Consultar(
      QStringLiteral("SELECT * FROM MA_BIENES b WHERE ") + rango_ + QStringLiteral(" ORDER BY CUENTA_CONTABLE, CODIGO"),
      valores_);
  // The user is told how many were left out, never which: the posting would
  // otherwise be short without a word.
  ocultos_ = 0;
  if (hayOcultas) {
    ado::Recordset rs = Consultar(QStringLiteral("SELECT COUNT(*) AS N FROM MA_BIENES b WHERE ") + enRango +
                                      QStringLiteral(" AND LTRIM(RTRIM(b.CUENTA_CONTABLE)) IN ") + ocultas,
                                  valores_);
    if (!rs.Eof()) ocultos_ = std::llround(vbrt::Val(Utilidades::NoNuloTexto(rs.Value(QStringLiteral("N")))));
  }
  return bienes;
}

void Generacion::AvisarOcultos() const {
  if (ocultos_ == 0) return;
  MsgBox(ocultos_ == 1 ? QStringLiteral("La planilla deja fuera 1 bien de uso imputado a una cuenta que su usuario "
                                        "no puede ver: no se realizarán sus asientos.")
                       : QStringLiteral("La planilla deja fuera %1 bienes de uso imputados a cuentas que su usuario "
                                        "no puede ver: no se realizarán sus asientos.")
                             .arg(ocultos_),
         vb::Exclamation | vb::OKOnly, QStringLiteral("Aviso al Operador"));
}

// The stored rows and the improvements of the range's assets, in the assets' order.
PorBien Generacion::LeerGuardadas() {
  return PorBien(Consultar(QStringLiteral("SELECT c.* FROM MV_CALCULO_BIENES c INNER JOIN MA_BIENES b ON "
                                          "b.CODIGO = c.CODIGO WHERE ") +
                               rango_ + QStringLiteral(" ORDER BY b.CUENTA_CONTABLE, b.CODIGO, c.ID, c.PERIODO"),
                           valores_),
                 {"Codigo", "ID", "Cuenta", "Periodo", "FECHA_CIERRE", "PERIODO_DE_CALCULO", "COSTO", "COEFICIENTE",
                  "CA_VC", "PORCENTAJE_DEP", "DEP_EJERCICIO", "DEP_ACUMULADA", "DEP_AJUSTADA", "Valor_Recupero",
                  "DIF_DEP_AJUSTADA", "IDCONTROL"});
}

PorBien Generacion::LeerMejoras() {
  return PorBien(Consultar(QStringLiteral("SELECT n.* FROM MA_BIENES_NOVEDADES n INNER JOIN MA_BIENES b ON "
                                          "b.CODIGO = n.CODIGO WHERE ") +
                               rango_ + QStringLiteral(" AND n.PERIODO <= ? ORDER BY b.CUENTA_CONTABLE, b.CODIGO, n.ID"),
                           QList<Variant>(valores_) << Variant(anioActual_)),
                 {"CODIGO", "ID", "Porcentaje", "COSTO", "FECHA", "PERIODO"});
}

void Generacion::AbrirArchivo() {
  hoja_ = 1;
  ruta_ = archivo_.Crear();
  planilla_.ArchivoPlanillas = ruta_;
}

// The records of the asset's sheet and of its improvements' sheets, pending.
void Generacion::ArmarHojas(Lector& activo, PorBien& guardadas, PorBien& mejoras) {
  avance_.Linea([&] {
    return std::pair(QStringLiteral("Código ") + activo.Texto(bien::Codigo) + QStringLiteral(" - ") +
                         activo.Texto(bien::Cuenta),
                     QString());
  });
  const bool baja = DadoDeBaja(activo);
  codigo_ = activo.Columna(bien::Codigo);
  novedad_ = QStringLiteral("0");
  guardadas_ = guardadas.Filas<FilaGuardada>(Entero(codigo_), [](Lector& rs) {
    using namespace guardada;
    FilaGuardada f;
    const QStringView id = rs.Recortada(ID);
    f.id = Entero(id);
    f.campos.Asignar(R::ID, id);
    rs.Poner(Codigo, f.campos, R::Codigo, true);
    rs.Poner(Cuenta, f.campos, R::Cuenta_Contable, true);
    const QStringView periodo = rs.Vista(Periodo);
    f.campos.Asignar(R::Ejercicio, periodo);
    f.periodo = Entero(periodo);
    rs.Poner(guardada::FechaCierre, f.campos, R::FECHA_CIERRE, true);
    f.meses = rs.Valor(Meses);
    for (size_t i = 0; i < std::size(kValoresGuardados); ++i)
      rs.Poner(Costo + static_cast<int>(i), f.campos, kValoresGuardados[i], false);
    return f;
  });
  mejoras_ = mejoras.Filas<Mejora>(Entero(codigo_), [](Lector& rs) {
    using namespace mejora;
    return Mejora{rs.Columna(ID), rs.Columna(Porcentaje), rs.Columna(Costo), rs.Columna(Fecha), rs.Columna(Periodo)};
  });
  const QString porcentaje = activo.Columna(bien::Porcentaje);
  FilaBase(activo, baja, porcentaje);

  avance_.Linea(QStringLiteral("Obteniendo Datos guardados"));
  FilasGuardadas();
  // The stored rows carry their own months and rate; new rows take the screen's.
  reg_.Asignar(R::Cant_Meses, MesesDeLaCaja());
  reg_.Asignar(R::PORCENTAJE_DEP, TasaDelPeriodo(porcentaje, MesesDoble()));
  if (faltanFilas_ && !baja)
    FilasNuevas();
  else if (baja && !hayGuardadas_)
    Agregar();  // a written-off asset with nothing stored shows its one base row
  Novedades(baja);
  ++hoja_;
}

// The last sheets loaded and written, with the final count; the file closed.
void Generacion::Terminar() {
  planilla_.CantidadPlanillas = hoja_ - 1;
  CargarYVolcar();
  planilla_.ConocerHojas(hojas_);
  archivo_.Cerrar();
  Progreso::Terminar();
  AvisarOcultos();
}

// The sheets are loaded as their records are complete rather than after the whole
// file is written: loading one touches only its own records, and the last asset's
// sheets, which leave the page on show, are loaded last, with the final count.
void Generacion::CargarYVolcar() {
  std::vector<RegPlanilla*> hoja;
  size_t i = 0;
  for (int s = cargadas_ + 1; s < hoja_; ++s) {
    avance_.Linea([s] { return std::pair(QStringLiteral("Cargando Planillas"), QString::number(s)); });
    hoja.clear();
    for (; i < pendientes_.size() && hojas_[primeroPendiente_ + i] == s; ++i) hoja.push_back(&pendientes_[i]);
    planilla_.CargarRegistros(QString::number(s), hoja);
    cargadas_ = s;
  }
  archivo_.Agregar(std::span<const RegPlanilla>(pendientes_));
  primeroPendiente_ += pendientes_.size();
  pendientes_.clear();
}

QString Generacion::TasaDelPeriodo(const QString& porcentaje, double meses) {
  const std::pair<QString, quint64> clave{porcentaje, std::bit_cast<quint64>(meses)};
  auto it = tasas_.constFind(clave);
  if (it == tasas_.constEnd()) it = tasas_.insert(clave, Tasa(porcentaje, meses));
  return *it;
}

const QString& Generacion::MesesDeLaCaja() {
  if (!meses_) meses_ = vbrt::Trim(cajas_.Cant_Meses);
  return *meses_;
}

double Generacion::MesesDoble() {
  if (!mesesDoble_) mesesDoble_ = Utilidades::TextoADoble(MesesDeLaCaja());
  return *mesesDoble_;
}

double Generacion::MesesEntero() {
  if (!mesesEntero_) mesesEntero_ = Utilidades::TextoAEntero(MesesDeLaCaja());
  return *mesesEntero_;
}

void Generacion::Deshacer() {
  archivo_.Cerrar();
  Progreso::Terminar();
  if (!ruta_.isEmpty()) QFile::remove(ruta_);
  ruta_.clear();
  planilla_.Limpiar();
}

void Generacion::LeerCierres() {
  ado::Recordset rs = Consultar(QStringLiteral("SELECT PERIODO, [fecha hasta] FROM MV_EJERCICIOS"), {});
  for (; !rs.Eof(); rs.MoveNext()) {
    const long long periodo = Entero(Utilidades::NoNuloTexto(rs.Value(QStringLiteral("PERIODO"))));
    if (!cierres_.contains(periodo))
      cierres_.insert(periodo, Utilidades::NoNuloTexto(rs.Value(QStringLiteral("fecha hasta"))));
  }
}

// Written off on or before the end of the current fiscal year. When that year has no
// row there is no end to compare with: a write-off date then counts as written off.
bool Generacion::DadoDeBaja(Lector& activo) {
  const QString fechaBaja = activo.Columna(bien::FechaBaja);
  if (fechaBaja.isEmpty()) {
    reg_.Asignar(R::Fecha_Baja, QString());
    return false;
  }
  QString desde, hasta;
  gContable().EjercicioRango(desde, hasta);
  reg_.Asignar(R::Fecha_Baja, fechaBaja);
  if (vbrt::Trim(hasta).isEmpty()) return true;
  return vbrt::CDate(fechaBaja).date() <= vbrt::CDate(hasta).date();
}

void Generacion::FilaBase(Lector& activo, bool baja, const QString& porcentaje) {
  reg_.Asignar(R::DadoDeBaja, baja ? QStringLiteral("-1") : QStringLiteral("0"));
  reg_.AsignarNumero(R::NroPlanilla, hoja_);
  const std::pair<R::Campo, int> columnas[] = {
      {R::Codigo, bien::Codigo},
      {R::Cuenta_Contable, bien::Cuenta},
      {R::Cuenta_Ejercicio, bien::CuentaEjercicio},
      {R::Cuenta_Acumulada, bien::CuentaAcumulada},
      {R::Fecha_Compra, bien::FechaCompra},
      {R::Periodo, bien::Periodo},
      {R::Importe, bien::Importe},
      {R::COSTO, bien::Costo},
      {R::Vida_Util, bien::VidaUtil},
      {R::Valor_Recupero, bien::ValorRecupero},
      {R::Valor_RecuperoOriginal, bien::ValorRecupero},
  };
  for (const auto& [campo, columna] : columnas) activo.Poner(columna, reg_, campo, true);
  reg_.Asignar(R::Cant_Meses, MesesDeLaCaja());
  reg_.Asignar(R::Ejercicio, KTStuffContable::gPeriodo);
  reg_.Asignar(R::FECHA_CIERRE, FechaCierre(anioActual_));
  reg_.Asignar(R::COEFICIENTE, QStringLiteral("1.00"));
  for (R::Campo campo : {R::ID, R::PeriodosTranscurridos, R::CA_VC, R::DEP_EJERCICIO, R::DEP_AJUSTADA,
                         R::DEP_ACUMULADA, R::DIF_DEP_AJUSTADA, R::IDCONTROL})
    reg_.Asignar(campo, QString());
  reg_.Asignar(R::Topeado, QStringLiteral("0"));
  reg_.Asignar(R::Blanqueado, QStringLiteral("0"));
  reg_.Asignar(R::PORCENTAJE_DEP,
               TasaDelPeriodo(porcentaje, MesesEntero()));
  reg_.PonerFinDeLinea();
}

void Generacion::FilasGuardadas() {
  reg_.Asignar(R::Grabado, QStringLiteral("0"));
  const long long id = EnteroDe(reg_, R::ID);
  faltanFilas_ = true;
  hayGuardadas_ = false;
  int k = 1;
  for (const FilaGuardada& f : std::as_const(guardadas_)) {
    if (f.id != id) continue;
    hayGuardadas_ = true;
    avance_.Linea([&] {
      return std::pair(QStringLiteral("Obteniendo Datos guardados (Código ") + codigo_ +
                           QString::number(Entero(reg_.Texto(R::ID))) + QStringLiteral(" )"),
                       QString());
    });
    for (R::Campo campo : {R::Codigo, R::ID, R::Cuenta_Contable, R::Ejercicio, R::FECHA_CIERRE})
      reg_.Copiar(campo, f.campos);
    // A stored row without its months cannot be recalculated: Null stops the run.
    reg_.Asignar(R::Cant_Meses, f.meses.ToString());
    for (R::Campo campo : kValoresGuardados) reg_.Copiar(campo, f.campos);
    reg_.AsignarNumero(R::PeriodosTranscurridos, k++);
    reg_.Asignar(R::Grabado, QStringLiteral("-1"));
    Agregar();
    ultimoGuardado_ = f.periodo;
  }
  if (!hayGuardadas_) {
    reg_.Asignar(R::PeriodosTranscurridos, QString());
    return;
  }
  faltanFilas_ = anioActual_ != EnteroDe(reg_, R::Ejercicio);
  reg_.Asignar(R::Grabado, QStringLiteral("0"));
}

// The rows after the last stored one (or from the year of acquisition) up to the
// current year; the sheet's stored rows were just read, so their last year is known.
void Generacion::FilasNuevas() {
  const long long ultimo = hayGuardadas_ ? ultimoGuardado_ : EnteroDe(reg_, R::Periodo) - 1;
  auto ordinal = static_cast<std::int16_t>(EnteroDe(reg_, R::PeriodosTranscurridos) + 1);
  for (long long anio = ultimo + 1; anio <= anioActual_; ++anio, ++ordinal) {
    reg_.AsignarNumero(R::PeriodosTranscurridos, ordinal);
    reg_.AsignarNumero(R::Ejercicio, anio);
    reg_.Asignar(R::FECHA_CIERRE, FechaCierre(anio));
    reg_.Asignar(R::DEP_AJUSTADA, QString());
    reg_.Asignar(R::DIF_DEP_AJUSTADA, QString());
    reg_.Asignar(R::COEFICIENTE,
                 anio != anioActual_ ? QStringLiteral("1")
                                     : NumerosPlanilla::Texto(coeficientes_.Obtiene_Coeficiente(reg_.Recortado(R::Fecha_Compra),
                                                                                    reg_.Recortado(R::Cuenta_Contable))));
    reg_.Asignar(R::Grabado, QStringLiteral("0"));
    Agregar();
  }
}

void Generacion::Novedades(bool baja) {
  for (const Mejora& m : std::as_const(mejoras_)) {
    reg_.Asignar(R::ID, m.id);
    novedad_ = m.id;
    reg_.Asignar(R::Cant_Meses, MesesDeLaCaja());
    reg_.Asignar(R::PORCENTAJE_DEP, TasaDelPeriodo(m.porcentaje, MesesDoble()));
    avance_.Linea([&] {
      return std::pair(QStringLiteral("Obteniendo Novedades (Código ") + codigo_ + QStringLiteral(" - ID ") + m.id +
                           QStringLiteral(")"),
                       QString());
    });
    reg_.Asignar(R::PeriodosTranscurridos, QString());
    ++hoja_;
    reg_.Asignar(R::COSTO, m.costo);
    reg_.Asignar(R::Fecha_Compra, m.fecha);
    reg_.Asignar(R::Periodo, m.periodo);
    reg_.Asignar(R::Valor_Recupero, QStringLiteral("0.0"));
    reg_.Asignar(R::Valor_RecuperoOriginal, QStringLiteral("0.0"));
    for (R::Campo campo : {R::CA_VC, R::DEP_EJERCICIO, R::DEP_AJUSTADA, R::DEP_ACUMULADA, R::DIF_DEP_AJUSTADA,
                           R::IDCONTROL})
      reg_.Asignar(campo, QString());
    FilasGuardadas();
    if (faltanFilas_ && !baja) FilasNuevas();
    reg_.Asignar(R::ID, QString());
  }
}

void Generacion::Agregar() {
  reg_.AsignarNumero(R::NroPlanilla, hoja_);
  pendientes_.push_back(reg_);
  hojas_.push_back(hoja_);
}

}  // namespace

void SetObservadorAvance(ObservadorAvance observador) { Observador() = std::move(observador); }

void GeneraPlanillas(PlanillaCalculo& planilla, const QString& CuentaDesde, const QString& CuentaHasta,
                     CajasGeneracion& cajas) {
  Procedimiento p(QStringLiteral("GeneraPlanillas"));
  // Retry builds the sheets again from the start: a run half done has no step to
  // resume from.
  p.Paso([&] {
    Generacion generacion(planilla, cajas);
    try {
      generacion.Ejecutar(CuentaDesde, CuentaHasta);
    } catch (...) {
      generacion.Deshacer();
      throw;
    }
  });
}

void ArmaPlanillas(PlanillaCalculo& planilla, const QString& CuentaDesde, const QString& CuentaHasta,
                   CajasGeneracion& cajas) {
  GeneraPlanillas(planilla, CuentaDesde, CuentaHasta, cajas);
  if (planilla.CantidadPlanillas == 0 || planilla.ArchivoPlanillas.isEmpty()) return;
  planilla.VerificaDepreciaciones();
  // The limits rewrote rows of any sheet; loading each again brings its accumulated
  // and adjusted figures in line in the file. Sheet 1 goes last: it stays on show.
  planilla.RecargarPlanillas();
}

QString NombreDelBien(const QString& codigo, const QString& id) {
  if (vbrt::Trim(codigo).isEmpty()) return QString();
  const Variant bien(std::llround(vbrt::Val(codigo)));
  QString nombre;
  ado::Recordset rs = Consultar(QStringLiteral("SELECT DESCRIPCION FROM MA_BIENES WHERE CODIGO = ?"), {bien});
  if (!rs.Eof()) nombre = Utilidades::NoNuloTexto(rs.Value(QStringLiteral("DESCRIPCION"))).trimmed();
  const long long mejora = std::llround(vbrt::Val(id));
  if (mejora > 0) {
    ado::Recordset nov = Consultar(QStringLiteral("SELECT DESCRIPCION FROM MA_BIENES_NOVEDADES WHERE CODIGO = ? AND ID = ?"),
                                   {bien, Variant(mejora)});
    const QString descripcion =
        nov.Eof() ? QString() : Utilidades::NoNuloTexto(nov.Value(QStringLiteral("DESCRIPCION"))).trimmed();
    nombre += QStringLiteral(" - Mejora %1").arg(mejora) + (descripcion.isEmpty() ? QString() : QStringLiteral(": ") + descripcion);
  }
  return nombre;
}

}  // namespace GeneracionPlanillas
