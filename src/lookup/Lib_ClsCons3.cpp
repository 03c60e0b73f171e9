/*
 * Runs the program's lookup dialogs through one shared service object. A search turns a table name
 * or a select into the final statement, shows it in a grid or a tree, and leaves the outcome in
 * ValorDevuelto and Valores, to be read before the next search replaces it. CampoDevuelto and
 * Checks are set by the caller beforehand and are cleared once a dialog has been shown. The
 * pickers reuse the grid dialog with rows added by hand and no statement. Instalar connects the
 * service to the hooks through which other code asks for lookups.
 */
#include "lookup/Lib_ClsCons3.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/EstadoPrograma.h"

#include "app/KTStuffContable.h"
#include "data/DB_Dll.h"
#include "data/CuentasOcultas.h"
#include "lookup/Lib_FrmCons3.h"
#include "lookup/Lib_FrmCons3Tree.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Mensajes.h"
#include "platform/util/ArchivosIni.h"
#include "platform/util/Utilidades.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTextStream>
#include <cmath>
#include <memory>

namespace {

constexpr Qt::CaseSensitivity CI = Qt::CaseInsensitive;

// The service reports no error of its own: a failing step is skipped.
template <typename F>
void Saltando(F&& paso) {
  // A throw drops the rest of that step, while what it did before the throw stays. How statements
  // are grouped into one call therefore decides what is lost together.
  try {
    paso();
  } catch (...) {
    ErrorIgnorado(Q_FUNC_INFO);
  }
}

// A setting that cannot be read comes back empty, and the callers turn that into their defaults.
QString LeerCfg(const QString& clave) {
  QString valor;
  Saltando([&] { valor = KTStuffContable::Cfg(clave); });
  return valor;
}

// A static inside a function is built on first use, so the service can be asked for at any point
// of the start-up.
std::unique_ptr<Lib_ClsCons3>& Instancia() {
  static std::unique_ptr<Lib_ClsCons3> instancia;
  return instancia;
}

// The table's own alias where a column of the list is read through it.
const QString kAliasTabla = QStringLiteral("CONS_T");

// A column of the list as the lookup reads it. The chart's depreciation accounts name
// other accounts: for a user the confidentiality narrows, one his chart hides reads
// blank, so its code never reaches the grid while the row he sees still does.
QString ColumnaDeLista(const QString& nombre, bool& conAlias) {
  static const QStringList deOtraCuenta{QStringLiteral("CODIGO_DEPREC_ACUMULADA"),
                                        QStringLiteral("CODIGO_DEPREC_EJERCICIO")};
  // conAlias is only ever raised, not lowered, so one such column is enough to give the whole
  // statement its alias.
  if (!deOtraCuenta.contains(nombre, CI) || !CuentasOcultas::PlanAcotado()) return nombre;
  conAlias = true;
  const QString columna = kAliasTabla + QLatin1Char('.') + nombre;
  // The AS keeps the column's own name in the result: the row reads "CASE WHEN ... THEN CONS_T.X
  // ELSE '' END AS X".
  return QStringLiteral("CASE WHEN ") + CuentasOcultas::CuentaVisible(columna) + QStringLiteral(" THEN ") + columna +
         QStringLiteral(" ELSE '' END AS ") + nombre;
}

}  // namespace

// Built on first use and again after a reset. The static registers the reset only once, however
// often the service is asked for.
Lib_ClsCons3& gConsulta() {
  auto& i = Instancia();
  if (!i) i = std::make_unique<Lib_ClsCons3>();
  static const bool unido = EstadoPrograma::Unir(ResetGConsulta);
  (void)unido;
  return *i;
}

// Destroys the object, so a reference obtained from gConsulta() must not be kept across this call.
void ResetGConsulta() { Instancia().reset(); }

