// The data-access object's route: confidentiality synonyms, the Oracle dialect
// applied when the connection speaks it, and the Oracle script runner.
#include "data/DB_Dll.h"
#include "data/BaseOcupada.h"
#include "data/DialectoOracle.h"
#include "data/RegistroRuta.h"
#include "data/Transaccion.h"

#include "platform/ado/SqlText.h"
#include "platform/ado/WriteBack.h"

#include <QRegularExpression>
#include <utility>

// --- Row confidentiality ------------------------------------------------------------------

const std::vector<std::pair<QString, QString>>& DB_Dll::Protegidos(const QString& programa) const {
  if (protegidos_.hechos && protegidos_.programa == programa) return protegidos_.sinonimos;
  std::vector<std::pair<QString, QString>> s;
  const auto proteger = [&](const char* tabla, const char* sinonimo) {
    s.emplace_back(QString::fromLatin1(tabla), QString::fromLatin1(sinonimo));
  };
  proteger("MA_CUENTAS", "SS_MA_CUENTAS");
  // Other programs of the suite that share the object read these two views directly.
  if (programa != QLatin1String("V_CONS_ZALDO") && programa != QLatin1String("RP_ZALDO"))
    proteger("V_TA_DEPOSITO", "SS_V_TA_DEPOSITO");
  proteger("MV_ASIENTOS", "SS_MV_ASIENTOS");
  if (programa != QLatin1String("TVTRANS") && programa != QLatin1String("ZRL"))
    proteger("V_TA_FAMILIAS", "SS_V_TA_FAMILIAS");
  proteger("V_TA_CAJAS", "SS_V_TA_CAJAS");
  proteger("AC_CUENTASDIARIO", "SS_AC_CUENTASDIARIO");
  proteger("AC_CUENTASDIARIO_CCOSTO", "SS_AC_CUENTAS_DIARIO_CCOSTO");
  protegidos_ = {true, programa, std::move(s)};
  return protegidos_.sinonimos;
}

QString DB_Dll::SS_TSinonimos(const QString& SQL) const {
  const QString marca = QStringLiteral("@Admin_");
  auto sinMarcas = [&](QString s) {
    if (s.contains(marca, Qt::CaseInsensitive)) s.remove(marca, Qt::CaseInsensitive);
    return s;
  };
  if (gEsAdmin) return sinMarcas(SQL);
  const bool confidencialidad = Confidencialidad ? Confidencialidad() : false;
  if (SQL.contains(QStringLiteral("MV_ASIENTOS"), Qt::CaseInsensitive) && !confidencialidad) return sinMarcas(SQL);

  const QString programa = (NombrePrograma ? NombrePrograma() : QString()).toUpper();
  // A protected name is rewritten wherever it stands as a word outside literals; a
  // name with the marker in front is not a word of its own and keeps the table.
  QString s = SqlText::ReplaceWords(SQL, Protegidos(programa));
  if (s.contains(u'@')) s.replace(QStringLiteral("@Admin_MA_CUENTAS"), QStringLiteral("MA_CUENTAS"), Qt::CaseInsensitive);
  return sinMarcas(s);
}

// --- The route ----------------------------------------------------------------------------

namespace {

using SqlText::Token;

// The next token of `t` from `i` on that is not a blank or a comment; t.size() when none.
size_t Siguiente(const std::vector<Token>& t, size_t i) {
  while (i < t.size() && t[i].IsTrivia()) ++i;
  return i;
}

// Past "TOP n [PERCENT]" or "TOP (n) [PERCENT]" at i, when it stands there.
size_t SinTop(const std::vector<Token>& t, size_t i) {
  if (i >= t.size() || !t[i].IsWord("TOP")) return i;
  size_t j = Siguiente(t, i + 1);
  if (j < t.size() && t[j].IsPunct("(")) {
    while (j < t.size() && !t[j].IsPunct(")")) ++j;
    j = Siguiente(t, j + 1);
  } else {
    j = Siguiente(t, j + 1);
  }
  if (j < t.size() && t[j].IsWord("PERCENT")) j = Siguiente(t, j + 1);
  return j;
}

}  // namespace

