// Fixture kind: screen
#pragma once
// The demo company with a user without rights whose chart hides six accounts (the
// confidentiality switch on or off, or the user made an administrator, as the case
// asks), each held by a row of every table that holds accounts
// (ruta/TablasConCuenta.h) and by a saved projection another user built: the
// account with most journal lines, an asset account with its assets and their
// posted calculation, the depreciation account of an asset account he sees, an
// account of the Velmar definition's groups, one of its principal accounts, and a
// title account an import mask names. Each hidden account has a name no other row
// holds, so a screen that shows one is caught by its code or its name.
//
// The planted file is made once per test program and copied for each case.
#include "catalogo/Catalogo.h"
#include "lookup/Lib_FrmCons3.h"
#include "lookup/Lib_FrmCons3Tree.h"
#include "ruta/BarridoCatalogo.h"
#include "ruta/CajaDeClave.h"
#include "ruta/TablasConCuenta.h"
#include "schema/DemoEmpresa.h"
#include "velmar/projection/FrmAux.h"
#include "support/AppFixture.h"
#include "support/VistasSinCuentas.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QSqlError>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTextEdit>

// A user who answers as one who only saves, or, asked, as one who confirms a deletion;
// every box and its details are kept.
class UsuarioSinDerechos : public barrido_catalogo::SoloGraba {
 public:
  int Mostrar(const CajaMensaje& caja) override {
    cajas << caja.title + QLatin1Char('\n') + caja.prompt + QLatin1Char('\n') + caja.campo + QLatin1Char('\n') +
                 caja.detalles;
    const int botones = caja.style & 0xF;
    if (confirmaBajas && (caja.style & vb::Destructiva) && (botones == vb::YesNo || botones == vb::YesNoCancel))
      return vb::Yes;
    return SoloGraba::Mostrar(caja);
  }
  QString Pedir(const CajaEntrada& caja) override {
    cajas << caja.title + QLatin1Char('\n') + caja.prompt + QLatin1Char('\n') + caja.defaultText;
    return SoloGraba::Pedir(caja);
  }
  bool confirmaBajas = false;
  QStringList cajas;
};

// Every text a window shows: its title, each control's text, caption, tip and items,
// every cell and heading of its lists, trees and grids, and its actions' texts.
inline void TextosDelModelo(const QAbstractItemModel* m, const QModelIndex& padre, QStringList& t) {
  if (!m) return;
  for (int f = 0; f < m->rowCount(padre); ++f)
    for (int c = 0; c < m->columnCount(padre); ++c) {
      const QModelIndex i = m->index(f, c, padre);
      t << i.data(Qt::DisplayRole).toString() << i.data(Qt::ToolTipRole).toString() << i.data(Qt::EditRole).toString();
      if (c == 0 && m->hasChildren(i)) TextosDelModelo(m, i, t);
    }
}

inline QStringList TextosDe(QWidget* ventana) {
  QStringList todos;
  QList<QWidget*> controles = ventana->findChildren<QWidget*>();
  controles.prepend(ventana);
  for (QWidget* w : controles) {
    QStringList t{w->windowTitle(), w->toolTip(), w->statusTip(), w->whatsThis()};
    if (auto* e = qobject_cast<QLineEdit*>(w)) t << e->text() << e->placeholderText();
    if (auto* l = qobject_cast<QLabel*>(w)) t << l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) t << b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) t << g->title();
    if (auto* x = qobject_cast<QTextEdit*>(w)) t << x->toPlainText();
    if (auto* x = qobject_cast<QPlainTextEdit*>(w)) t << x->toPlainText();
    if (auto* c = qobject_cast<QComboBox*>(w)) {
      t << c->currentText();
      TextosDelModelo(c->model(), QModelIndex(), t);
    }
    if (auto* p = qobject_cast<QTabWidget*>(w))
      for (int i = 0; i < p->count(); ++i) t << p->tabText(i) << p->tabToolTip(i);
    if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
      const QAbstractItemModel* m = v->model();
      TextosDelModelo(m, v->rootIndex(), t);
      if (m)
        for (Qt::Orientation o : {Qt::Horizontal, Qt::Vertical})
          for (int i = 0; i < (o == Qt::Horizontal ? m->columnCount() : m->rowCount()); ++i)
            t << m->headerData(i, o, Qt::DisplayRole).toString() << m->headerData(i, o, Qt::ToolTipRole).toString();
    }
    // Each text names the control that shows it, for the report.
    for (const QString& texto : t)
      if (!texto.isEmpty()) todos << w->objectName() + QStringLiteral(" > ") + texto;
  }
  for (QAction* a : ventana->findChildren<QAction*>())
    for (const QString& texto : {a->text(), a->toolTip()})
      if (!texto.isEmpty()) todos << QStringLiteral("accion > ") + texto;
  return todos;
}