// These settings are read once per object; a changed value shows only after ResetGConsulta and the
// next use.
Lib_ClsCons3::Lib_ClsCons3() {
  MuestraStock = LeerCfg(QStringLiteral("MostrarStockenConsultas"));
  Variant* niveles[] = {&StkNivel1, &StkNivel2, &StkNivel3, &StkNivel4};
  for (int i = 0; i < 4; ++i) {
    // The settings are numbered from 1 to 4. A missing one becomes the number 0, a present one
    // stays text.
    const QString v = LeerCfg(QStringLiteral("Stk_Nivel%1").arg(i + 1));
    *niveles[i] = v.isEmpty() ? Variant(0) : Variant(v);
  }
  CfgUsaConsultaLIKE = LeerCfg(QStringLiteral("UsaConsultaLike")).compare(QStringLiteral("SI"), CI) == 0;
}

Lib_ClsCons3::~Lib_ClsCons3() = default;

// Reads the number at the start of the setting: "250 filas" gives 250, "2.5" gives 2 and "3.5"
// gives 4. An empty text, "-5" and "0.5", which rounds to 0, all give 1000.
int Lib_ClsCons3::LimiteFilas(const QString& valor) {
  static const QRegularExpression numero(QStringLiteral("^\\s*(\\d+(?:\\.\\d*)?)"));
  const auto m = numero.match(valor);
  double n = m.hasMatch() ? m.captured(1).toDouble() : 0.0;
  n = std::nearbyint(n);  // the default rounding mode takes halves to the even number
  // The upper bound is tested before the cast, as converting a double outside the range of int is
  // undefined.
  if (n <= 0 || n > 2147483647.0) return 1000;
  return static_cast<int>(n);
}

// Tries the path as given, then the same folder ignoring case, and last the bare file name through
// ArchivosIni. The returned path can therefore be in another folder than the one asked for.
QString Lib_ClsCons3::ResolverArchivo(const QString& ruta) {
  if (ruta.trimmed().isEmpty()) return QString();
  const QFileInfo fi(ruta);
  if (fi.isFile()) return ruta;
  const QDir carpeta = fi.absoluteDir();
  if (carpeta.exists()) {
    // Needed where the file system tells cases apart: "consultas.tvr" also finds "CONSULTAS.TVR".
    for (const QString& nombre : carpeta.entryList(QDir::Files))
      if (nombre.compare(fi.fileName(), CI) == 0) return carpeta.filePath(nombre);
  }
  return ArchivosIni::RutaArchivo(fi.fileName());
}

std::optional<RegMascaraConsulta> Lib_ClsCons3::BuscarMascara(const QString& ruta, const QString& tabla) {
  // The file is a run of records of this fixed size, without separators. Counted from 0, the table
  // name is in bytes 100 to 199, the fields in 200 to 699 and the condition in 700 to 1199; the
  // other bytes are not used.
  constexpr int kLargo = 1202;
  QFile f(ruta);
  if (ruta.isEmpty() || !f.open(QIODevice::ReadOnly)) return std::nullopt;
  const QString buscada = tabla.trimmed();
  auto limpiar = [](const QByteArray& bytes) {
    // Latin-1 makes one character of each byte, so any byte can be read without a decoding error.
    QString t = QString::fromLatin1(bytes);
    t = Utilidades::QuitarCaracteres(t, QString(QChar(0)), QString(QChar(0xFF)));
    return t.trimmed();
  };
  while (!f.atEnd()) {
    QByteArray reg = f.read(kLargo);
    if (reg.isEmpty()) break;
    // A short last record is filled up, so that each field can still be cut at its offset.
    if (reg.size() < kLargo) reg.append(QByteArray(kLargo - reg.size(), '\0'));
    const QString t = limpiar(reg.mid(100, 100));
    // The first record with the table's name wins; later ones with the same name are not reached.
    if (t.compare(buscada, CI) != 0) continue;
    RegMascaraConsulta r;
    r.Tabla = t;
    // Fields are stored between bars: "|CODIGO|NOMBRE|" becomes ",CODIGO,NOMBRE," and, without the
    // outer commas, "CODIGO,NOMBRE".
    QString campos = Utilidades::Reemplazar(QString::fromLatin1(reg.mid(200, 500)), QStringLiteral("|"),
                                            QStringLiteral(",")).trimmed();
    if (campos.startsWith(QLatin1Char(','))) campos.remove(0, 1);
    if (campos.endsWith(QLatin1Char(','))) campos.chop(1);
    r.Campos = campos;
    r.Condicion = limpiar(reg.mid(700, 500));
    return r;
  }
  return std::nullopt;
}

