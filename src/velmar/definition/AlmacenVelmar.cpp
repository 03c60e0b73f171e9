/*
 * Loads a Velmar definition from its four tables into a DefinicionVelmar tree and saves one by
 * deleting its stored rows and inserting them again in a single transaction. Because the rows are
 * replaced, a save first reads the old detail rows so that their balances can pass to the new
 * ones, and the rows of hidden accounts so that they can be written back; both reads must come
 * before the delete. Loading filters accounts by visibility and stores what it left out in the
 * tree, and the save relies on that list. Names are matched without their two-digit number, since
 * each save renumbers groups and subgroups by position.
 */
#include "velmar/definition/AlmacenVelmar.h"
#include "velmar/definition/AlmacenVelmarInterno.h"

#include "data/DB_Dll.h"
#include "data/CuentasOcultas.h"
#include "data/Transaccion.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Utilidades.h"
#include "platform/util/VbError.h"

#include <QHash>
#include <algorithm>
#include <climits>

namespace AlmacenVelmar {

using namespace interno;

namespace {

// The account written in a subgroup's own row. Readers trim the column, so a blank account is what
// tells a subgroup row from an account row.
const QString kBlancos(14, QLatin1Char(' '));

// The first column of every row a read gives, trimmed.
QStringList Textos(const QString& sql, const QList<Variant>& valores) {
  // The values fill the ? marks of the statement in order. A read without rows gives an empty
  // list, not a failure.
  ado::Recordset rs;
  rs.Open(sql, &Cn(), valores);
  QStringList textos;
  for (; !rs.Eof(); rs.MoveNext()) textos << Utilidades::NoNuloTexto(rs.Fields()[0].Value()).trimmed();
  return textos;
}

// A hash finds only identical keys, so blanks at the ends and case are folded into the key itself:
// " 01 - Caja" and "01 - CAJA" give the same one.
QString Clave(const QString& texto) { return texto.trimmed().toUpper(); }

// Stored texts may carry padding or differ in case; every match of names and accounts here goes
// through this comparison, so "570 " equals "570".
bool Igual(const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }


// The read must have selected the twelve balance columns. Column n lands at index n - 1.
SaldosVelmar LeerSaldos(ado::Recordset& rs) {
  SaldosVelmar s{};
  for (int n = 1; n <= 12; ++n) s[n - 1] = Utilidades::NoNuloImporte(rs.Value(Columna(n)));
  return s;
}

// Keeps the column order of SaldosVelmar, so the balances of an insert can be bound by walking the
// array from first to last.
QString ListaSaldos() {
  QStringList c;
  for (int n = 1; n <= 12; ++n) c << Columna(n);
  return c.join(QStringLiteral(", "));
}

// The text with its first two characters replaced by the position, two digits.
QString Renumerar(const QString& texto, int posicion) {
  // With position 3, "07 - CAJA" becomes "03 - CAJA". Two characters replace two, so a name that
  // passed the width check still fits after renumbering; an empty name becomes just the number.
  QString r = texto;
  r.replace(0, qMin(2, r.size()), QStringLiteral("%1").arg(posicion, 2, 10, QLatin1Char('0')).left(2));
  return r;
}

// Walks the schema rows of the table until the column's name matches. INT_MAX stands for "no limit
// known", which lets Menor ignore the column.
int Largo(const QString& tabla, const QString& columna) {
  ado::Recordset columnas = Cn().OpenSchema(ado::adSchemaColumns, {QString(), QString(), tabla});
  for (; !columnas.Eof(); columnas.MoveNext()) {
    if (!Igual(columnas.Value(QStringLiteral("COLUMN_NAME")).ToString(), columna)) continue;
    const Variant largo = columnas.Value(QStringLiteral("CHARACTER_MAXIMUM_LENGTH"));
    // A column that reports no positive length sets no limit.
    if (largo.IsNull() || largo.IsEmpty() || largo.ToLong() <= 0) return INT_MAX;
    return static_cast<int>(largo.ToLong());
  }
  // The table or the column was not found in the schema, so it narrows nothing.
  return INT_MAX;
}

// A value stored in several tables must fit them all: widths of 14, 12 and no limit give 12.
int Menor(std::initializer_list<std::pair<const char*, const char*>> columnas) {
  int menor = INT_MAX;
  for (const auto& [tabla, columna] : columnas)
    menor = qMin(menor, Largo(QString::fromLatin1(tabla), QString::fromLatin1(columna)));
  return menor;
}

// One stored detail row, as the save matches it again.
struct FilaGuardada {
  // Names are kept as stored, number included; the comparisons drop the number when they need to.
  QString grupo;
  QString subgrupo;
  QString cuenta;
  SaldosVelmar saldos{};
  // Set once the row's balances are handed over, so that two new rows cannot both inherit the same
  // amounts.
  bool usada = false;
};

// The balances each new row inherits: an account row those of a row of the same
// account (first one under the same names, else the first one left); a subgroup row
// those of the subgroup row of the same names.
class Herencia {
 public:
  // The order of the list matters: where several rows would do, the first one left wins, and
  // FilasGuardadas gives them in ID order.
  explicit Herencia(QList<FilaGuardada> filas) : filas_(std::move(filas)) {}