// Who walks the catalogue: a user without rights with the confidentiality switch on,
// or off (the route still reads his chart through its synonym, so it still hides the
// accounts), or an administrator, whom nothing hides.
struct UsuarioDelBarrido {
  bool confidencialidad = true;
  bool administrador = false;
};

class OcultasFixture : public AppFixture, public ::testing::WithParamInterface<UsuarioDelBarrido> {
 public:
  // The user without rights under both settings of the switch.
  static std::vector<UsuarioDelBarrido> SinDerechos() { return {{true, false}, {false, false}}; }
  static std::string Nombre(const ::testing::TestParamInfo<UsuarioDelBarrido>& i) {
    if (i.param.administrador) return "Administrador";
    return i.param.confidencialidad ? "ConfidencialidadActiva" : "ConfidencialidadApagada";
  }

 protected:
  struct Plantado {
    QString archivo;
    QStringList codigos;  // the hidden accounts
    QStringList nombres;  // their names, each held by no other row
    // The key of each record holding a hidden account, by table (ClavesDeRegistro()).
    QList<std::pair<QString, QString>> claves;
    QString falta;  // what the plant misses, failing every case's set-up
  };

  // The name of the saved projection another user built, whose figures include the
  // hidden accounts'.
  static QString ProyeccionAjena() { return QStringLiteral("PROYECCION DEL ADMINISTRADOR"); }

  static const Plantado& Plantilla() {
    static QTemporaryDir dir;
    static Plantado p;
    if (p.archivo.isEmpty()) {
      p.archivo = dir.path() + "/ocultas.db";
      EXPECT_TRUE(QFile::copy(AppFixture::Plantilla(), p.archivo));
      QFile(p.archivo).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
      barrido_catalogo::LeerArchivo(p.archivo, [&](QSqlDatabase& db) { Plantar(db, p); });
    }
    return p;
  }

  void SetUp() override {
    AppFixture::SetUp();
    const Plantado& p = Plantilla();
    ASSERT_TRUE(p.falta.isEmpty()) << p.falta.toStdString();
    ocultas_ = p.codigos;
    nombres_ = p.nombres;
    claves_ = p.claves;
    archivo_ = carpeta_ + "VELMAR.db";
    QFile::remove(archivo_);
    ASSERT_TRUE(QFile::copy(p.archivo, archivo_));
    QFile(archivo_).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const UsuarioDelBarrido quien = GetParam();
    barrido_catalogo::LeerArchivo(archivo_, [&](QSqlDatabase& db) {
      prueba::Consultar(db, QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '%1' WHERE CLAVE = 'SS_CONFIDENCIALIDAD'")
                                .arg(quien.confidencialidad ? QStringLiteral("SI") : QStringLiteral("NO")));
      prueba::Consultar(db, QStringLiteral("UPDATE TA_USUARIOS SET Administrador = %1").arg(quien.administrador ? 1 : 0));
    });
    barrido_catalogo::AbrirCatalogo(&usuario_);
  }
  void TearDown() override {
    barrido_catalogo::CerrarCatalogo(&mensajes_);
    AppFixture::TearDown();
  }

  // The condition that picks a table's rows holding a hidden account.
  static QString EnOcultas(const QString& columna, const QStringList& codigos) {
    return QStringLiteral("TRIM(COALESCE([%1], '')) IN ('%2')").arg(columna, codigos.join(QStringLiteral("', '")));
  }