// Tries its sources in a fixed order: a ready select, the table's mask record, the caller's
// optional statement, and last the columns read from the table itself. CampoBusqueda and Where are
// changed in place, and the caller gets them back as used.
QString Lib_ClsCons3::ArmarSentencia(const QString& SQL, QString& CampoBusqueda, QString& Where,
                                     const QString& SentenciaOpcional, bool& faltaConfigurar) {
  faltaConfigurar = false;
  // Makes one term of the condition: "A=1 OR B=2" becomes " (A=1 OR B=2) ". One that already opens
  // with a parenthesis is left alone.
  if (Where.trimmed().size() > 1 && !Where.startsWith(QLatin1Char('(')))
    Where = QStringLiteral(" (") + Where + QStringLiteral(") ");
  // Read for each statement, so a new limit applies from the next lookup. A ready select does not
  // get it.
  const int n = LimiteFilas(LeerCfg(QStringLiteral("TopConsArt")));
  const QString top = QStringLiteral("SELECT TOP ") + QString::number(n) + QLatin1Char(' ');

  // The word anywhere in the text makes it a statement; anything else is taken as a table name.
  if (SQL.contains(QStringLiteral("SELECT"), CI)) {
    QString sql = SQL;
    // Text that already says VT_MA_ARTICULOS does not contain the shorter name, so it is not
    // replaced twice.
    if (sql.contains(QStringLiteral("V_MA_ARTICULOS"), CI))
      sql = Utilidades::ReemplazarTexto(sql, QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("VT_MA_ARTICULOS"));
    if (Where.trimmed().isEmpty()) return sql;
    // The condition goes at the very end, so a select passed together with one must have no WHERE
    // or ORDER BY of its own.
    if (!Where.contains(QStringLiteral("WHERE"), CI)) Where = QStringLiteral(" WHERE ") + Where;
    return sql + Where;
  }

  if (gUsarMascarasConsultas) {
    std::optional<RegMascaraConsulta> reg;
    // A mask file that is missing or fails to read leaves reg empty, and the search goes on with
    // the sources below.
    Saltando([&] { reg = BuscarMascara(ResolverArchivo(gRutaMascaraConsultas), SQL); });
    if (reg) {
      QString tabla = reg->Tabla;
      QString lista = reg->Campos;
      if (lista.trimmed().isEmpty()) lista = QStringLiteral("*");
      if (CampoBusqueda.isEmpty()) {
        // The first listed column becomes the search column. Without a comma, as with "*", none
        // can be picked, and the operator is told to configure the table.
        const int coma = lista.indexOf(QLatin1Char(','));
        if (coma < 0) {
          faltaConfigurar = true;
          return QString();
        }
        CampoBusqueda = lista.left(coma);
      }
      QString condicion = reg->Condicion;
      // The record's own condition outranks the caller's, which is used only when the record has
      // none.
      if (condicion.trimmed().isEmpty() && !Where.trimmed().isEmpty()) condicion = Where;
      if (tabla.compare(QStringLiteral("VT_PROVEEDORES"), CI) == 0 ||
          tabla.compare(QStringLiteral("VT_CLIENTES"), CI) == 0) {
        // The default filter applies only when neither the record nor the caller gave a condition.
        if (condicion.trimmed().isEmpty()) condicion = QStringLiteral("Dada_De_Baja = 0");
      } else if (tabla.compare(QStringLiteral("V_MA_ARTICULOS"), CI) == 0) {
        // Renamed only after the record was found, because the record is looked up by the name the
        // caller gave.
        tabla = QStringLiteral("VT_MA_ARTICULOS");
        if (condicion.trimmed().isEmpty()) condicion = QStringLiteral("SUSPENDIDO = 0");
      }
      const QString wherePieza = condicion.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ");
      if (!CampoBusqueda.isEmpty())
        return top + lista + QStringLiteral(" FROM ") + tabla + QStringLiteral("  with(nolock) ") + wherePieza +
               condicion + QStringLiteral(" ORDER BY ") + CampoBusqueda;
      return top + lista + QStringLiteral(" FROM ") + tabla + QStringLiteral(" with(nolock) ") + wherePieza + condicion;
    }
  }

  // The table's own columns.
  if (!SentenciaOpcional.isEmpty()) return SentenciaOpcional;
  QString lista;
  bool conAlias = false;
  if (SQL.trimmed().compare(QStringLiteral("V_TA_DEPOSITO"), CI) == 0) {
    lista = QStringLiteral("Descripcion,IdDeposito,UnidadNegocio");
    // Overrides a search column given by the caller, and the list is fixed, so the table is not
    // probed.
    CampoBusqueda = QStringLiteral("IDDEPOSITO");
  } else {
    // Only these two views list their ID and time stamp columns; for other tables they are left
    // out.
    const bool vistaConId = SQL.trimmed().compare(QStringLiteral("v_mv_mutuales"), CI) == 0 ||
                            SQL.trimmed().compare(QStringLiteral("V_MV_TROPA_STOCK"), CI) == 0;
    // If the probe fails, the columns gathered so far are used, or " * " when there are none.
    Saltando([&] {
      ado::Recordset rs;
      // One row is enough, since only the names of the columns are read.
      gDB().AbrirRecordset(QStringLiteral("select top 1 * from ") + SQL, rs, nullptr, 0, 1, -1, true);
      if (!rs.IsOpen()) return;
      const int cuenta = rs.Fields().Count();
      // Each column goes in front of the list, so the order is reversed. CODIGO, DESCRIPCION,
      // ACTIVO ends as "ACTIVO,DESCRIPCION,CODIGO," with DESCRIPCION as the search column: CODIGO
      // was taken for being first, then replaced, and ACTIVO does not displace it.
      for (int i = 0; i < cuenta; ++i) {
        const QString nombre = rs.Fields()[i].Name();
        const QString leida = ColumnaDeLista(nombre, conAlias);
        const QString mayus = nombre.toUpper();
        // Taken before the list grows, so it is true for the first column listed.
        const bool antes = lista.trimmed().isEmpty();
        if (mayus == QLatin1String("ID") || mayus == QLatin1String("FECHAHORA_MODIFICACION") ||
            mayus == QLatin1String("FECHAHORA_GRABACION")) {
          if (!vistaConId) continue;
          lista = leida + QLatin1Char(',') + lista;
          CampoBusqueda = nombre;
        } else if (mayus == QLatin1String("DESCRIPCION") || mayus == QLatin1String("NOMBRE") ||
                   mayus == QLatin1String("DETALLE")) {
          lista = leida + QLatin1Char(',') + lista;
          // The plain name and not the CASE expression, because it ends up in the ORDER BY. If
          // several of these columns exist, the last one wins.
          CampoBusqueda = nombre;
        } else {
          lista = leida + QLatin1Char(',') + lista;
          if (antes) CampoBusqueda = nombre;
        }
      }
      gDB().CierraRecordset(rs);
    });
  }
  if (lista.trimmed().isEmpty())
    lista = QStringLiteral(" * ");
  else if (lista.endsWith(QLatin1Char(',')))
    lista.chop(1);
  // The added blank separates the condition from the WHERE and vanishes in the test for an empty
  // one.
  const QString condicion = QStringLiteral(" ") + Where;
  const QString wherePieza = condicion.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ");
  // The alias is added only when some column is read through it.
  const QString origen = conAlias ? SQL.trimmed() + QLatin1Char(' ') + kAliasTabla : SQL;
  return top + lista + QStringLiteral(" FROM ") + origen + wherePieza + condicion + QStringLiteral(" ORDER BY ") +
         CampoBusqueda;
}

