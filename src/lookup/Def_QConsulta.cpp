/*
 * Turns a bare table name into the select that a lookup dialog runs, and gives the caller back the
 * value the user picked. A chain of rules fills in the columns first, then the select is built and
 * handed to the shared lookup service, either as the statement to run or as a fallback for a table
 * without a mask record. The four texts are read and written in place, so the returned column's
 * name goes in and the chosen value comes out of the same variable.
 */
#include "lookup/Def_QConsulta.h"

#include "app/KTStuffContable.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/util/Utilidades.h"

#include <QFileInfo>

namespace Def_QConsulta {

namespace {

constexpr Qt::CaseSensitivity CI = Qt::CaseInsensitive;

bool Es(const QString& a, const char* b) { return a.compare(QLatin1String(b), CI) == 0; }
bool EsAlguna(const QString& a, std::initializer_list<const char*> nombres) {
  for (const char* n : nombres)
    if (Es(a, n)) return true;
  return false;
}
// "ID" and the name from `desde` (0-based), one final "S" removed when asked.
QString Clave(const QString& tabla, int desde, bool quitarS) {
  // The key keeps the letters as the caller typed them: "V_TA_Bancos" from 5 gives "Bancos", then
  // "IDBanco", while "TA_Deposito" from 3 gives "IDDeposito".
  QString parte = tabla.mid(desde);
  if (quitarS && parte.endsWith(QLatin1Char('S'), CI)) parte.chop(1);
  return QStringLiteral("ID") + parte;
}

}  // namespace

// The order of the rules matters: the exact names come before the three- and six-letter prefixes,
// which would otherwise take them and give them a different key column.
void AplicarDefinicion(QString& Tabla, QString& CamposVisibles, QString& CampoDevuelto, QString& CampoDescripcion) {
  auto fijar = [&](const QString& visibles, const QString& devuelto, const QString& descripcion) {
    CamposVisibles = visibles;
    CampoDevuelto = devuelto;
    CampoDescripcion = descripcion;
  };
  const QString t = Tabla;
  // The prefix rules compare with a plain ==, so upper case here is what makes them ignore case as
  // Es does.
  const QString tres = t.left(3).toUpper();
  const QString seis = t.left(6).toUpper();
  // The one rule that also changes Tabla, so the caller gets the other name back. No rule matches
  // that new name, so a second pass leaves everything as it is.
  if (EsAlguna(t, {"TA_COMPROBANTES", "V_TA_Cpte"})) {
    Tabla = QStringLiteral("VT_TA_Cpte");
    fijar(QStringLiteral("Descripcion"), QStringLiteral("Codigo"), QString());
  } else if (Es(t, "V_TA_PERCEPCION")) {
    fijar(QStringLiteral("DESCRIPCION"), QStringLiteral("IDPERCEPCION"), QString());
  } else if (Es(t, "V_TA_RETENCIONES")) {
    fijar(QStringLiteral("DESCRIPCION"), QStringLiteral("IDRETENCION"), QString());
  } else if (Es(t, "V_TA_UNIDADNEGOCIO")) {
    fijar(QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"), QString());
  } else if (Es(t, "V_ta_PoliticaPrecios")) {
    fijar(QStringLiteral("Descripcion"), QStringLiteral("codigo"), QString());
  } else if (Es(t, "V_TA_CATEGORIAARTICULO")) {
    fijar(QStringLiteral("DESCRIPCION"), QStringLiteral("idcategoria"), QString());
  } else if (EsAlguna(t, {"V_TA_Cajas", "V_TA_Bancos", "V_TA_MotivoVta", "V_TA_MotivoCpra", "V_TA_Deposito",
                          "V_TA_Tecnicos", "V_TA_Tareas", "V_TA_Unidad", "V_TA_TipoArticulo", "V_TA_Rubros",
                          "V_TA_MotivoStock", "V_TA_CPRA_VTA", "V_TA_CATEGORIA", "V_TA_DESTINO", "V_TA_ORIGEN"})) {
    // The general key comes first and the next three lines replace it where the column breaks the
    // pattern: V_TA_Cajas would give "IDCaja", but its key keeps the S.
    QString devuelto = Clave(t, 5, true);
    if (Es(t, "V_TA_CPRA_VTA")) devuelto = QStringLiteral("IDCOND_CPRA_VTA");
    if (Es(t, "V_TA_TipoArticulo")) devuelto = QStringLiteral("IDTIPO");
    if (Es(t, "V_TA_Cajas")) devuelto = QStringLiteral("IDCajas");
    fijar(Es(t, "V_TA_Tecnicos") ? QStringLiteral("NOMBRE") : QStringLiteral("DESCRIPCION"), devuelto, QString());
  } else if (EsAlguna(t, {"P_TA_NIVELESTUDIO", "P_TA_CONOCIMIENTOS", "P_TA_Categorizacion", "P_TA_CentroMedico",
                          "P_TA_FormasDePago", "P_MA_Empresas", "P_TA_ZONARESIDENCIA", "P_TA_ObraSocial",
                          "P_TA_MotivoEgreso", "P_TA_Grupos", "P_TA_EstadoBusqueda", "P_TA_Areas", "P_TA_IDIOMAS",
                          "P_TA_TITULOs", "P_TA_ESTADOPOSTULANTE", "P_TA_Parentesco", "P_TA_EstadoCivil"})) {
    // P_TA_Areas keeps its S ("IDAreas"); the rest of the group drops one if there is one, as
    // P_MA_Empresas does to give "IDEmpresa".
    fijar(Es(t, "P_MA_Empresas") ? QStringLiteral("NombreEmpresa") : QStringLiteral("Descripcion"),
          Clave(t, 5, !Es(t, "P_TA_Areas")), QString());
  } else if (Es(t, "P_SINDICATOS")) {
    fijar(QStringLiteral("Descripcion"), QStringLiteral("IdSindicato"), QString());
  } else if (Es(t, "P_TA_Funciones")) {
    fijar(QStringLiteral("DESCRIPCION"), Clave(t, 5, false), QString());
  } else if (EsAlguna(t, {"TA_Categoria", "TA_Deposito", "TA_MotivoStock", "TA_TipoArticulo", "TA_Rubros"})) {
    // These names start with "TA_" too, but their key is an ID column and not the CODIGO of the
    // prefix rule further down.
    fijar(QStringLiteral("DESCRIPCION"), Es(t, "TA_TipoArticulo") ? QStringLiteral("IDTIPO") : Clave(t, 3, true), QString());
  } else if (Es(t, "P_MA_Clientes")) {
    fijar(QStringLiteral("RAZON_SOCIAL"), QStringLiteral("IDCLIENTE"), QString());
  } else if (Es(t, "TA_Cpte")) {
    fijar(QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION"));
  } else if (Es(t, "V_TA_VENDEDORES")) {
    fijar(QStringLiteral("NOMBRE"), QStringLiteral("idvendedor"), QStringLiteral("NOMBRE"));
  } else if (Es(t, "V_MA_ARTICULOS")) {
    fijar(QStringLiteral("DESCRIPCION"), Clave(t, 5, true), QStringLiteral("DESCRIPCION"));
  } else if (Es(t, "V_MV_COTIZAR")) {
    fijar(QStringLiteral("COT_OBSERVACIONES"), QStringLiteral("IDARTICULO"), QStringLiteral("COT_OBSERVACIONES"));
  } else if (Es(t, "MA_ARTICULOS")) {
    fijar(QStringLiteral("DESCRIPCION"), Clave(t, 3, true), QStringLiteral("DESCRIPCION"));
  } else if (Es(t, "MA_MODELOS")) {
    fijar(QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE"));
  } else if (Es(t, "MA_CHOFERES")) {
    fijar(QStringLiteral("APELLIDO"), QStringLiteral("CODIGO"), QStringLiteral("NOMBRES"));
  } else if (Es(t, "MA_DESTINATARIOS")) {
    fijar(QStringLiteral("NOMBRE"), QStringLiteral("CODIGO"), QStringLiteral("NOMBRE"));
  } else if (Es(t, "MA_VEHICULOS")) {
    fijar(QStringLiteral("PATENTE,TIPO_VEHICULO,MARCA,MODELO,TIPO"), QStringLiteral("PATENTE"), QStringLiteral("MODELO"));
  } else if (Es(t, "MV_EJERCICIOS")) {
    fijar(QStringLiteral("DESCRIPCION"), QStringLiteral("PERIODO"), QStringLiteral("DESCRIPCION"));
  } else if (Es(t, "TA_USUARIOS")) {
    fijar(QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE"), QString());
  } else if (tres == QLatin1String("TA_")) {
    // Takes whatever "TA_" name the exact rules above left over.
    fijar(QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION"));
  } else if (tres == QLatin1String("MA_") &&
             (seis == QLatin1String("MA_PRO") || seis == QLatin1String("MA_VEN") || seis == QLatin1String("MA_TRA") ||
              seis == QLatin1String("MA_CON") || seis == QLatin1String("MA_AGE"))) {
    // Must stay ahead of the general "MA_" rule, which would ask these tables for Descripcion
    // instead of Razon_Social.
    fijar(QStringLiteral("Razon_Social"), QStringLiteral("Codigo"), QStringLiteral("Razon_Social"));
  } else if (seis == QLatin1String("MA_CLI")) {
    fijar(QStringLiteral("Razon_Social"), QStringLiteral("Codigo"), QStringLiteral("Codigo_sucursal"));
  } else if (tres == QLatin1String("MA_")) {
    fijar(QStringLiteral("Descripcion"), QStringLiteral("Codigo"), QStringLiteral("Descripcion"));
  } else if (seis == QLatin1String("[MA_VE")) {
    // A name in brackets has "[MA" as its first three letters, so the "MA_" rules above cannot
    // take it and the bracket is part of this test.
    fijar(QStringLiteral("nombre"), QStringLiteral("Codigo"), QStringLiteral("nombre"));
  } else if (seis == QLatin1String("MV_PRO")) {
    fijar(QStringLiteral("ASUNTO"), QStringLiteral("ID"), QStringLiteral("ASUNTO"));
  }
}

// Looks at the disk on each call, so a mask file that appears or goes while the program runs
// counts from the next lookup.
bool UsaMascaras() {
  const QString ruta = Utilidades::ConBarra(KTStuffContable::CarpetaPrograma()) + QStringLiteral("consultas.tvr");
  if (Lib_ClsCons3::ResolverArchivo(ruta).isEmpty()) return false;
  const QString programa = KTStuffContable::NombrePrograma();
  for (const char* hermano : {"zopran", "ZRL", "TVTRANS"})
    if (programa.compare(QLatin1String(hermano), CI) == 0) return false;
  return true;
}

namespace {
// The condition as the end of a statement: " WHERE " and it, or nothing.
QString Donde(const QString& condicion) {
  // The trim only decides whether there is a condition; the text itself is appended untouched.
  return condicion.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicion;
}
}  // namespace

void QConsulta(QString& Tabla, QString& CamposVisibles, QString& CampoDevuelto, QString& CampoDescripcion,
               bool MostrarConsulta, const QString& Where) {
  // Has to run before either statement is built, since both use the table and columns it sets.
  AplicarDefinicion(Tabla, CamposVisibles, CampoDevuelto, CampoDescripcion);
  Lib_ClsCons3& c = gConsulta();
  if (UsaMascaras()) {
    // Replaces whatever column the caller named, as no rule above covers these two views.
    if (Es(Tabla, "VT_CLIENTES") || Es(Tabla, "VT_PROVEEDORES")) CampoDevuelto = QStringLiteral("CODIGO");
    // Only a fallback: the service receives the bare table name, and uses this text when it finds
    // no mask record for it.
    const QString sentencia = QStringLiteral("select ") + CamposVisibles + QLatin1Char(',') + CampoDevuelto +
                              QStringLiteral(" from ") + Tabla + Donde(Where);
    // Set before each search, because the service clears it once a dialog has closed.
    c.CampoDevuelto = CampoDevuelto;
    // Locals, because the service writes the search column and the condition back through these
    // pointers and Where is const.
    QString campo;
    QString condicion = Where;
    c.ConsultaSearch(Tabla, nullptr, QString(), &campo, &condicion, sentencia, false, QString());
  } else {
    // By now the definition has been applied, so a caller that only wants the table's columns has
    // them. The mask branch does not look at this flag.
    if (!MostrarConsulta) return;
    // The result is "select  * ,CODIGO from ...", and the caller sees the " * " too.
    if (CamposVisibles.trimmed().isEmpty()) CamposVisibles = QStringLiteral(" * ");
    c.CampoDevuelto = CampoDevuelto;
    // A text containing "select" is taken as a finished statement, so no row limit is added and
    // the condition must already be in it.
    c.ConsultaSearch(QStringLiteral("select ") + CamposVisibles + QLatin1Char(',') + CampoDevuelto +
                     QStringLiteral(" from ") + Tabla + Donde(Where));
  }
  // Copied at once, since the service is shared and the next lookup overwrites its value.
  const Variant v = c.ValorDevuelto;
  const QString texto = v.IsNull() || v.IsEmpty() ? QString() : v.ToString();
  CampoDevuelto = texto.isEmpty() ? QString() : texto;
}

}  // namespace Def_QConsulta