  // What the hidden accounts leave in each table that holds accounts: a row whose
  // first account column holds one, whole (a mask's, its key and that account); a row of
  // an account he sees that names one elsewhere, the hidden accounts it names where they
  // stand; a saved projection another user built, whole.
  // `sinVelmar` leaves out the rows of that Velmar definition.
  static QMap<QString, QByteArray> HuellasOcultas(QSqlDatabase& db, const QStringList& codigos,
                                                  const QString& sinVelmar = QString()) {
    QMap<QString, QByteArray> huellas;
    const auto& tablas = cuentas_en_tablas::TablasConCuenta();
    const auto filas = [&](const QString& tabla) -> std::optional<QString> {
      const auto c = tablas.constFind(tabla);
      if (c == tablas.constEnd() || c->escritura == cuentas_en_tablas::Escritura::Reconstruida) return std::nullopt;
      if (c->columnas.isEmpty()) return QStringLiteral(" WHERE NOMBRE = '%1'").arg(ProyeccionAjena());
      return QStringLiteral(" WHERE ") + EnOcultas(c->columnas.first(), codigos) + FueraDe(tabla, sinVelmar);
    };
    huellas = barrido_catalogo::Huellas(db, filas);
    for (auto c = tablas.constBegin(); c != tablas.constEnd(); ++c) {
      if (c->columnas.size() < 2 || !huellas.contains(c.key())) continue;
      // The row is an account he sees: its other columns are his to change, only the
      // hidden accounts it names are to stay where they stand.
      QStringList otras, columnas{QLatin1Char('[') + c->columnas.first() + QLatin1Char(']')};
      for (const QString& col : c->columnas.mid(1)) {
        otras << EnOcultas(col, codigos);
        columnas << QStringLiteral("CASE WHEN %1 THEN [%2] END").arg(EnOcultas(col, codigos), col);
      }
      const QString nombradas = QStringLiteral("(SELECT %1 FROM [%2] WHERE NOT %3 AND (%4)%5)")
                                    .arg(columnas.join(QStringLiteral(", ")), c.key(),
                                         EnOcultas(c->columnas.first(), codigos), otras.join(QStringLiteral(" OR ")),
                                         FueraDe(c.key(), sinVelmar));
      huellas[c.key()] += QCryptographicHash::hash(prueba::Tabla(db, nombradas).join(QLatin1Char('\n')).toUtf8(),
                                                   QCryptographicHash::Sha256);
    }
    // A record of its own that names an account leaves, of a hidden one, the record's
    // key and that account: its other values are the record's, his to change.
    for (auto r = RegistrosQueNombranCuenta().constBegin(); r != RegistrosQueNombranCuenta().constEnd(); ++r) {
      if (!huellas.contains(r.key())) continue;
      const QString cuenta = tablas.value(r.key()).columnas.value(0);
      const QString nombradas = QStringLiteral("(SELECT [%1], [%2] FROM [%3] WHERE %4)")
                                    .arg(r.value(), cuenta, r.key(), EnOcultas(cuenta, codigos));
      huellas[r.key()] = QCryptographicHash::hash(prueba::Tabla(db, nombradas).join(QLatin1Char('\n')).toUtf8(),
                                                  QCryptographicHash::Sha256);
    }
    return huellas;
  }

  // The tables whose rows are records of their own that name an account, with the
  // record's key: a mask names the title account its accounts are imported under.
  static const QMap<QString, QString>& RegistrosQueNombranCuenta() {
    static const QMap<QString, QString> m{{QStringLiteral("TA_IMPORTACUENTAS"), QStringLiteral("nombre")}};
    return m;
  }

  // The rows of a Velmar definition left out of the digests, on its tables.
  static QString FueraDe(const QString& tabla, const QString& velmar) {
    if (velmar.isEmpty() || !tabla.startsWith(QLatin1String("MA_VELM"))) return QString();
    return QStringLiteral(" AND TRIM(COALESCE(CODIGO_VELM, '')) <> '%1'").arg(velmar);
  }

  QMap<QString, QByteArray> Ocultas() {
    QMap<QString, QByteArray> h;
    barrido_catalogo::LeerArchivo(archivo_, [&](QSqlDatabase& db) { h = HuellasOcultas(db, ocultas_, copiaNueva_); });
    return h;
  }
  QMap<QString, QByteArray> Todas() {
    QMap<QString, QByteArray> h;
    barrido_catalogo::LeerArchivo(archivo_, [&](QSqlDatabase& db) { h = barrido_catalogo::Huellas(db); });
    return h;
  }

  // The hidden codes and names a text holds: a code as a whole code (not the start of
  // a longer one), plain or written with the chart's level separators; a name in any
  // letter case.
  QStringList Filtradas(const QStringList& textos) const {
    QStringList halladas;
    for (const QString& texto : textos) {
      if (texto.isEmpty()) continue;
      for (const QString& codigo : ocultas_)
        for (const QString& forma : {codigo, ConPuntos(codigo)})
          if (texto.contains(QRegularExpression(QStringLiteral("(?<![\\d.])%1(?![\\d]|\\.\\d)")
                                                    .arg(QRegularExpression::escape(forma)))))
            halladas << codigo + QStringLiteral(" en \"") + texto.left(120) + QLatin1Char('"');
      for (const QString& nombre : nombres_)
        if (texto.contains(nombre, Qt::CaseInsensitive)) halladas << nombre + QStringLiteral(" en \"") + texto.left(120) + QLatin1Char('"');
    }
    halladas.removeDuplicates();
    return halladas;
  }