void Lib_ClsCons3::ConsultaSearch(const QString& SQL, QStringList* CmpsDevueltosArg, const QString& Clave,
                                  QString* CampoBusqueda, QString* Where, const QString& SentenciaOpcional,
                                  bool TreeView, const QString& ValoresDefault) {
  // Working copies let the caller pass null for either text; the final values are written back
  // below when there is a pointer.
  QString campo = CampoBusqueda ? *CampoBusqueda : QString();
  QString condicion = Where ? *Where : QString();
  bool falta = false;
  QString sentencia;
  Saltando([&] { sentencia = ArmarSentencia(SQL, campo, condicion, SentenciaOpcional, falta); });
  if (CampoBusqueda) *CampoBusqueda = campo;
  if (Where) *Where = condicion;
  if (falta) {
    MsgBox(QStringLiteral("Debe configurar la consulta para esta tabla"), vb::Information | vb::OKOnly,
           QStringLiteral("Aviso al operador"));
    ValorDevuelto = QString();
    return;
  }

  if (!TreeView) {
    auto f = std::make_unique<Lib_FrmCons3>();
    Saltando([&] {
      f->StkNivel1 = StkNivel1;
      f->StkNivel2 = StkNivel2;
      f->StkNivel3 = StkNivel3;
      f->StkNivel4 = StkNivel4;
      f->MuestraStock = MuestraStock;
      f->CfgUsaConsultaLIKE = CfgUsaConsultaLIKE;
      // True only when the statement sets no order of its own.
      f->OrdenarPorLwv = !sentencia.contains(QStringLiteral("ORDER BY"), CI);
      f->FiltroInicial = Clave;
      f->CampoBusqueda = campo;
      // Filled from the program's connection when empty, and then kept for later searches.
      if (gConnString.isEmpty()) gConnString = gDB().gConnString;
      f->SQL = sentencia;
      f->gConnString = gConnString;
      f->CampoDevuelto = CampoDevuelto;
      f->CheckBoxes = Checks;
      f->UsaCantidades = UsaCantidades;
      f->ValoresDefault = ValoresDefault;
    });
    // Emptied before the dialog runs, so an earlier search's picks cannot pass for this one's.
    Valores.reset();
    Cantidades.reset();
    if (CmpsDevueltosArg)
      f->CmpsDevueltos = *CmpsDevueltosArg;
    else
      f->CmpsDevueltos.reset();
    f->Valores.reset();
    f->Cantidades.reset();
    // Loading comes after the statement, connection and options are in place, since the dialog
    // works from them.
    Saltando([&] { f->Cargar(); });
    if (Checks) {
      // Touching the list loads the dialog, so the rows ValoresDefault ticked lose
      // their marks before it shows.
      Saltando([&] {
        for (int i = 0; i < f->ListView1->topLevelItemCount(); ++i)
          f->ListView1->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
      });
    }
    Saltando([&] { f->Mostrar(); });
    // Check boxes are asked for one search at a time; the next caller must set this again.
    Checks = false;
    // The results are copied out before the dialog is unloaded and destroyed.
    Valores = f->Valores;
    Cantidades = f->Cantidades;
    ValorDevuelto = f->ValorDevuelto;
    f->CampoDevuelto.clear();
    f->Valores.reset();
    f->Cantidades.reset();
    Saltando([&] { f->Descargar(); });
  } else {
    // The tree takes just the statement, the returned column and the check boxes; the initial
    // filter, default values and quantities belong to the grid.
    auto t = std::make_unique<Lib_FrmCons3Tree>();
    t->SQL = sentencia;
    t->CampoDevuelto = CampoDevuelto;
    t->CheckBoxes = Checks;
    Valores.reset();
    Saltando([&] { t->Cargar(); });
    Saltando([&] { t->Mostrar(); });
    ValorDevuelto = t->ValorDevuelto;
    Valores = t->Valores;
    Checks = false;
  }
  CampoDevuelto.clear();
  // The caller's list comes back empty, so the extra values must be read from Valores.
  if (CmpsDevueltosArg) CmpsDevueltosArg->clear();
}