  // The balances of the stored row of exactly those names and account, when one is left.
  std::optional<SaldosVelmar> TomarMisma(const QString& grupo, const QString& subgrupo, const QString& cuenta) {
    // The number is left out of the comparison, so a row whose group moved from 01 to 02 is still
    // the same row. Unlike Tomar, it never falls back to another place.
    for (FilaGuardada& f : filas_) {
      if (f.usada || !Igual(f.cuenta, cuenta) || !Igual(SinNumero(f.grupo), SinNumero(grupo)) ||
          !Igual(SinNumero(f.subgrupo), SinNumero(subgrupo)))
        continue;
      f.usada = true;
      return f.saldos;
    }
    return std::nullopt;
  }

  // One pass looks for the exact place and remembers the first row of the same account elsewhere.
  // If account 570 was stored only under group A with 100 and the new row is under B, the new row
  // takes the 100; with a stored row under B as well, it takes that one. With no row left the
  // balances are zero.
  SaldosVelmar Tomar(const QString& grupo, const QString& subgrupo, const QString& cuenta) {
    const bool esSubgrupo = cuenta.trimmed().isEmpty();
    FilaGuardada* otra = nullptr;
    for (FilaGuardada& f : filas_) {
      if (f.usada || !Igual(f.cuenta, cuenta)) continue;
      if (Igual(SinNumero(f.grupo), SinNumero(grupo)) && Igual(SinNumero(f.subgrupo), SinNumero(subgrupo))) {
        f.usada = true;
        return f.saldos;
      }
      if (!otra) otra = &f;
    }
    // All subgroup rows share the blank account, so the fallback would give a new subgroup the
    // balances of an unrelated one. It starts at zero instead.
    if (esSubgrupo || !otra) return SaldosVelmar{};
    otra->usada = true;
    return otra->saldos;
  }