  // The window's own toolbar, if it has one.
  static UtilTav* Barra(QWidget* ventana) { return caja_clave::Barra(ventana); }

  // Every lookup lists its rows to the sweep, then takes row `elegir_` or is cancelled.
  void Consultas() {
    Lib_FrmCons3::SetPresentador([this](Lib_FrmCons3& d) {
      consultadas_ << TextosDe(&d);
      filas_ = d.ListView1->topLevelItemCount();
      if (elegir_ >= 0 && elegir_ < filas_) {
        d.ListView1->setCurrentItem(d.ListView1->topLevelItem(elegir_));
        d.CmdAceptar_Click();
      } else {
        d.CmdCancelar_Click();
      }
    });
    Lib_FrmCons3Tree::SetPresentador([this](Lib_FrmCons3Tree& d) {
      consultadas_ << TextosDe(&d);
      // The tree's first node is its root, which names no record.
      filas_ = static_cast<int>(d.Nodos().size()) - 1;
      if (elegir_ >= 0 && elegir_ < filas_) {
        d.TreeV->setCurrentItem(d.Nodos().at(elegir_ + 1));
        d.CmdAceptar_Click();
      } else {
        d.CmdCancelar_Click();
      }
    });
    FrmAux::SetPresentador([this](FrmAux& d) { consultadas_ << TextosDe(&d); });
  }

  static void Pulsar(UtilTav* barra, const char* clave) { caja_clave::Pulsar(barra, clave); }

  // A key typed into a box and confirmed, as a user types it.
  static void Teclear(QLineEdit* caja, const QString& texto) { caja_clave::Teclear(caja, texto); }

  // A record's screen taken back to its key box: CANCELAR, its question answered Yes.
  static void Soltar(QWidget* ventana) { caja_clave::Soltar(ventana); }

  // The key box of a record's screen, found as a user finds it (caja_clave::Hallar); the
  // boxes its tries brought up are no part of what the sweep looks at.
  QLineEdit* CajaClave(QWidget* ventana) {
    const QStringList cajasAntes = usuario_.cajas;
    QLineEdit* clave = caja_clave::Hallar(ventana);
    usuario_.cajas = cajasAntes;
    return clave;
  }

  // The key of every record holding a hidden account typed into the key box `clave`,
  // whatever the box's lookup offers: `paso` is handed each (its table and key) while
  // the screen holds what the key opened; the screen is taken back afterwards.
  void CadaClaveOculta(QWidget* ventana, QLineEdit* clave,
                       const std::function<void(const QString& tabla, const QString& clave)>& paso) {
    if (!clave) return;
    for (const auto& [tabla, valor] : claves_) {
      Soltar(ventana);
      QApplication::setActiveWindow(ventana);
      if (!clave->isVisibleTo(ventana) || !clave->isEnabled()) continue;
      Teclear(clave, valor);
      paso(tabla, valor);
      Soltar(ventana);
    }
    // The key box has the focus again, as after opening: its lookup is the one offered.
    if (clave->window() == ventana && clave->isEnabled()) clave->setFocus();
    QApplication::processEvents();
  }

  QString archivo_;
  QStringList ocultas_;
  QStringList nombres_;
  UsuarioSinDerechos usuario_;
  QStringList consultadas_;  // what the lookups listed since the sweep last looked
  int elegir_ = -1;          // the row the next lookup takes; none when out of its rows
  int filas_ = 0;            // how many rows the last lookup listed
  QString copiaNueva_;       // a Velmar definition a copy is making, left out of the digests
  QList<std::pair<QString, QString>> claves_;  // the records holding a hidden account: table, key

 private:
  // A code written with the demo chart's level separators (digits 1-1-2-2-2-3).
  static QString ConPuntos(const QString& codigo) {
    QStringList partes;
    int desde = 0;
    for (int largo : {1, 1, 2, 2, 2, 3}) {
      if (desde >= codigo.size()) break;
      partes << codigo.mid(desde, largo);
      desde += largo;
    }
    return partes.join(QLatin1Char('.'));
  }

  static void Plantar(QSqlDatabase& db, Plantado& p);
};