// --- Pickers ------------------------------------------------------------------------------

QString Lib_ClsCons3::MostrarPicker(Lib_FrmCons3& f, const QString& Titulo, int largo) {
  Saltando([&] {
    const int anchoPantalla = QApplication::primaryScreen()->availableGeometry().width();
    // Each letter counts 120 twips: at 15 twips a pixel, 40 letters give 320 pixels. Multiplying
    // first keeps the integer division from losing the remainder early.
    const int ancho = largo * 120 / Lib_FrmCons3::kTwipsPorPixel;
    f.resize(ancho < anchoPantalla ? ancho : anchoPantalla, f.height());
  });
  Saltando([&] { f.Mostrar(); });
  // Read from the dialog and not from the service, so a picker leaves the service's ValorDevuelto
  // alone.
  const Variant v = f.ValorDevuelto;
  Q_UNUSED(Titulo);
  QString texto;
  Saltando([&] { texto = Utilidades::NoNuloTexto(v); });
  return texto;
}

namespace {
// Must run before rows are added, as it loads the dialog and sets up its single column.
void PrepararPicker(Lib_FrmCons3& f, const QString& Titulo, bool checks) {
  f.Cargar();  // no statement: only the empty list and its collections
  f.setWindowTitle(Titulo);
  f.CmdNueva->hide();
  f.OrdenarPorLwv = true;
  f.SQL.clear();
  f.gConnString.clear();
  // The same text heads the only column, so the returned field and the column go by one name.
  f.CampoDevuelto = Titulo;
  f.CheckBoxes = checks;
  const int ancho = f.ListView1->width();
  f.CmbSearch[0]->resize(ancho, f.CmbSearch[0]->height());
  f.ListView1->setColumnCount(1);
  f.ListView1->setHeaderLabels({Titulo});
  f.ListView1->setColumnWidth(0, ancho);
}
}  // namespace