 private:
  QList<FilaGuardada> filas_;
};

// Reads every detail row, hidden accounts and subgroup rows included, because their balances exist
// nowhere else once the save deletes them.
QList<FilaGuardada> FilasGuardadas(const QString& codigo) {
  ado::Recordset rs;
  rs.Open(QStringLiteral("SELECT NOMBRE_GRUPO, NOMBRE_SUBGRUPO, CUENTA, %1 FROM [MA_VELM-DETALLE] "
                         "WHERE LTRIM(RTRIM(CODIGO_VELM)) = ? ORDER BY ID")
              .arg(ListaSaldos()),
          &Cn(), {Variant(codigo)});
  QList<FilaGuardada> filas;
  for (; !rs.Eof(); rs.MoveNext())
    filas.append({Texto(rs, QStringLiteral("NOMBRE_GRUPO")), Texto(rs, QStringLiteral("NOMBRE_SUBGRUPO")),
                  Texto(rs, QStringLiteral("CUENTA")), LeerSaldos(rs)});
  return filas;
}

// The rows of accounts the user cannot see: a save by him rewrites only what the
// screen showed him, and puts these back as they were under the new names of their
// group and subgroup. The subgroup rows (blank account) are never hidden.
struct Ocultas {
  QList<FilaGuardada> detalle;
  QStringList principales;
};

// The visibility condition is negated to get exactly the accounts that Cargar filters out. It is
// spliced in as SQL text, while the code travels as a parameter and must come already trimmed.
Ocultas LeerOcultas(const QString& codigo) {
  Ocultas o;
  ado::Recordset rs;
  rs.Open(QStringLiteral("SELECT NOMBRE_GRUPO, NOMBRE_SUBGRUPO, CUENTA, %1 FROM [MA_VELM-DETALLE] "
                         "WHERE LTRIM(RTRIM(CODIGO_VELM)) = ? AND LTRIM(RTRIM(CUENTA)) <> '' AND NOT %2 ORDER BY ID")
              .arg(ListaSaldos(), CuentasOcultas::CuentaVisible(QStringLiteral("[MA_VELM-DETALLE].CUENTA"))),
          &Cn(), {Variant(codigo)});
  for (; !rs.Eof(); rs.MoveNext())
    o.detalle.append({Texto(rs, QStringLiteral("NOMBRE_GRUPO")), Texto(rs, QStringLiteral("NOMBRE_SUBGRUPO")),
                      Texto(rs, QStringLiteral("CUENTA")), LeerSaldos(rs)});
  o.principales = Textos(QStringLiteral("SELECT CUENTA FROM MA_VELM_CTAS_PRINCIPALES WHERE LTRIM(RTRIM(CODIGO_VELM)) = ? "
                                        "AND NOT ") + CuentasOcultas::CuentaVisible(QStringLiteral("MA_VELM_CTAS_PRINCIPALES.CUENTA")),
                         {Variant(codigo)});
  return o;
}

// Turns the internal rows into the public form that travels inside a loaded definition; DeCargadas
// is its inverse.
OcultasCargadas Cargadas(const Ocultas& o) {
  OcultasCargadas c;
  for (const FilaGuardada& f : o.detalle) c.Detalle.append({f.grupo, f.subgrupo, f.cuenta, f.saldos});
  c.Principales = o.principales;
  return c;
}

// The rows come back with their used mark unset and the balances of the load, which Grabar then
// refreshes from the tables.
Ocultas DeCargadas(const OcultasCargadas& c) {
  Ocultas o;
  for (const FilaOcultaVelmar& f : c.Detalle) o.detalle.append({f.Grupo, f.Subgrupo, f.Cuenta, f.Saldos});
  o.principales = c.Principales;
  return o;
}

// Where a hidden row goes in d: the position of the group and subgroup of the same
// names (numbers aside); nothing when the user removed or renamed either.
// A group keeps its accounts when only its sign changes.
QString SinSigno(QString nombre) {
  // "01 - VENTAS (+)" and "04 - VENTAS (-)" both reduce to " - VENTAS ", so they count as the same
  // group.
  nombre = SinNumero(nombre);
  for (const QString& signo : {QStringLiteral("(+)"), QStringLiteral("(-)")}) nombre.remove(signo);
  return nombre;
}

// Gives the indexes of the first group and subgroup that match. When a matching group lacks the
// subgroup, the search goes on to later groups, so two groups that differ only in sign are both
// tried.
std::optional<QPair<int, int>> Lugar(const DefinicionVelmar& d, const FilaGuardada& f) {
  for (int i = 0; i < d.Grupos.size(); ++i) {
    if (!Igual(SinSigno(d.Grupos[i].Nombre), SinSigno(f.grupo))) continue;
    for (int j = 0; j < d.Grupos[i].Subgrupos.size(); ++j)
      if (Igual(SinNumero(d.Grupos[i].Subgrupos[j].Nombre), SinNumero(f.subgrupo))) return QPair<int, int>(i, j);
  }
  return std::nullopt;
}

// Only detail rows are checked: a principal account belongs to no group and can always be written
// back.
bool SinLugar(const DefinicionVelmar& d, const Ocultas& o) {
  return std::any_of(o.detalle.begin(), o.detalle.end(), [&](const FilaGuardada& f) { return !Lugar(d, f); });
}

// The hidden rows a save of d keeps: those its load left out; for a definition not
// loaded, those hidden now but an account d holds in the same place, so that no
// account is written twice.
Ocultas QueGuardar(const DefinicionVelmar& d, const QString& codigo) {
  // A loaded definition carries this list even when it is empty, and an empty list is an answer
  // too: nothing was hidden then, so nothing is added now.
  if (d.Ocultas) return DeCargadas(*d.Ocultas);
  Ocultas o = LeerOcultas(codigo);
  o.detalle.removeIf([&](const FilaGuardada& f) {
    const std::optional<QPair<int, int>> lugar = Lugar(d, f);
    // A row without a place stays in the list on purpose, so that SinLugar finds it and the save
    // is refused instead of dropping the row.
    if (!lugar) return false;
    const QList<CuentaVelmar>& cuentas = d.Grupos[lugar->first].Subgrupos[lugar->second].Cuentas;
    return std::any_of(cuentas.begin(), cuentas.end(), [&](const CuentaVelmar& c) { return Igual(c.Codigo, f.cuenta); });
  });
  // Principal accounts have no place, so the code alone decides whether d already holds one.
  o.principales.removeIf([&](const QString& c) {
    return std::any_of(d.Principales.begin(), d.Principales.end(), [&](const QString& x) { return Igual(x, c); });
  });
  return o;
}

}  // namespace

namespace interno {

// A retried row starts again from a clean edit.
void NuevaFila(ado::Recordset& rs) {
  if (rs.EditMode() != ado::adEditNone) rs.CancelUpdate();
  rs.AddNew();
}

// Takes a trimmed code, since it is compared with the trimmed column. The header goes last, after
// the rows that carry its code. Each statement is a step of its own, and false means one did not
// complete: the caller must then end through Confirmar.
bool BorrarFilas(Transaccion& t, Procedimiento& p, const QString& codigo) {
  static const QString kBorrar[] = {
      QStringLiteral("DELETE FROM MA_VELM_CTAS_PRINCIPALES WHERE LTRIM(RTRIM(CODIGO_VELM)) = ?"),
      QStringLiteral("DELETE FROM [MA_VELM-DETALLE] WHERE LTRIM(RTRIM(CODIGO_VELM)) = ?"),
      QStringLiteral("DELETE FROM [MA_VELM-GRUPO] WHERE LTRIM(RTRIM(CODIGO_VELM)) = ?"),
      QStringLiteral("DELETE FROM [MA_VELMAR] WHERE LTRIM(RTRIM(CODIGO)) = ?"),
  };
  for (const QString& sql : kBorrar)
    if (!t.Paso(p, [&] { Cn().Execute(sql, QList<Variant>{Variant(codigo)}); })) return false;
  return true;
}

QStringList PrincipalesOcultas(const QString& codigo) { return LeerOcultas(codigo).principales; }

// A guard that may fail to begin; the failure goes to the caller's contract, a
// database busy with another workstation's work to its own box. Null when the user
// gave up.
std::unique_ptr<Transaccion> Comenzar(Procedimiento& p) {
  // The flag is raised only while the transaction opens and goes back to the caller's value, so
  // the later steps run under the caller's own setting.
  const bool antes = p.IgnorarTermina();
  p.SetIgnorarTermina(true);
  std::unique_ptr<Transaccion> t = Transaccion::Abrir(Cn(), p);
  p.SetIgnorarTermina(antes);
  return t;
}

}  // namespace interno

// --- Widths -------------------------------------------------------------------------------------

Largos LargosColumnas() {
  // Each limit covers every table the value is written to. Of the twelve period columns only the
  // first is measured, and its width is applied to them all.
  Largos l;
  l.codigo = Menor({{"MA_VELMAR", "CODIGO"},
                    {"MA_VELM-GRUPO", "CODIGO_VELM"},
                    {"MA_VELM-DETALLE", "CODIGO_VELM"},
                    {"MA_VELM_CTAS_PRINCIPALES", "CODIGO_VELM"},
                    {"MA_VELM_CONTROL", "CODIGO_VELM"}});
  l.nombre = Menor({{"MA_VELMAR", "NOMBRE"}});
  l.periodo = Menor({{"MA_VELMAR", "Periodo 1"}});
  l.grupo = Menor({{"MA_VELM-GRUPO", "NOMBRE"}, {"MA_VELM-DETALLE", "NOMBRE_GRUPO"}, {"MA_VELM_CONTROL", "NOMBRE_GRUPO"}});
  l.subgrupo = Menor({{"MA_VELM-DETALLE", "NOMBRE_SUBGRUPO"}, {"MA_VELM_CONTROL", "NOMBRE_SUBGRUPO"}});
  l.cuenta = Menor({{"MA_VELM-DETALLE", "CUENTA"},
                    {"MA_VELM_CTAS_PRINCIPALES", "CUENTA"},
                    {"MA_VELM_CONTROL", "CUENTA"}});
  return l;
}

QString TextoExcedido(const QString& campo, int largo) {
  return QStringLiteral("%1 no puede tener más de %2 caracteres.").arg(campo).arg(largo);
}

// Stops at the first value that does not fit, going from the header down through groups, subgroups
// and accounts to the principal accounts. The widths are read again on every call, so each check
// costs several schema reads.
QString Excedido(const DefinicionVelmar& d) {
  const Largos l = LargosColumnas();
  // Measures the trimmed text because that is what the save writes for these fields; a value of
  // exactly the limit passes.
  const auto excede = [](const QString& valor, int largo) { return valor.trimmed().size() > largo; };
  if (excede(d.Codigo, l.codigo)) return TextoExcedido(QStringLiteral("El código"), l.codigo);
  if (excede(d.Nombre, l.nombre)) return TextoExcedido(QStringLiteral("El nombre"), l.nombre);
  for (int n = 1; n <= d.Periodos.size(); ++n)
    if (excede(d.Periodos[n - 1], l.periodo)) return TextoExcedido(QStringLiteral("El periodo %1").arg(n), l.periodo);
  for (const GrupoVelmar& g : d.Grupos) {
    if (excede(g.Nombre, l.grupo)) return TextoExcedido(QStringLiteral("El grupo \"%1\"").arg(g.Nombre.trimmed()), l.grupo);
    for (const SubgrupoVelmar& s : g.Subgrupos) {
      // The subgroup name is stored as it is, blanks included.
      if (s.Nombre.size() > l.subgrupo)
        return TextoExcedido(QStringLiteral("El subgrupo \"%1\"").arg(s.Nombre.trimmed()), l.subgrupo);
      for (const CuentaVelmar& c : s.Cuentas)
        if (excede(c.Codigo, l.cuenta))
          return TextoExcedido(QStringLiteral("La cuenta \"%1\"").arg(c.Codigo.trimmed()), l.cuenta);
    }
  }
  for (const QString& c : d.Principales)
    if (excede(c, l.cuenta))
      return TextoExcedido(QStringLiteral("La cuenta principal \"%1\"").arg(c.trimmed()), l.cuenta);
  return QString();
}

// "01 - ACTIVO" gives " - ACTIVO": only the two digits go, the separator stays. A name of two
// characters or fewer gives an empty text, so such names all compare equal.
QString SinNumero(const QString& nombre) { return nombre.trimmed().mid(2); }

// --- Reading ---------------------------------------------------------------------------------------

bool Existe(const QString& codigo) {
  ado::Recordset rs;
  rs.Open(QStringLiteral("SELECT CODIGO FROM [MA_VELMAR] WHERE LTRIM(RTRIM(CODIGO)) = ?"), &Cn(),
          {Variant(codigo.trimmed())});
  return !rs.Eof();
}

// Builds the tree from the top: header, groups from their own table, then detail rows hung from
// them. Subgroups have no table and appear only through detail rows.
std::optional<DefinicionVelmar> Cargar(const QString& Codigo) {
  const QString codigo = Codigo.trimmed();
  ado::Recordset cabecera;
  cabecera.Open(QStringLiteral("SELECT * FROM [MA_VELMAR] WHERE LTRIM(RTRIM(CODIGO)) = ?"), &Cn(),
                {Variant(codigo)});
  if (cabecera.Eof()) return std::nullopt;
  DefinicionVelmar d;
  d.Codigo = Texto(cabecera, QStringLiteral("CODIGO")).trimmed();
  d.Nombre = Texto(cabecera, QStringLiteral("NOMBRE"));
  for (int n = 1; n <= 12; ++n) d.Periodos << Texto(cabecera, QStringLiteral("Periodo %1").arg(n));
  d.Modificado = cabecera.Value(QStringLiteral("MODIFICADO")).ToBool();

  // Groups are added before any detail is read, so one without subgroups is still loaded.
  for (const QString& g : Grupos(codigo)) d.Grupos.append({g, {}});

  // Every detail row once; each joins its group and subgroup by the trimmed names,
  // compared as the database compares text.
  ado::Recordset detalle;
  detalle.Open(QStringLiteral("SELECT NOMBRE_GRUPO, NOMBRE_SUBGRUPO, CUENTA, %1 FROM [MA_VELM-DETALLE] "
                                      "WHERE LTRIM(RTRIM(CODIGO_VELM)) = ? AND %2 ORDER BY ID")
                           .arg(ListaSaldos(), CuentasOcultas::CuentaVisible(QStringLiteral("[MA_VELM-DETALLE].CUENTA"))),
               &Cn(), {Variant(codigo)});
  QHash<QString, int> grupos;
  for (int i = 0; i < d.Grupos.size(); ++i) grupos.insert(Clave(d.Grupos[i].Nombre), i);
  for (; !detalle.Eof(); detalle.MoveNext()) {
    const auto g = grupos.constFind(Clave(Texto(detalle, QStringLiteral("NOMBRE_GRUPO"))));
    // A detail row naming a group that is not in the group table does not enter the tree.
    if (g == grupos.constEnd()) continue;
    QList<SubgrupoVelmar>& subgrupos = d.Grupos[*g].Subgrupos;
    const QString s = Texto(detalle, QStringLiteral("NOMBRE_SUBGRUPO")).trimmed();
    auto sub = std::find_if(subgrupos.begin(), subgrupos.end(),
                            [&](const SubgrupoVelmar& x) { return Igual(x.Nombre, s); });
    // The first row that names a subgroup creates it, whether it is the subgroup's own row or an
    // account's; the other may come later in ID order.
    if (sub == subgrupos.end()) {
      subgrupos.append({s, {}, {}});
      sub = std::prev(subgrupos.end());
    }
    const QString cuenta = Texto(detalle, QStringLiteral("CUENTA")).trimmed();
    // A blank account marks the subgroup's own row, so its balances belong to the subgroup and add
    // no account.
    if (cuenta.isEmpty())
      sub->Saldos = LeerSaldos(detalle);
    else
      sub->Cuentas.append({cuenta, LeerSaldos(detalle)});
  }
  // The two-digit number leads the name, so text order is also position order: "02 - ..." comes
  // before "10 - ...".
  const auto porNombre = [](const auto& a, const auto& b) {
    return QString::compare(a.Nombre, b.Nombre, Qt::CaseInsensitive) < 0;
  };
  for (GrupoVelmar& g : d.Grupos) {
    std::stable_sort(g.Subgrupos.begin(), g.Subgrupos.end(), porNombre);
    for (SubgrupoVelmar& s : g.Subgrupos)
      std::stable_sort(s.Cuentas.begin(), s.Cuentas.end(), [](const CuentaVelmar& a, const CuentaVelmar& b) {
        return QString::compare(a.Codigo, b.Codigo, Qt::CaseInsensitive) < 0;
      });
  }
  d.Principales = CuentasPrincipales(codigo);
  // Filled in even when nothing is hidden: its presence is what tells QueGuardar that the
  // definition was loaded.
  d.Ocultas = Cargadas(LeerOcultas(codigo));
  return d;
}

QString ConsultaCabeceras(bool enOrdenDeCodigo) {
  return enOrdenDeCodigo ? QStringLiteral("SELECT CODIGO,NOMBRE FROM [MA_VELMAR] ORDER BY CODIGO")
                         : QStringLiteral("SELECT CODIGO,NOMBRE FROM [MA_VELMAR] ");
}

QString PlanillaCabeceras() { return QStringLiteral("SELECT * FROM [MA_VELMAR]"); }

QList<QPair<QString, QString>> Cabeceras() {
  ado::Recordset rs;
  rs.Open(QStringLiteral("SELECT CODIGO, NOMBRE FROM [MA_VELMAR] ORDER BY CODIGO"), &Cn());
  QList<QPair<QString, QString>> lista;
  for (; !rs.Eof(); rs.MoveNext())
    lista.append({Texto(rs, QStringLiteral("CODIGO")).trimmed(), Texto(rs, QStringLiteral("NOMBRE")).trimmed()});
  return lista;
}

// The leading number makes name order the order of positions, which Cargar relies on for its list
// of groups.
QStringList Grupos(const QString& codigo) {
  return Textos(QStringLiteral("SELECT NOMBRE FROM [MA_VELM-GRUPO] WHERE LTRIM(RTRIM(CODIGO_VELM)) = ? ORDER BY NOMBRE"),
                {Variant(codigo.trimmed())});
}

// Applies no visibility filter, so a subgroup is listed even when all its accounts are hidden.
// DISTINCT is needed because every account row repeats the name.
QStringList Subgrupos(const QString& codigo, const QString& grupo) {
  return Textos(QStringLiteral("SELECT DISTINCT NOMBRE_SUBGRUPO FROM [MA_VELM-DETALLE] WHERE "
                               "LTRIM(RTRIM(CODIGO_VELM)) = ? AND LTRIM(RTRIM(NOMBRE_GRUPO)) = ? "
                               "ORDER BY NOMBRE_SUBGRUPO"),
                {Variant(codigo.trimmed()), Variant(grupo.trimmed())});
}

QStringList CuentasPrincipales(const QString& codigo) {
  return Textos(QStringLiteral("SELECT CUENTA FROM MA_VELM_CTAS_PRINCIPALES WHERE LTRIM(RTRIM(CODIGO_VELM)) = ? AND ") +
                    CuentasOcultas::CuentaVisible(QStringLiteral("MA_VELM_CTAS_PRINCIPALES.CUENTA")),
                {Variant(codigo.trimmed())});
}

bool TieneOcultas(const QString& codigo) {
  const Ocultas o = LeerOcultas(codigo.trimmed());
  return !o.detalle.isEmpty() || !o.principales.isEmpty();
}

// A pair appears once per hidden row, so two hidden accounts in one subgroup give it twice. The
// accounts list mixes detail and principal codes; the flag tells whether any principal one is
// among them.
OcultasVelmar DondeOcultas(const QString& codigo) {
  const Ocultas o = LeerOcultas(codigo.trimmed());
  OcultasVelmar d;
  for (const FilaGuardada& f : o.detalle) {
    d.subgrupos.append({f.grupo.trimmed(), f.subgrupo.trimmed()});
    d.cuentas << f.cuenta.trimmed();
  }
  for (const QString& c : o.principales) d.cuentas << c.trimmed();
  d.principales = !o.principales.isEmpty();
  return d;
}

// Uses the same list and the same placing as Grabar, so a screen that asks first gets the answer
// the save would reach.
bool OcultasSinLugar(const DefinicionVelmar& d) { return SinLugar(d, QueGuardar(d, d.Codigo.trimmed())); }

std::optional<QStringList> Periodos(const QString& codigo) {
  ado::Recordset rs;
  rs.Open(QStringLiteral("SELECT * FROM [MA_VELMAR] WHERE LTRIM(RTRIM(CODIGO)) = ?"), &Cn(),
          {Variant(codigo.trimmed())});
  if (rs.Eof()) return std::nullopt;
  QStringList periodos;
  for (int n = 1; n <= 12; ++n) periodos << Texto(rs, QStringLiteral("Periodo %1").arg(n)).trimmed();
  return periodos;
}

// A null or empty mark counts as not modified.
bool Modificado(const QString& codigo) {
  ado::Recordset rs;
  rs.Open(QStringLiteral("SELECT MODIFICADO FROM [MA_VELMAR] WHERE LTRIM(RTRIM(CODIGO)) = ?"), &Cn(),
          {Variant(codigo.trimmed())});
  if (rs.Eof()) return false;
  const Variant v = rs.Value(QStringLiteral("MODIFICADO"));
  return !v.IsNull() && !v.IsEmpty() && v.ToBool();
}

// --- Writing ------------------------------------------------------------------------------------------

bool Grabar(const DefinicionVelmar& d, bool esModificacion, Procedimiento& p, const std::function<void()>& avance) {
  // Refused before the transaction opens, so a value that is too long never leads to deleted rows.
  if (!Excedido(d).isEmpty()) return false;
  const QString codigo = d.Codigo.trimmed();
  const std::unique_ptr<Transaccion> t = Comenzar(p);
  if (!t) return false;

  std::optional<Herencia> herencia;
  Ocultas ocultas;
  // Both reads run as a step, so a failure gets the same retry as a write, and a retry replaces
  // whatever the first try had read. After a step that did not complete, Confirmar ends the
  // transaction and gives the false result; the other steps below follow the same pattern.
  if (!t->Paso(p, [&] {
        herencia.emplace(FilasGuardadas(codigo));
        ocultas = QueGuardar(d, codigo);
      }))
    return t->Confirmar();
  // A hidden row keeps the balances stored for it now (a rebuild since the load
  // counts), taken before any other row may inherit them; those read at the load
  // when it is gone.
  for (FilaGuardada& o : ocultas.detalle)
    if (const std::optional<SaldosVelmar> s = herencia->TomarMisma(o.grupo, o.subgrupo, o.cuenta)) o.saldos = *s;
  // A hidden account whose group or subgroup is gone would be lost with it; the
  // screen refuses that before, this keeps the rows should another caller try.
  if (SinLugar(d, ocultas)) return false;
  // From here on the old rows survive only in herencia and ocultas, so anything still needed from
  // the tables must be read above.
  if (!BorrarFilas(*t, p, codigo)) return t->Confirmar();

  if (!t->Paso(p, [&] {
        // Column names and values grow side by side and must stay in step: fourteen of each, or
        // fifteen with the mark.
        QStringList columnas{QStringLiteral("CODIGO"), QStringLiteral("NOMBRE")};
        QList<Variant> valores{Variant(codigo), Variant(d.Nombre.trimmed())};
        for (int n = 1; n <= 12; ++n) {
          columnas << QStringLiteral("[Periodo %1]").arg(n);
          // A list shorter than twelve gives empty texts for the missing periods instead of
          // reading past its end.
          valores << Variant(d.Periodos.value(n - 1).trimmed());
        }
        if (esModificacion) {
          columnas << QStringLiteral("MODIFICADO");
          valores << Variant(1);  // a BIT column holds 1 for True
        }
        // One ? per value, counted from the list itself, so the optional mark needs no second
        // statement.
        QStringList marcas;
        for (int i = 0; i < valores.size(); ++i) marcas << QStringLiteral("?");
        Cn().Execute(QStringLiteral("INSERT INTO [MA_VELMAR] (%1) VALUES (%2)")
                         .arg(columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                     valores);
      }))
    return t->Confirmar();

  const QString sqlGrupo = QStringLiteral("INSERT INTO [MA_VELM-GRUPO] (CODIGO_VELM, NOMBRE) VALUES (?, ?)");
  // Sixteen marks: code, group, subgroup and account, then the twelve balances in the order of
  // ListaSaldos.
  const QString sqlDetalle =
      QStringLiteral("INSERT INTO [MA_VELM-DETALLE] (CODIGO_VELM, NOMBRE_GRUPO, NOMBRE_SUBGRUPO, CUENTA, %1) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
          .arg(ListaSaldos());
  const auto fila = [&](const QString& grupo, const QString& subgrupo, const QString& cuenta) {
    // Taken once, outside the step: a retried statement writes the same balances.
    QList<Variant> valores{Variant(codigo), Variant(grupo), Variant(subgrupo), Variant(cuenta)};
    // Tomar uses up the stored row it matches, so it must run exactly once per new row; a second
    // call would find another row or zeros.
    for (const Currency& s : herencia->Tomar(grupo, subgrupo, cuenta)) valores << Variant(s);
    return t->Paso(p, [&] { Cn().Execute(sqlDetalle, valores); });
  };
  for (int i = 0; i < d.Grupos.size(); ++i) {
    const GrupoVelmar& g = d.Grupos[i];
    // The index sets the number, whatever the name carried before: the third group goes in as 03.
    // Detail rows must use this same text, since Cargar joins them to their group by name.
    const QString nombreGrupo = Renumerar(g.Nombre.trimmed(), i + 1);
    if (!t->Paso(p, [&] { Cn().Execute(sqlGrupo, QList<Variant>{Variant(codigo), Variant(nombreGrupo)}); }))
      return t->Confirmar();
    for (int j = 0; j < g.Subgrupos.size(); ++j) {
      const SubgrupoVelmar& s = g.Subgrupos[j];
      const QString nombreSubgrupo = Renumerar(s.Nombre, j + 1);
      // The subgroup's own row is written even without accounts; it is the only thing that keeps
      // an empty subgroup in the tables.
      if (!fila(nombreGrupo, nombreSubgrupo, kBlancos)) return t->Confirmar();
      for (const CuentaVelmar& c : s.Cuentas) {
        // Runs for the accounts d holds and not for the hidden rows below, so the progress shows
        // nothing of them.
        if (avance) avance();
        if (!fila(nombreGrupo, nombreSubgrupo, c.Codigo.trimmed())) return t->Confirmar();
      }
      for (const FilaGuardada& o : ocultas.detalle) {
        // Lugar gives one pair of indexes per row, so each hidden row is written in one subgroup
        // only, even if other names match too. It compares with the names in d, not the renumbered
        // ones, which makes no difference as numbers are ignored.
        if (Lugar(d, o) != QPair<int, int>(i, j)) continue;
        QList<Variant> valores{Variant(codigo), Variant(nombreGrupo), Variant(nombreSubgrupo), Variant(o.cuenta)};
        // Hidden rows bring their own balances: TomarMisma has already used up their stored rows,
        // so asking Tomar again would give them those of another row or zeros.
        for (const Currency& c : o.saldos) valores << Variant(c);
        if (!t->Paso(p, [&] { Cn().Execute(sqlDetalle, valores); })) return t->Confirmar();
      }
    }
  }
  // Visible and hidden principal accounts go in together. Leaving the loop on a step that did not
  // complete is enough, as Confirmar then gives the result.
  for (const QString& cuenta : d.Principales + ocultas.principales)
    if (!t->Paso(p, [&] {
          Cn().Execute(QStringLiteral("INSERT INTO MA_VELM_CTAS_PRINCIPALES (CODIGO_VELM, CUENTA) VALUES (?, ?)"),
                       QList<Variant>{Variant(codigo), Variant(cuenta.trimmed())});
        }))
      break;
  return t->Confirmar();
}

bool Borrar(const QString& codigo, Procedimiento& p) {
  const std::unique_ptr<Transaccion> t = Comenzar(p);
  if (!t) return false;
  bool ocultas = false;
  // Checked inside the transaction, ahead of the first delete, so a refusal leaves every row in
  // place.
  if (!t->Paso(p, [&] { ocultas = TieneOcultas(codigo); })) return t->Confirmar();
  // Accounts the user cannot see are not his to delete; the screen refuses before.
  if (ocultas) return false;
  // The result can be ignored because Confirmar, called next in either case, tells whether the
  // deletion was committed.
  BorrarFilas(*t, p, codigo.trimmed());
  return t->Confirmar();
}

bool QuitarModificado(const QString& codigo, Procedimiento& p) {
  // Changes the mark alone and leaves the other rows as they are. An unknown code matches no row,
  // which is not an error for an UPDATE.
  return Transaccion::EscribirSiEstaLibre(Cn(), p, [&] {
    Cn().Execute(QStringLiteral("UPDATE [MA_VELMAR] SET MODIFICADO = 0 WHERE LTRIM(RTRIM(CODIGO)) = ?"),
                 QList<Variant>{Variant(codigo.trimmed())});
  });
}

}  // namespace AlmacenVelmar
