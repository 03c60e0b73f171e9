#include "support/Barrido.h"
#include "support/SentenciaRehusada.h"

#include "data/DB_Dll.h"
#include "data/Transaccion.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Engine.h"
#include "platform/ado/SqlText.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QMap>
#include <QSqlDriver>
#include <sqlite3.h>
#include <algorithm>
#include <iostream>

namespace Barrido {

namespace {

QList<int> Botones(int estilo) {
  switch (estilo & 7) {
    case vb::OKCancel: return {vb::OK, vb::Cancel};
    case vb::AbortRetryIgnore: return {vb::Abort, vb::Retry, vb::Ignore};
    case vb::YesNoCancel: return {vb::Yes, vb::No, vb::Cancel};
    case vb::YesNo: return {vb::Yes, vb::No};
    case vb::RetryCancel: return {vb::Retry, vb::Cancel};
    default: return {vb::OK};
  }
}

QString NombreRespuesta(int r) {
  switch (r) {
    case vb::OK: return QStringLiteral("OK");
    case vb::Cancel: return QStringLiteral("Cancel");
    case vb::Abort: return QStringLiteral("Abort");
    case vb::Retry: return QStringLiteral("Retry");
    case vb::Ignore: return QStringLiteral("Ignore");
    case vb::Yes: return QStringLiteral("Yes");
    case vb::No: return QStringLiteral("No");
    default: return QStringLiteral("(%1)").arg(r);
  }
}

// The boxes of one run: the first box after the refusal is its error box, answered
// as the case says; the others as the write asks.
class Cajas : public ScriptedMessageService {
 public:
  Cajas(const Escritura& e, int respuesta) : e_(e), respuesta_(respuesta) {}

  bool rechazada = false;     // the statement was refused
  bool respondida = false;    // its error box was answered
  int estiloError = -1;
  int dada = 0;               // the answer given to it

  int Mostrar(const CajaMensaje& caja) override {
    if (rechazada && !respondida) {
      respondida = true;
      estiloError = caja.style;
      const QList<int> ofrecidos = Botones(caja.style);
      dada = ofrecidos.contains(respuesta_) ? respuesta_ : ofrecidos.first();
      answers.enqueue(dada);
    } else if (e_.responder) {
      answers.enqueue(e_.responder(caja.prompt, caja.style));
    }
    return ScriptedMessageService::Mostrar(caja);
  }

  int NadaGrabado() const {
    const QString texto = e_.textoNadaGrabado.isEmpty() ? Transaccion::TextoNadaGrabado() : e_.textoNadaGrabado;
    int n = 0;
    for (const Shown& s : shown) n += s.text.contains(texto) ? 1 : 0;
    return n;
  }
  bool Mostro(const QString& texto) const {
    for (const Shown& s : shown)
      if (s.text.contains(texto)) return true;
    return false;
  }
  QString Textos() const {
    QStringList t;
    for (const Shown& s : shown) t << s.text.left(120);
    return t.join(QStringLiteral(" | "));
  }