// The first letter of each option is its mark and is not shown: "1Norte" gives a ticked "Norte",
// "0Sur" an unticked "Sur". The ticked result is left in Valores; the returned text is empty in
// each case.
QString Lib_ClsCons3::CheckOpciones(const QString& Titulo, const QStringList& Opc) {
  Lib_FrmCons3 f;
  PrepararPicker(f, Titulo, true);
  // Starting from the title keeps the window wide enough for it when the options are shorter.
  int largo = Titulo.size();
  for (const QString& o : Opc) {
    const FilaConsulta fila = f.ListView1->AgregarFila({o.mid(1)});
    fila->setCheckState(0, o.startsWith(QLatin1Char('1')) ? Qt::Checked : Qt::Unchecked);
    largo = std::max<int>(largo, o.size());
  }
  MostrarPicker(f, Titulo, largo);
  // Copied while the dialog still exists, because f goes away with this method.
  Valores = f.Valores;
  f.Descargar();
  return QString();
}

// Returns the picked option as text, or an empty text when nothing was picked.
QString Lib_ClsCons3::MenuOpciones(const QString& Titulo, const QStringList& Opc) {
  Lib_FrmCons3 f;
  PrepararPicker(f, Titulo, false);
  int largo = Titulo.size();
  for (const QString& o : Opc) {
    f.ListView1->AgregarFila({o});
    largo = std::max<int>(largo, o.size());
  }
  const QString r = MostrarPicker(f, Titulo, largo);
  f.Descargar();
  return r;
}