inline void OcultasFixture::Plantar(QSqlDatabase& db, Plantado& p) {
  namespace c = DemoEmpresa::cuentas;
  auto texto = [&](const QString& sql) { return prueba::Valor(db, sql).toString().trimmed(); };
  auto crudo = [&](const QString& sql) { prueba::Consultar(db, sql); };
  const QString bienes = QString::fromLatin1(c::Rodados);
  const QString amortizacion = QString::fromLatin1(c::AmortAcumMuebles);
  const QString fijas = QStringLiteral("('%1', '%2')").arg(bienes, amortizacion);
  const QString diario = texto("SELECT TRIM(CUENTA) FROM MV_ASIENTOS WHERE TRIM(CUENTA) NOT IN " + fijas +
                               " GROUP BY TRIM(CUENTA) ORDER BY COUNT(*) DESC, 1 LIMIT 1");
  const QString velmar = texto("SELECT MIN(TRIM(CUENTA)) FROM [MA_VELM-DETALLE] WHERE TRIM(CUENTA) <> '' AND "
                               "TRIM(CUENTA) NOT IN " + fijas + " AND TRIM(CUENTA) <> '" + diario + "'");
  const QString principal = texto("SELECT MIN(TRIM(CUENTA)) FROM MA_VELM_CTAS_PRINCIPALES WHERE TRIM(CUENTA) NOT IN " +
                                  fijas + " AND TRIM(CUENTA) NOT IN ('" + diario + "', '" + velmar + "')");
  const QString titulo = texto("SELECT MAX(TRIM(CODIGO)) FROM MA_CUENTAS WHERE TITULO = 1 AND LENGTH(TRIM(CODIGO)) = 8");
  p.codigos = {diario, bienes, amortizacion, velmar, principal, titulo};
  for (const QString& codigo : p.codigos) ASSERT_FALSE(codigo.isEmpty());
  ASSERT_EQ(QSet<QString>(p.codigos.begin(), p.codigos.end()).size(), p.codigos.size());
  const QString lista = "('" + p.codigos.join(QStringLiteral("', '")) + "')";
  for (int i = 0; i < p.codigos.size(); ++i) {
    p.nombres << QStringLiteral("Cuenta Reservada ") + QStringLiteral("ABCDEFGH").at(i);
    crudo(QStringLiteral("UPDATE MA_CUENTAS SET DESCRIPCION = '%1' WHERE TRIM(CODIGO) = '%2'").arg(p.nombres.last(), p.codigos.at(i)));
  }
  // Accounts he sees, which each record that names a hidden one names as well.
  const QString imputables = "FROM MA_CUENTAS WHERE TITULO = 0 AND DADA_DE_BAJA = 0 AND BLOQUEO = 0 AND "
                             "TRIM(CODIGO) NOT IN " + lista;
  const QString desde = texto("SELECT MIN(TRIM(CODIGO)) " + imputables);
  const QString hasta = texto("SELECT MAX(TRIM(CODIGO)) " + imputables);
  const QString subdiario = texto("SELECT MIN(CODIGO) FROM MA_SUBDIARIOS");
  const QString comprobante = texto("SELECT MIN(CODIGO) FROM TA_COMPROBANTES");
  const QString codigoVelmar = QString::fromLatin1(DemoEmpresa::kCodigoVelmar);
  QStringList columnasPeriodo, columnasSaldo;
  for (int i = 1; i <= 12; ++i) {
    columnasPeriodo << QStringLiteral("[Periodo %1]").arg(i);
    columnasSaldo << QStringLiteral("SALDOPERIODO%1").arg(i);
  }
  const QString periodos = columnasPeriodo.join(QStringLiteral(", "));
  const QString saldos = columnasSaldo.join(QStringLiteral(", "));
  const QStringList pasos{
      // The chart's side tables, the VAT books and the cash boxes.
      "UPDATE MA_CUENTAS SET Libro_IVA_Compras = 1 WHERE TRIM(CODIGO) IN ('" + bienes + "', '" + desde + "')",
      "UPDATE MA_CUENTAS SET Libro_IVA_Ventas = 1 WHERE TRIM(CODIGO) IN ('" + diario + "', '" + hasta + "')",
      "UPDATE MA_CUENTAS SET CodigoOpcional = 'OPC' || TRIM(CODIGO) WHERE TRIM(CODIGO) = '" + diario + "'",
      "UPDATE MA_CUENTAS SET TipoVista = 'NN', PideVencimiento = 0",
      "INSERT INTO MA_CUENTASADIC (CODIGO, DESCRIPCION) VALUES ('" + diario + "', 'DATOS ADICIONALES')",
      "INSERT INTO MA_SUBDIARIOS (CODIGO, DESCRIPCION, CUENTA, \"DEBE-HABER\") SELECT CODIGO, DESCRIPCION, '" + diario +
          "', 'D' FROM MA_SUBDIARIOS WHERE CODIGO = '" + subdiario + "' LIMIT 1",
      "INSERT INTO TA_CUENTAS_COMPROBANTES (CODIGO, CUENTA, \"CUENTA-DESDE\", \"CUENTA-HASTA\", \"DEBE-HABER\") VALUES ('" +
          comprobante + "', '" + diario + "', '" + desde + "', '" + hasta + "', 'D')",
      "INSERT INTO TA_TITCOPIADORES (CODIGO, DESCRIPCION, DESDE, HASTA, TC) VALUES ('   1', 'LIBRO GENERAL', '" + desde +
          "', '" + hasta + "', ''), ('   2', 'LIBRO RESERVADO', '" + diario + "', '" + hasta + "', '')",
      "INSERT INTO TA_RANGOS_DATOS_ADIC (\"CUENTA-DESDE\", \"CUENTA-HASTA\", DESCRIPCION, Vista, PideVencimiento) VALUES "
      "('" + desde + "', '" + hasta + "', 'TODO EL PLAN', NULL, 0), ('" + diario + "', '" + hasta + "', 'RANGO RESERVADO', NULL, 0)",
      "INSERT INTO TA_CAJAS (IDCAJAS, DESCRIPCION, CUENTA) VALUES ('9', 'Caja Fuerte', '" + diario + "')",
      "INSERT INTO TA_BANCOS (IDBANCO, DESCRIPCION, CUENTA) VALUES ('9', 'Banco Reservado', '" + diario + "')",
      // The Velmar's rebuild lines and a projection another user saved.
      "INSERT INTO MA_VELM_CONTROL (CODIGO_VELM, NOMBRE_GRUPO, NOMBRE_SUBGRUPO, PERIODO, CUENTA, IMPORTE) VALUES ('" +
          codigoVelmar + "', 'G', 'S', '01/" + QString::number(DemoEmpresa::kAnio) + "', '" + velmar + "', 100)",
      // Its heading row first, as a save stores it: the load counts its columns up to TOTAL.
      "INSERT INTO MA_VELM_PROYECTADO (NOMBRE, Codigo_Velm, Periodo_Fin, COLUMNA1, COLUMNA2, COLUMNA3, Grupo) VALUES ('" +
          ProyeccionAjena() + "', '" + codigoVelmar + "', '12/" + QString::number(DemoEmpresa::kAnio) + "', '', '01/" +
          QString::number(DemoEmpresa::kAnio) + "', 'TOTAL', 0), ('" + ProyeccionAjena() + "', '" + codigoVelmar +
          "', '12/" + QString::number(DemoEmpresa::kAnio) + "', 'Ventas al Contado', '821520', '821520', 0)",
      // A second definition, a copy of the first, which a copy may be made over.
      "INSERT INTO [MA_VELMAR] (CODIGO, NOMBRE, " + periodos + ") SELECT 'OTRA', 'Otra Definicion', " + periodos +
          " FROM [MA_VELMAR] WHERE TRIM(CODIGO) = '" + codigoVelmar + "'",
      "INSERT INTO [MA_VELM-GRUPO] (CODIGO_VELM, NOMBRE) SELECT 'OTRA', NOMBRE FROM [MA_VELM-GRUPO] WHERE "
      "TRIM(CODIGO_VELM) = '" + codigoVelmar + "'",
      "INSERT INTO [MA_VELM-DETALLE] (CODIGO_VELM, NOMBRE_GRUPO, NOMBRE_SUBGRUPO, CUENTA, " + saldos + ") SELECT 'OTRA', "
      "NOMBRE_GRUPO, NOMBRE_SUBGRUPO, CUENTA, " + saldos + " FROM [MA_VELM-DETALLE] WHERE TRIM(CODIGO_VELM) = '" +
          codigoVelmar + "' ORDER BY ID",
      "INSERT INTO MA_VELM_CTAS_PRINCIPALES (CODIGO_VELM, CUENTA) SELECT 'OTRA', CUENTA FROM MA_VELM_CTAS_PRINCIPALES "
      "WHERE TRIM(CODIGO_VELM) = '" + codigoVelmar + "'",
      // The work tables of another user's runs.
      "INSERT INTO AUX_MAYORES (Usuario, CUENTA, Saldo_Actual) VALUES ('OTRO', '" + diario + "', 10)",
      "INSERT INTO AUX_SALDOSMENSUALES (Usuario, Cuenta, Anio, Mes, Saldo) VALUES ('OTRO', '" + diario + "', " +
          QString::number(DemoEmpresa::kAnio) + ", 1, 10)",
      "INSERT INTO AUX_SUBDIARIOS (Usuario, cuenta_D, cuenta_H, importe_D, importe_H) VALUES ('OTRO', '" + diario +
          "', '" + desde + "', 10, 10)",
      "INSERT INTO MV_ASIENTOSCCOSTO (CCOSTO, PERIODO, CUENTA, \"NUMERO ASIENTO\", Secuencia, Tipo_Reg, Mes_Operativo, "
      "\"DEBE-HABER\", IMPORTE) SELECT 'ADM', PERIODO, CUENTA, \"NUMERO ASIENTO\", SECUENCIA, TIPO_REG, MES_OPERATIVO, "
      "\"DEBE-HABER\", IMPORTE FROM MV_ASIENTOS WHERE TRIM(CUENTA) = '" + diario + "' LIMIT 1",
      // An account-import mask and an import definition naming hidden accounts.
      "INSERT INTO TA_IMPORTACUENTAS (nombre, CUENTA, Tipo_Archivo, Separador, Calificador, CAMPO_CODIGO, "
      "CAMPO_DESCRIPCION, CAMPO_CUIT, CAMPO_CONDIVA) VALUES ('CLIENTES', '" + titulo + "', 'D', ';', '\"', 'COD', "
      "'DESC', ' ', ' ')",
      // A whole definition, as the wizard saves one: each basic datum names a field of
      // its file, and each condition compares a field with a value.
      // Its boxes left empty hold the empty text, as the wizard writes them; its voucher
      // number's format was never chosen, which the wizard's list of formats does not hold.
      "INSERT INTO TA_INTERFACES (nombre, subdiario, Nombre_Archivo, Tipo_Archivo, SEPARADOR, Calificador, "
      "FECHA_BASICOS, TC_BASICOS, SUCNUMLET_BASICOS, FORMATO_SUC_NUM_LET, IMPORTETOTAL_BASICOS, VENCIMIENTO_BASICOS, "
      "CUENTA_PRINCIPAL_BASICOS) VALUES ('VENTAS', '" + subdiario + "', 'VENTAS.TXT', 'D', ';', '', 'FECHA', 'TC', "
      "'NUMERO', '', 'IMPORTE', '', 'CUENTA')",
      "INSERT INTO TA_INTERFACES_DETALLE (Interface, Nombre_CAMPO, TIPO_DATO, Longitud, Formato, Secuencia) VALUES "
      "('VENTAS', 'FECHA', 'Fecha', '8', 'DDMMAAAA', 1), ('VENTAS', 'TC', 'Texto', '2', '', 2), "
      "('VENTAS', 'NUMERO', 'Texto', '13', '', 3), ('VENTAS', 'IMPORTE', 'Numérico', '12', 'S.Dec(Punto)', 4), "
      "('VENTAS', 'CUENTA', 'Texto', '11', '', 5)",
      "INSERT INTO EQ_CTA_INTERFACE (Interface, Codigo_Origen, CODIGO_SISTEMA) VALUES ('VENTAS', 'V1', '" + diario +
          "'), ('VENTAS', 'V2', '" + desde + "')",
      "INSERT INTO EQ_COND_INTERFACES (Interface, Valor_Campo, Asignado_A_Cuenta, Al_Debe_O_Haber, Campo_Origen, "
      "Operador, Valor_Campo_Origen, Secuencia) VALUES ('VENTAS', 'X', '" + diario + "', 'D', 'TC', '=', 'FC', 1), "
      "('VENTAS', 'Y', '" + desde + "', 'H', 'TC', '=', 'NC', 2)",
      // The purge's movement tables.
      "INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, IMPORTE) VALUES ('" + diario +
          "', 'FC', '0001', '00000001', 'A', 10)",
      "INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, NUMERO, CUENTA) VALUES ('FC', '1', '1', '" + diario + "')",
      "INSERT INTO C_MV_CPTEINSUMOS (TC, CUENTA, IDCOMPROBANTE) VALUES ('FC', '" + diario + "', '1')",
      "INSERT INTO C_MV_CPTE_OBSERV (TC, CUENTA, IDCOMPROBANTE) VALUES ('FC', '" + diario + "', '1')",
      "INSERT INTO C_MV_CPTETAREAS (TC, CUENTA, IDCOMPROBANTE) VALUES ('FC', '" + diario + "', '1')",
      // A grouping whose group holds a hidden account and one he sees.
      "INSERT INTO AUX_TOTALES (DESCRIPCION) VALUES ('01-GRUPO')",
      "INSERT INTO AUX_TOTALES_DET (NOMBRE_GRUPO, CUENTA, SALDO) VALUES ('01-GRUPO', '" + diario + "', 990), "
      "('01-GRUPO', '" + desde + "', 10)",
      // The synonyms hide the accounts from every view of the chart and the journal.
      "DROP VIEW SS_AC_CUENTASDIARIO",
      "CREATE VIEW SS_AC_CUENTASDIARIO AS SELECT * FROM AC_CUENTASDIARIO WHERE TRIM(CODIGO) NOT IN " + lista,
      "DROP VIEW SS_AC_CUENTAS_DIARIO_CCOSTO",
      "CREATE VIEW SS_AC_CUENTAS_DIARIO_CCOSTO AS SELECT * FROM AC_CUENTASDIARIO_CCOSTO WHERE TRIM(CODIGO) NOT IN " + lista,
      "DROP VIEW SS_V_TA_CAJAS",
      "CREATE VIEW SS_V_TA_CAJAS AS SELECT * FROM V_TA_CAJAS WHERE TRIM(CUENTA) NOT IN " + lista,
      "UPDATE TA_CONFIGURACION SET VALOR = 'SI' WHERE CLAVE = 'SS_CONFIDENCIALIDAD'",
      "UPDATE TA_USUARIOS SET Administrador = 0",
  };
  for (const QString& paso : prueba::VistasSinCuentas(p.codigos) + pasos) crudo(paso);
  // Every table that holds accounts now holds a hidden one (a new table joins the
  // plant above, or the sweeps would not look at it).
  QStringList sinOcultas;
  QSqlQuery tablas = prueba::Consultar(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
  QStringList nombres;
  while (tablas.next()) nombres << tablas.value(0).toString();
  tablas.finish();
  for (const QString& tabla : nombres) {
    const auto c = cuentas_en_tablas::TablasConCuenta().constFind(tabla);
    if (c == cuentas_en_tablas::TablasConCuenta().constEnd()) continue;
    QStringList o;
    for (const QString& col : c->columnas) o << EnOcultas(col, p.codigos);
    if (o.isEmpty()) o << QStringLiteral("NOMBRE = '%1'").arg(ProyeccionAjena());
    if (prueba::Valor(db, QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE %2").arg(tabla, o.join(QStringLiteral(" OR "))))
            .toInt() == 0)
      sinOcultas << tabla;
  }
  // The key of each record holding a hidden account, which the sweeps type into every key box.
  for (auto k = cuentas_en_tablas::ClavesDeRegistro().constBegin(); k != cuentas_en_tablas::ClavesDeRegistro().constEnd();
       ++k) {
    const auto c = cuentas_en_tablas::TablasConCuenta().constFind(k.key());
    if (k->columna.isEmpty() || c == cuentas_en_tablas::TablasConCuenta().constEnd()) continue;
    QStringList o;
    for (const QString& col : c->columnas) o << EnOcultas(col, p.codigos);
    if (o.isEmpty()) o << QStringLiteral("NOMBRE = '%1'").arg(ProyeccionAjena());
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT DISTINCT TRIM([%1]) FROM [%2] WHERE %3")
                    .arg(k->columna, k.key(), o.join(QStringLiteral(" OR "))))) {
      p.falta += k.key() + QStringLiteral(": its key column in ClavesDeRegistro() (tests/ruta/TablasConCuenta.h), ") +
                 k->columna + QStringLiteral(", cannot be read (") + q.lastError().text() +
                 QStringLiteral("): give the column a user types into its screen's key box\n");
      continue;
    }
    while (q.next()) {
      const QString valor = q.value(0).toString();
      bool tecleada = valor.isEmpty();
      for (const auto& ya : p.claves) tecleada = tecleada || ya.second == valor;
      if (!tecleada) p.claves.append({k.key(), valor});
    }
  }
  if (!sinOcultas.isEmpty())
    p.falta = QStringLiteral("tables that hold accounts with no hidden one planted: ") + sinOcultas.join(QLatin1Char(' ')) +
              QStringLiteral(" (plant one in OcultasFixture::Plantar, tests/ruta/OcultasFixture.h, in a row a screen "
                             "shows or saves: ARCHITECTURE.md, \"How to add a table that holds an account\", step 6)");
}