 private:
  const Escritura& e_;
  int respuesta_;
};

bool CuentaPorDefecto(const QString& sentencia, const ado::Connection& cn) {
  return cn.TransactionLevel() > 0 || SqlText::FirstKeyword(sentencia) != QLatin1String("SELECT");
}

struct Corrida {
  Foto foto;
  QString rechazada;   // the statement refused, empty when it was never sent
  int contadas = 0;
  int estiloError = -1;
  int dada = 0;
  int nadaGrabado = 0;
  bool exito = false;  // the success text was shown
  bool transaccion = false;  // a transaction was left open
  QString textos;
};

sqlite3* Manejador(ado::Connection& cn) {
  return *static_cast<sqlite3* const*>(cn.Database().driver()->handle().constData());
}

// Runs the write once on the prepared fixture, refusing statement k (0: none).
Corrida Correr(const Escritura& e, int k, int respuesta) {
  ado::Connection& cn = e.conexion();
  // Hundreds of runs each commit: the test files need not outlive a power cut.
  sqlite3_exec(Manejador(cn), "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
  Cajas cajas(e, respuesta);
  MessageService* antes = &Messages();
  SetMessageService(&cajas);
  Corrida c;
  const auto cuenta = e.cuenta ? e.cuenta : CuentaPorDefecto;
  bool hecha = false;
  cn.SetStatementObserver([&](const QString& sentencia) {
    if (!cuenta(sentencia, cn)) return;
    ++c.contadas;
    if (c.contadas != k || hecha) return;
    hecha = true;
    c.rechazada = sentencia;
    cajas.rechazada = true;
    RehusarSentencia(QStringLiteral("rechazada por el barrido"));
  });
  try {
    e.grabar();
  } catch (...) {
    cn.SetStatementObserver({});
    SetMessageService(antes);
    ADD_FAILURE() << "the write let an exception out";
    c.transaccion = cn.TransactionLevel() > 0;
    return c;
  }
  cn.SetStatementObserver({});
  SetMessageService(antes);
  c.transaccion = cn.TransactionLevel() > 0 || Transaccion::Activa(cn);
  if (cn.TransactionLevel() > 0) cn.RollbackTrans();  // so the tables can be read
  c.foto = Fotografiar(cn, e.tablas, e.variables, e.ajenas);
  c.estiloError = cajas.estiloError;
  c.dada = cajas.dada;
  c.nadaGrabado = cajas.NadaGrabado();
  c.exito = !e.textoExito.isEmpty() && cajas.Mostro(e.textoExito);
  c.textos = cajas.Textos();
  return c;
}

}  // namespace

namespace {

bool Volcar(sqlite3* desde, sqlite3* hacia) {
  sqlite3_backup* b = sqlite3_backup_init(hacia, "main", desde, "main");
  if (!b) return false;
  const int rc = sqlite3_backup_step(b, -1);
  sqlite3_backup_finish(b);
  return rc == SQLITE_DONE;
}

}  // namespace

Copia::Copia(ado::Connection& cn) {
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  db_ = db;
  cn.GetEngine().ForgetStatements();
  EXPECT_TRUE(Volcar(Manejador(cn), db)) << sqlite3_errmsg(db);
}

Copia::~Copia() { sqlite3_close(static_cast<sqlite3*>(db_)); }

void Copia::Restaurar(ado::Connection& cn) const {
  ASSERT_EQ(cn.TransactionLevel(), 0);
  cn.GetEngine().ForgetStatements();
  sqlite3* h = Manejador(cn);
  EXPECT_TRUE(Volcar(static_cast<sqlite3*>(db_), h)) << sqlite3_errmsg(h);
  cn.GetEngine().ForgetMetadata();
}

Foto Fotografiar(ado::Connection& cn, const QStringList& tablas, const QStringList& variables,
                 const QStringList& ajenas) {
  // Read on the engine's own handle: the whole database is read after every run, and
  // the driver's values cost many times what the rows themselves do.
  sqlite3* h = Manejador(cn);
  auto leer = [&](const QString& sql, const std::function<void(sqlite3_stmt*)>& fila) {
    sqlite3_stmt* st = nullptr;
    const QByteArray texto = sql.toUtf8();
    if (sqlite3_prepare_v2(h, texto.constData(), static_cast<int>(texto.size()), &st, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql.toStdString() << ": " << sqlite3_errmsg(h);
      return;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) fila(st);
    if (rc != SQLITE_DONE) ADD_FAILURE() << sql.toStdString() << ": " << sqlite3_errmsg(h);
    sqlite3_finalize(st);
  };
  QStringList nombres = tablas;
  if (nombres.isEmpty())
    leer(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name"),
         [&](sqlite3_stmt* st) {
           const QString n = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
           if (!ajenas.contains(n, Qt::CaseInsensitive)) nombres << n;
         });
  Foto foto;
  for (const QString& t : nombres) {
    QStringList filas;
    QList<bool> variable;
    leer(QStringLiteral("SELECT * FROM \"%1\"").arg(t), [&](sqlite3_stmt* st) {
      const int n = sqlite3_column_count(st);
      if (variable.isEmpty())
        for (int i = 0; i < n; ++i)
          variable << variables.contains(t + QLatin1Char('.') + QString::fromUtf8(sqlite3_column_name(st, i)),
                                         Qt::CaseInsensitive);
      QByteArray fila;
      for (int i = 0; i < n; ++i) {
        if (i) fila += '|';
        if (sqlite3_column_type(st, i) == SQLITE_NULL)
          fila += "NULL";
        else if (variable[i])
          fila += '*';
        else
          fila.append(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
      }
      filas << QString::fromUtf8(fila);
    });
    std::sort(filas.begin(), filas.end());
    foto.append({t, filas});
  }
  return foto;
}

QString Diferencias(const Foto& a, const Foto& b) {
  QStringList partes;
  for (int i = 0; i < std::min(a.size(), b.size()); ++i) {
    if (a[i].second == b[i].second) continue;
    const QStringList& x = a[i].second;
    const QStringList& y = b[i].second;
    QStringList solo;
    for (const QString& f : x)
      if (!y.contains(f)) solo << QStringLiteral("-") + f.left(80);
    for (const QString& f : y)
      if (!x.contains(f)) solo << QStringLiteral("+") + f.left(80);
    partes << QStringLiteral("%1 (%2 -> %3 rows: %4)").arg(a[i].first).arg(x.size()).arg(y.size())
                  .arg(solo.mid(0, 4).join(QStringLiteral("; ")));
  }
  if (a.size() != b.size()) partes << QStringLiteral("(other tables)");
  return partes.join(QStringLiteral(", "));
}

QString Huella(const Foto& foto, const QString& tabla) {
  for (const auto& [t, filas] : foto) {
    if (t.compare(tabla, Qt::CaseInsensitive) != 0) continue;
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const QString& f : filas) {
      h.addData(f.toUtf8());
      h.addData(QByteArrayView("\n"));
    }
    return QStringLiteral("%1 rows, %2").arg(filas.size()).arg(QString::fromLatin1(h.result().toHex().left(16)));
  }
  return QString();
}

namespace {

// The rows a run holds more often than the clean run does: a batch that sent again
// what it had written before a refusal.
QString Repetidas(const Foto& limpia, const Foto& foto) {
  QStringList repetidas;
  for (int i = 0; i < std::min(limpia.size(), foto.size()); ++i) {
    QMap<QString, int> veces;
    for (const QString& f : limpia[i].second) --veces[f];
    for (const QString& f : foto[i].second) ++veces[f];
    for (auto it = veces.constBegin(); it != veces.constEnd(); ++it)
      if (it.value() > 0 && limpia[i].second.contains(it.key()))
        repetidas << foto[i].first + QStringLiteral(": ") + it.key().left(80);
  }
  return repetidas.mid(0, 4).join(QStringLiteral("; "));
}

}  // namespace

Resumen Recorrer(const Escritura& e) {
  Resumen r;
  e.preparar();
  const Foto fixture = Fotografiar(e.conexion(), e.tablas, e.variables, e.ajenas);
  QList<QPair<QString, QString>> anteriores;  // each earlier table and its print
  for (const QString& t : e.conservadas) {
    const QString huella = Huella(fixture, t);
    EXPECT_FALSE(huella.isEmpty()) << t.toStdString() << " is not among the tables compared";
    EXPECT_FALSE(huella.startsWith(QLatin1String("0 rows"))) << "no earlier " << t.toStdString() << " to keep";
    anteriores.append({t, huella});
  }
  const Corrida limpia = Correr(e, 0, 0);
  r.sentencias = limpia.contadas;
  EXPECT_GT(limpia.contadas, 0) << "the write sent no statement";
  EXPECT_NE(limpia.foto, fixture) << "the clean write changed nothing";
  EXPECT_EQ(limpia.nadaGrabado, 0) << limpia.textos.toStdString();
  EXPECT_FALSE(limpia.transaccion);
  if (!e.textoExito.isEmpty()) {
    EXPECT_TRUE(limpia.exito) << limpia.textos.toStdString();
  }
  if (testing::Test::HasFailure()) return r;

  QList<QPair<Etapa, Foto>> etapas;
  for (const Etapa& et : e.etapas) {
    e.preparar();
    et.llevar();
    etapas.append({et, Fotografiar(e.conexion(), e.tablas, e.variables, e.ajenas)});
  }

  for (int k = 1; k <= limpia.contadas; ++k) {
    QList<int> respuestas{-1};  // the box's first button, then the others it offers
    for (int i = 0; i < respuestas.size(); ++i) {
      e.preparar();
      const Corrida c = Correr(e, k, respuestas[i]);
      ++r.corridas;
      if (i == 0 && c.estiloError >= 0)
        for (int b : Botones(c.estiloError))
          if (b != c.dada) respuestas << b;
      QStringList fallas;
      QString estado;
      if (c.rechazada.isEmpty()) fallas << QStringLiteral("statement never sent");
      if (c.transaccion) fallas << QStringLiteral("transaction left open");
      if (e.promesa && c.foto != limpia.foto) {
        estado = QStringLiteral("its own promise");
        const QString rota = e.promesa(fixture, limpia.foto, c.foto);
        if (!rota.isEmpty()) fallas << rota;
      } else if (c.foto == limpia.foto) {
        estado = QStringLiteral("whole");
        if (c.nadaGrabado) fallas << QStringLiteral("told nothing was saved, yet the write stood");
        if (!e.textoExito.isEmpty() && !c.exito) fallas << QStringLiteral("not told the write stood");
      } else {
        // A stage the write keeps by design may look like the fixture (a first step
        // that stopped): its own word is what the user must be told.
        for (const auto& [et, foto] : etapas) {
          if (c.foto != foto || !estado.isEmpty()) continue;
          estado = et.nombre;
          if (c.nadaGrabado != (et.avisaNadaGrabado ? 1 : 0))
            fallas << QStringLiteral("told \"nothing saved\" %1 times").arg(c.nadaGrabado);
          if (!et.texto.isEmpty() && !c.textos.contains(et.texto.left(120)))
            fallas << QStringLiteral("not told \"%1\"").arg(et.texto);
        }
        if (!estado.isEmpty()) {
        } else if (c.foto == fixture) {
          estado = QStringLiteral("nothing");
          if (c.nadaGrabado != 1) fallas << QStringLiteral("told \"nothing saved\" %1 times").arg(c.nadaGrabado);
          if (c.exito) fallas << QStringLiteral("told the write stood");
        } else {
          fallas << QStringLiteral("partial: against the clean result %1; against the fixture %2")
                        .arg(Diferencias(limpia.foto, c.foto), Diferencias(fixture, c.foto));
        }
      }
      if (c.dada == vb::Retry && estado != QLatin1String("whole")) {
        fallas << QStringLiteral("Retry did not end whole");
        // Every row exactly once: a retried batch must not send again what went in.
        if (const QString dos = Repetidas(limpia.foto, c.foto); !dos.isEmpty())
          fallas << QStringLiteral("rows written twice: ") + dos;
      }
      // A write that did not stand leaves the earlier table as it was, row for row.
      if (estado != QLatin1String("whole"))
        for (const auto& [t, huella] : anteriores) {
          const QString queda = Huella(c.foto, t);
          if (queda != huella) fallas << QStringLiteral("earlier %1 (%2) left as %3").arg(t, huella, queda);
        }
      // The screen or service can save again.
      if (estado != QLatin1String("whole") && !c.transaccion) {
        const Corrida otra = Correr(e, 0, 0);
        if (otra.foto != limpia.foto)
          fallas << QStringLiteral("saving again gave %1").arg(Diferencias(limpia.foto, otra.foto));
        if (otra.transaccion) fallas << QStringLiteral("saving again left a transaction open");
      }
      if (fallas.isEmpty()) continue;
      const QString linea = QStringLiteral("statement %1 [%2], answer %3 (box style %4): %5; boxes: %6")
                                .arg(k)
                                .arg(c.rechazada.simplified().left(160))
                                .arg(c.estiloError < 0 ? QStringLiteral("(no box)") : NombreRespuesta(c.dada))
                                .arg(c.estiloError)
                                .arg(fallas.join(QStringLiteral("; ")), c.textos);
      r.parciales << linea;
      // A fault met at many statements would bury the others: the first ones in
      // full, then a count.
      if (r.parciales.size() <= 12) ADD_FAILURE() << linea.toStdString();
    }
  }
  if (r.parciales.size() > 12) ADD_FAILURE() << r.parciales.size() - 12 << " more broken runs";
  std::cout << "[ sweep    ] " << r.sentencias << " statements, " << r.corridas << " refused runs, "
            << r.parciales.size() << " broken\n";
  return r;
}

Escritura EnGDB() {
  Escritura e;
  e.conexion = []() -> ado::Connection& { return gDB().gCnn; };
  return e;
}

}  // namespace Barrido