// Offers each line of a text file as an option, blank lines included. A missing file gives a
// message and an empty result.
QString Lib_ClsCons3::ConsultaDesdeArchivo(const QString& Titulo, const QString& QueArchivo) {
  if (!KTStuffContable::ExisteArchivo(QueArchivo)) {
    MsgBox(QStringLiteral("No existe el archivo ") + QueArchivo + QStringLiteral(" que desea consultar consulta "),
           vb::OKOnly, QApplication::applicationName());
    return QString();
  }
  Lib_FrmCons3 f;
  PrepararPicker(f, Titulo, false);
  int largo = Titulo.size();
  QFile archivo(QueArchivo);
  // A file that exists but cannot be opened shows an empty list.
  if (archivo.open(QIODevice::ReadOnly | QIODevice::Text)) {
    QTextStream in(&archivo);
    while (!in.atEnd()) {
      const QString linea = in.readLine();
      f.ListView1->AgregarFila({linea});
      largo = std::max<int>(largo, linea.size());
    }
  }
  const QString r = MostrarPicker(f, Titulo, largo);
  f.Descargar();
  return r;
}

// --- The program around the service ---------------------------------------------------------

void Lib_ClsCons3::Instalar() {
  // Each hook asks for the service when it is called instead of keeping a reference, so it goes on
  // working after a reset.
  KTStuffContable::SetPreparadorConsultas([](const QString& connString, const QString& rutaMascaras) {
    Lib_ClsCons3& c = gConsulta();
    c.gConnString = connString;
    c.gUsarMascarasConsultas = true;
    c.gRutaMascaraConsultas = rutaMascaras;
  });
  KTStuffContable::SetBuscadorConsultas([](const QString& sql, const QString& where, const QString& campo) {
    Lib_ClsCons3& c = gConsulta();
    c.CampoDevuelto = campo;
    // A copy, because the search writes the condition back as it used it.
    QString condicion = where;
    c.ConsultaSearch(sql, nullptr, QString(), nullptr, &condicion);
    return Utilidades::NoNuloTexto(c.ValorDevuelto).trimmed();
  });
  // The fields work both ways: they bring in column names and take away the chosen values. On a
  // false result they keep the names.
  DB_Dll::SelectorGrilla = [](const QString& sentencia, QString& campo1, const QString& conexion, QString* campo2,
                              QString* campo3) {
    Lib_ClsCons3& c = gConsulta();
    QStringList extras;
    // Only the fields actually passed are asked for, so a position in extras need not match the
    // parameter's number.
    for (QString* campo : {campo2, campo3})
      if (campo) extras << *campo;
    c.CampoDevuelto = campo1;
    // A connection given here stays on the service for later searches; an empty one leaves the
    // current connection.
    if (!conexion.isEmpty()) c.gConnString = conexion;
    c.ConsultaSearch(sentencia, extras.isEmpty() ? nullptr : &extras);
    // A cancel, the close box or no selected row all leave the value empty.
    const QString valor = Utilidades::NoNuloTexto(c.ValorDevuelto);
    // Blanks alone count as no choice, but a real value is handed over untrimmed.
    if (valor.trimmed().isEmpty()) return false;
    campo1 = valor;
    // The extra values come from here, as the search has emptied extras by now.
    const QStringList valores = c.Valores.value_or(QStringList());
    // Moves on only for fields that were passed: with campo2 null, the first value goes to campo3.
    // A field without a matching value stays as it was.
    int i = 0;
    for (QString* campo : {campo2, campo3}) {
      if (!campo) continue;
      if (i < valores.size()) *campo = valores[i];
      ++i;
    }
    return true;
  };
}