namespace {

bool EsNombre(const Token& t) { return t.kind == Token::Word || t.kind == Token::Bracket || t.kind == Token::Quoted; }

// Where the name that starts at i ends: an owner in front (dbo.T, [dbo].[T]) leads to
// its last part.
size_t UltimaParte(const std::vector<Token>& t, size_t i) {
  for (size_t p = Siguiente(t, i + 1); p + 1 < t.size() && t[p].IsPunct(".");) {
    const size_t n = Siguiente(t, p + 1);
    if (n >= t.size() || !EsNombre(t[n])) break;
    i = n;
    p = Siguiente(t, n + 1);
  }
  return i;
}

// The tokens that name what a statement writes, empties or defines: the target of
// INTO, INSERT, UPDATE and DELETE (not a trigger's events), of TABLE and VIEW, and
// the table of CREATE INDEX. Empty, and `sinonimo` set, for a statement that defines
// a synonym itself (CREATE or ALTER VIEW SS_...).
std::vector<size_t> Destinos(const std::vector<Token>& t, bool& sinonimo) {
  std::vector<size_t> destinos;
  sinonimo = false;
  const auto anotar = [&](size_t i) {
    if (i < t.size() && EsNombre(t[i])) destinos.push_back(UltimaParte(t, i));
  };
  QString anterior;
  for (size_t i = Siguiente(t, 0); i < t.size(); i = Siguiente(t, i + 1)) {
    if (t[i].kind != Token::Word) {
      anterior.clear();
      continue;
    }
    const QString palabra = t[i].text.toUpper();
    size_t j = Siguiente(t, i + 1);
    if (palabra == QLatin1String("INTO")) {
      anotar(j);
    } else if (palabra == QLatin1String("INSERT")) {
      if (j < t.size() && !t[j].IsWord("INTO")) anotar(j);
    } else if ((palabra == QLatin1String("UPDATE") || palabra == QLatin1String("DELETE")) &&
               anterior != QLatin1String("ON") && anterior != QLatin1String("FOR")) {
      j = SinTop(t, j);
      if (palabra == QLatin1String("DELETE") && j < t.size() && t[j].IsWord("FROM")) j = Siguiente(t, j + 1);
      anotar(j);
    } else if (palabra == QLatin1String("TABLE") || palabra == QLatin1String("VIEW")) {
      while (j < t.size() && (t[j].IsWord("IF") || t[j].IsWord("NOT") || t[j].IsWord("EXISTS"))) j = Siguiente(t, j + 1);
      if (palabra == QLatin1String("VIEW") && j < t.size() &&
          (anterior == QLatin1String("CREATE") || anterior == QLatin1String("ALTER")) &&
          t[j].text.startsWith(QStringLiteral("SS_"), Qt::CaseInsensitive)) {
        sinonimo = true;
        return {};
      }
      anotar(j);
    } else if (palabra == QLatin1String("ON") && anterior == QLatin1String("INDEX")) {
      anotar(j);
    }
    // "CREATE INDEX name ON table": the index's name does not count, so ON finds INDEX before it.
    const bool nombreDeIndice = anterior == QLatin1String("INDEX") && palabra != QLatin1String("ON") &&
                                j < t.size() && t[j].IsWord("ON");
    if (!nombreDeIndice) anterior = palabra;
  }
  return destinos;
}

}  // namespace

// The names a statement writes, empties or defines carry the marker, so that the
// synonyms reach only what it reads: an insert goes into MA_CUENTAS itself, while the
// journal it copies from is read through SS_MV_ASIENTOS. A statement that defines a
// synonym itself reads the base tables whole. False for such a definition.
bool DB_Dll::MarcarDestinos(QString& sentencia) {
  std::vector<Token> t = SqlText::Tokenize(sentencia);
  bool sinonimo = false;
  bool marcado = false;
  for (const size_t i : Destinos(t, sinonimo)) {
    if (t[i].kind != Token::Word || t[i].text.startsWith(QLatin1Char('@'))) continue;
    t[i].text.prepend(QStringLiteral("@Admin_"));
    marcado = true;
  }
  if (sinonimo) return false;
  if (!marcado) return true;
  QString s;
  s.reserve(sentencia.size() + 16);
  for (const Token& k : t) s += k.text;
  sentencia = s;
  return true;
}

QStringList RegistroRuta::TablasQueEscribe(const QString& sentencia) {
  const std::vector<Token> t = SqlText::Tokenize(sentencia);
  bool sinonimo = false;
  QStringList tablas;
  for (const size_t i : Destinos(t, sinonimo)) {
    QString n = t[i].text;
    if (t[i].kind != Token::Word) n = n.mid(1, n.size() - 2);
    if (n.startsWith(QLatin1String("@Admin_"), Qt::CaseInsensitive)) n = n.mid(7);
    n = n.toUpper();
    if (!tablas.contains(n)) tablas << n;
  }
  return tablas;
}

QString DB_Dll::SinonimosDeSentencia(const QString& sentencia) const {
  if (gEsAdmin) return SS_TSinonimos(sentencia);
  const bool confidencialidad = Confidencialidad ? Confidencialidad() : false;
  const QString programa = NombrePrograma ? NombrePrograma() : QString();
  if (!ruta_.valida || ruta_.confidencialidad != confidencialidad || ruta_.programa != programa) {
    ruta_.hechas.clear();
    ruta_ = {true, confidencialidad, programa, {}};
  }
  const auto it = ruta_.hechas.constFind(sentencia);
  if (it != ruta_.hechas.constEnd()) return it.value();
  QString r = SS_TSinonimos(sentencia);
  // Most statements name no protected table: then nothing is written to keep.
  QString sinMarcas = sentencia;
  sinMarcas.remove(QStringLiteral("@Admin_"), Qt::CaseInsensitive);
  if (r != sinMarcas) {
    QString marcada = sentencia;
    r = MarcarDestinos(marcada) ? SS_TSinonimos(marcada) : sinMarcas;
  }
  if (ruta_.hechas.size() >= 512) ruta_.hechas.clear();
  ruta_.hechas.insert(sentencia, r);
  return r;
}

namespace {

std::function<void(const QString&)>& RegistroDeSentencias() {
  static std::function<void(const QString&)> registro;
  return registro;
}

}  // namespace

void RegistroRuta::Instalar(Registro registro) {
  RegistroDeSentencias() = std::move(registro.sentencia);
  ado::SetWriteBackObserver(std::move(registro.recordset));
}

std::function<void(const QString&)> RegistroRuta::CambiarSentencia(std::function<void(const QString&)> sentencia) {
  return std::exchange(RegistroDeSentencias(), std::move(sentencia));
}

void RegistroRuta::Sentencia(const QString& sentencia) {
  if (RegistroDeSentencias()) RegistroDeSentencias()(sentencia);
}

QString DB_Dll::Ruta(const QString& sentencia) const {
  RegistroRuta::Sentencia(sentencia);
  QString s;
  if (sinSinonimos_ > 0) {
    s = sentencia;
    if (s.contains(u'@')) s.remove(QStringLiteral("@Admin_"), Qt::CaseInsensitive);
  } else {
    s = SinonimosDeSentencia(sentencia);
  }
  if (sinDialecto_ == 0 && HablaOracle()) s = ORACLE_Dicc(s);
  return s;
}

DB_Dll::RutaParcial::RutaParcial(const DB_Dll& db, bool sinonimos, bool dialecto)
    : db_(db), sinonimos_(!sinonimos), dialecto_(!dialecto) {
  db_.sinSinonimos_ += sinonimos_;
  db_.sinDialecto_ += dialecto_;
}

DB_Dll::RutaParcial::~RutaParcial() {
  db_.sinSinonimos_ -= sinonimos_;
  db_.sinDialecto_ -= dialecto_;
}

// --- Oracle dialect ---------------------------------------------------------------------------

QString DB_Dll::ORACLE_Dicc(const QString& Valor) const {
  return HablaOracle() ? DialectoOracle::Sentencia(Valor) : Valor;
}

QString DB_Dll::RutaValores(const QString& sentencia, const QList<Variant>& valores) const {
  if (sinDialecto_ > 0 || !HablaOracle()) return sentencia;
  return DialectoOracle::ConValoresVacios(sentencia, valores);
}

void DB_Dll::EjecutarScriptOracle(QString& SentenciaSQL, long& RecordsAffected) {
  const DialectoOracle::Script script = DialectoOracle::PartirScript(SentenciaSQL);

  // A COMMIT or ROLLBACK of a script that began nothing ends a transaction its
  // caller opened by hand, never a save held by a guard.
  auto sinGuardia = [&] { return gCnn.TransactionLevel() > 0 && !Transaccion::Activa(gCnn); };
  try {
    for (const QString& sentencia : script.sentencias) {
      if (sentencia.compare(QStringLiteral("SET TRANSACTION"), Qt::CaseInsensitive) == 0) {
        // Opened as every transaction is: a database busy with another
        // workstation's work is told by its box, and giving up there fails the
        // script like any refused statement.
        if (!transaccionScript_) transaccionScript_ = Transaccion::Abrir(gCnn);
        if (!transaccionScript_) throw VbError(ado::err::QueryTimeout, BaseOcupada::Texto(), QStringLiteral("DB_Dll"));
      } else if (sentencia.compare(QStringLiteral("COMMIT"), Qt::CaseInsensitive) == 0) {
        if (transaccionScript_) {
          const bool confirmada = transaccionScript_->Confirmar();
          transaccionScript_.reset();
          if (!confirmada)
            throw VbError(ado::err::E_FAIL_, Transaccion::TextoNadaGrabado(), QStringLiteral("DB_Dll"));
        } else if (sinGuardia()) {
          gCnn.CommitTrans();  // a transaction its caller began by hand
        }
      } else if (sentencia.compare(QStringLiteral("ROLLBACK"), Qt::CaseInsensitive) == 0) {
        if (transaccionScript_) {
          transaccionScript_->Deshacer();
          transaccionScript_.reset();
        } else if (sinGuardia()) {
          gCnn.RollbackTrans();
        }
      } else {
        // The connection's route gives it Oracle's dialect as it runs it.
        QString texto = sentencia;
        QuitarSetNocount(texto);
        if (!texto.isEmpty()) {
          long filas = 0;
          gCnn.Execute(texto, &filas);
          RecordsAffected += filas;
        }
      }
    }
  } catch (...) {
    // A script that fails never leaves open the transaction it began, nor commits
    // it later: the statements after the failure are not sent.
    if (transaccionScript_) {
      const ado::Errors errores = gCnn.Errors();
      transaccionScript_->Deshacer();
      transaccionScript_.reset();
      gCnn.Errors() = errores;
    }
    throw;
  }
  SentenciaSQL = script.sentencias.isEmpty() ? script.resto : QString();
  if (gCnn.Errors().Count() == 1 && gCnn.Errors().Item(0).Number == 265929) gCnn.Errors().Clear();
}
