// Test kind: unit
// A screen left out of the catalogue escapes every sweep that walks it (the unchanged
// save, the hidden accounts, the keys, the caret, 1366 pixels, the end of the
// program). Every window class of src/ (one that derives from QWidget, QDialog or
// QMainWindow, itself or through other classes of src/) is named in the bodies of
// RegistrarPantallas or Dialogos in src/catalogo/Catalogo.cpp, or listed below as a
// piece of a screen the catalogue names, with its reason.
#include "ArbolPlantado.h"
#include "support/PiezasCodigo.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>

namespace {

struct ParteDePantalla {
  const char* clase;
  const char* pantalla;  // the screen the catalogue names that shows it
  const char* motivo;
};

const QList<ParteDePantalla> kPartes = {
    {"PantallaInicioProvisional", "FrmVelmar",
     "stands in the start-up table for the definition editor until the catalogue registers FrmVelmar under its name"},
    {"PantallaEdicion", "FrmVelmar", "the common base of the edit screens, each registered"},
    {"DialogoTildes", "Frm_LibrosIva", "the common base of Frm_LibrosIva and Frm_SubdiariosTC, both registered"},
    {"BarraBotones", "FrmTa_Bienes", "the toolbar's common base, a child of the screens that hold one"},
    {"UtilTav", "FrmTa_Bienes", "the toolbar the asset, publication and import screens hold"},
    {"Util001", "frmTA_RANGOS_DATOS_ADIC", "the toolbar of the ranges screen"},
    {"VentanaProgreso", "Progreso", "the progress service's window, which the catalogue's dialog \"Progreso\" opens"},
    {"Lib_FrmCons3Tree", "Lib_FrmCons3",
     "the lookup's tree form, which the lookup service opens instead of Lib_FrmCons3 for a statement of codes"},
    {"PaginaImportacion", "FrmTA_Importacion", "the common base of the import screen's tab pages"},
    {"PaginaImportacionDatos", "FrmTA_Importacion", "a tab page of the import screen"},
    {"PaginaImportacionDefinicion", "FrmTA_Importacion", "a tab page of the import screen"},
    {"PaginaImportacionEstructura", "FrmTA_Importacion", "a tab page of the import screen"},
    {"PaginaAsistente", "FrmTA_Interface", "the common base of the interface wizard's pages"},
    {"PaginaBasicos", "FrmTA_Interface", "a page of the interface wizard"},
    {"PaginaCondiciones", "FrmTA_Interface", "a page of the interface wizard"},
    {"PaginaDefinicion", "FrmTA_Interface", "a page of the interface wizard"},
    {"PaginaEquivalencias", "FrmTA_Interface", "a page of the interface wizard"},
    {"PaginaEstructura", "FrmTA_Interface", "a page of the interface wizard"},
};

QString Leer(const QString& ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Every window class the sources under raiz/src define, with the file that defines it;
// `basesDe` gets the bases each class of src/ names.
QMap<QString, QString> ClasesDeVentana(const QString& raiz, QMap<QString, QStringList>* basesDe = nullptr) {
  static const QStringList acceso{QStringLiteral("public"), QStringLiteral("protected"), QStringLiteral("private"),
                                  QStringLiteral("virtual")};
  QMap<QString, QStringList> bases;
  QMap<QString, QString> archivos;
  const QDir base(raiz);
  QDirIterator it(raiz + QStringLiteral("/src"), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString ruta = it.next();
    const QList<Pieza> p = Piezas(Leer(ruta));
    for (qsizetype i = 0; i + 2 < p.size(); ++i) {
      if (!(EsNombre(p, i, "class") || EsNombre(p, i, "struct")) || p[i + 1].tipo != Pieza::Nombre) continue;
      qsizetype k = i + 2 + (EsNombre(p, i + 2, "final") ? 1 : 0);
      if (!Es(p, k, ":")) continue;
      QStringList suyas;
      for (++k; k < p.size() && !Es(p, k, "{") && !Es(p, k, ";"); ++k)
        if (p[k].tipo == Pieza::Nombre && !acceso.contains(p[k].texto)) suyas << p[k].texto;
      if (!Es(p, k, "{")) continue;
      bases[p[i + 1].texto] += suyas;
      archivos[p[i + 1].texto] = base.relativeFilePath(ruta);
    }
  }
  if (basesDe) *basesDe = bases;
  QSet<QString> ventanas{QStringLiteral("QWidget"), QStringLiteral("QDialog"), QStringLiteral("QMainWindow")};
  QMap<QString, QString> halladas;
  for (bool nuevas = true; nuevas;) {
    nuevas = false;
    for (auto c = bases.constBegin(); c != bases.constEnd(); ++c)
      for (const QString& b : c.value())
        if (ventanas.contains(b) && !halladas.contains(c.key())) {
          ventanas.insert(c.key());
          halladas.insert(c.key(), archivos.value(c.key()));
          nuevas = true;
        }
  }
  return halladas;
}

// Every name the catalogue's screens and dialogs are built from: the names in the
// bodies of RegistrarPantallas and Dialogos ("A::B" gives A and B).
QSet<QString> Catalogados(const QString& raiz) {
  const QString texto = Leer(raiz + QStringLiteral("/src/catalogo/Catalogo.cpp"));
  const QList<Pieza> p = Piezas(texto);
  QSet<QString> nombres;
  for (const FuncionDefinida& f : FuncionesDefinidas(texto)) {
    const QString nombre = f.nombre.section(QStringLiteral("::"), -1);
    if (nombre != QLatin1String("RegistrarPantallas") && nombre != QLatin1String("Dialogos")) continue;
    for (const Pieza& x : p)
      if (x.tipo == Pieza::Nombre && x.posicion > f.cuerpo && x.posicion < f.fin)
        for (const QString& parte : x.texto.split(QStringLiteral("::"))) nombres.insert(parte);
  }
  return nombres;
}

// What to do about a window class the catalogue misses.
const QString kRegistrar = QStringLiteral(
    ": register it in RegistrarPantallas (a screen) or Dialogos (a dialog) there, or list it in kPartes of "
    "tests/capas/PantallasCatalogadasTest.cpp with the screen that shows it (ARCHITECTURE.md, \"How to add a screen\", "
    "steps 4 and 5)");

// Each window class under raiz/src the catalogue leaves out and `partes` does not
// name, each piece whose screen the catalogue leaves out, and each piece src/ no
// longer defines: one line each.
QStringList FueraDelCatalogo(const QString& raiz, const QList<ParteDePantalla>& partes) {
  const QMap<QString, QString> ventanas = ClasesDeVentana(raiz);
  const QSet<QString> catalogados = Catalogados(raiz);
  QStringList fuera;
  QSet<QString> listadas;
  for (const ParteDePantalla& parte : partes) {
    const QString clase = QLatin1String(parte.clase);
    listadas.insert(clase);
    if (!ventanas.contains(clase))
      fuera << QStringLiteral("%1: listed as a piece of %2, but src/ defines no window class of that name")
                   .arg(clase, QLatin1String(parte.pantalla));
    else if (!catalogados.contains(QLatin1String(parte.pantalla)))
      fuera << QStringLiteral("%1 %2: a piece of %3, which the catalogue does not name")
                   .arg(ventanas.value(clase), clase, QLatin1String(parte.pantalla));
  }
  for (auto v = ventanas.constBegin(); v != ventanas.constEnd(); ++v)
    if (!catalogados.contains(v.key()) && !listadas.contains(v.key()))
      fuera << QStringLiteral("%1 %2: a window class neither registered in src/catalogo/Catalogo.cpp nor listed as a "
                              "piece of a screen%3")
                   .arg(v.value(), v.key(), kRegistrar);
  return fuera;
}

TEST(PantallasCatalogadas, CadaVentanaDelProgramaEstaEnElCatalogoOEsParteDeUna) {
  const QString raiz = QStringLiteral(VELMAR_SOURCE_DIR);
  const QMap<QString, QString> ventanas = ClasesDeVentana(raiz);
  ASSERT_TRUE(ventanas.contains(QStringLiteral("FrmVelmar")) && ventanas.contains(QStringLiteral("FrmKT_About")))
      << "no window class read under " VELMAR_SOURCE_DIR "/src";
  ASSERT_TRUE(Catalogados(raiz).contains(QStringLiteral("FrmVelmar"))) << "no catalogue read";
  const QStringList fuera = FueraDelCatalogo(raiz, kPartes);
  EXPECT_TRUE(fuera.isEmpty()) << fuera.join(QLatin1Char('\n')).toStdString();
}

// Planted trees: a window class reached through a base of src/ and left out of the
// catalogue is named, as is one the catalogue only hooks up or names in a comment; a
// piece of an unnamed screen and a piece src/ no longer defines are named too.
TEST(PantallasCatalogadas, UnaVentanaPlantadaFueraDelCatalogoSeNombra) {
  const QString catalogo = QStringLiteral(
      "#include \"a/FrmUno.h\"\n"
      "namespace Catalogo {\n"
      "void RegistrarPantallas() {\n  Registrar(QStringLiteral(\"FrmUno\"), [] { return new FrmUno; });\n"
      "  // FrmTres comes later\n}\n"
      "void InstalarDialogos() { FrmCuatro::Instalar(); }\n"
      "QList<Dialogo> Dialogos() {\n  QList<Dialogo> l;\n  l << Directo<DlgDos>(QStringLiteral(\"DlgDos\"));\n"
      "  return l;\n}\n"
      "}  // namespace Catalogo\n");
  const char* const clases[][2] = {
      {"src/a/FrmUno.h", "#pragma once\n#include <QWidget>\nclass FrmUno : public QWidget {\n  Q_OBJECT\n};\n"},
      {"src/a/DlgDos.h", "class DlgDos final : public QDialog {};\n"},
      {"src/a/Pagina.h", "class Pagina : public QWidget {};\nclass Modelo : public QAbstractTableModel {};\n"},
      {"src/b/Base.h", "class Base : public QDialog {\n public:\n  Base();\n};\n"},
      {"src/b/FrmTres.h", "#include \"b/Base.h\"\nclass FrmTres : public Base, public Servicios {};\n"},
      {"src/b/FrmCuatro.cpp", "namespace {\nclass FrmCuatro : public QMainWindow {};\n}\n"},
  };
  const QList<ParteDePantalla> partes{{"Pagina", "FrmUno", "a page of FrmUno"}, {"Base", "DlgDos", "a base"}};
  const struct {
    QList<ParteDePantalla> partes;
    QStringList fuera;
  } casos[] = {
      {partes,
       {QStringLiteral("src/b/FrmCuatro.cpp FrmCuatro: a window class neither registered in src/catalogo/Catalogo.cpp "
                       "nor listed as a piece of a screen") + kRegistrar,
        QStringLiteral("src/b/FrmTres.h FrmTres: a window class neither registered in src/catalogo/Catalogo.cpp nor "
                       "listed as a piece of a screen") + kRegistrar}},
      {partes + QList<ParteDePantalla>{{"FrmTres", "FrmUno", "x"}, {"FrmCuatro", "DlgDos", "y"}}, {}},
      {QList<ParteDePantalla>{{"FrmTres", "FrmUno", "x"}, {"FrmCuatro", "DlgDos", "y"}, {"Base", "DlgDos", "a base"},
                              {"Pagina", "FrmCinco", "a page of a screen not registered"},
                              {"Vieja", "FrmUno", "no longer in src/"}},
       {"src/a/Pagina.h Pagina: a piece of FrmCinco, which the catalogue does not name",
        "Vieja: listed as a piece of FrmUno, but src/ defines no window class of that name"}},
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  planta::Escribir(dir.path(), QStringLiteral("src/catalogo/Catalogo.cpp"), catalogo);
  for (const auto& [ruta, texto] : clases) planta::Escribir(dir.path(), QLatin1String(ruta), QLatin1String(texto));
  for (const auto& c : casos)
    EXPECT_EQ(FueraDelCatalogo(dir.path(), c.partes).join(QLatin1Char('\n')).toStdString(),
              c.fuera.join(QLatin1Char('\n')).toStdString());
}

// --- How a registered screen starts its session --------------------------------------------

// Each screen RegistrarPantallas registers, with whether it is built as `[] { return new
// X; }` (it opens the session itself) or as `TrasIniciarSesion<X>()` (the catalogue opens
// it first), set against its own files (those of its folder whose names begin with its
// class's): one line for each that opens the session where it should not, or never
// where it should.
QStringList SesionesMalIniciadas(const QString& raiz) {
  const QString texto = Leer(raiz + QStringLiteral("/src/catalogo/Catalogo.cpp"));
  const QList<Pieza> p = Piezas(texto);
  QMap<QString, bool> propias;  // class, opens its own session
  for (const FuncionDefinida& f : FuncionesDefinidas(texto)) {
    if (f.nombre.section(QStringLiteral("::"), -1) != QLatin1String("RegistrarPantallas")) continue;
    for (qsizetype i = 0; i + 2 < p.size(); ++i) {
      if (p[i].posicion < f.cuerpo || p[i].posicion > f.fin) continue;
      if (EsNombre(p, i, "TrasIniciarSesion") && Es(p, i + 1, "<") && p[i + 2].tipo == Pieza::Nombre)
        propias.insert(p[i + 2].texto, false);
      if (EsNombre(p, i, "new") && p[i + 1].tipo == Pieza::Nombre && Es(p, i + 2, ";")) propias.insert(p[i + 1].texto, true);
    }
  }
  const QMap<QString, QString> ventanas = ClasesDeVentana(raiz);
  static const QRegularExpression inicia(QStringLiteral("(?<![\\w:])(?:KTStuffContable::)?IniciarSesion\\s*\\("));
  QStringList faltas;
  for (auto c = propias.constBegin(); c != propias.constEnd(); ++c) {
    const QFileInfo archivo(raiz + QLatin1Char('/') + ventanas.value(c.key()));
    bool abre = false;
    for (const QFileInfo& suyo : archivo.dir().entryInfoList({c.key() + QStringLiteral("*.cpp")}, QDir::Files))
      abre = abre || inicia.match(SinComentarios(Leer(suyo.filePath()))).hasMatch();
    if (c.value() && !abre)
      faltas << c.key() + QStringLiteral(": registered as [] { return new ") + c.key() +
                    QStringLiteral("; } in src/catalogo/Catalogo.cpp, yet its files never open the session: call "
                                   "KTStuffContable::IniciarSesion() first in its load, or register it as "
                                   "TrasIniciarSesion<") + c.key() +
                    QStringLiteral(">() (ARCHITECTURE.md, \"How to add a screen\", step 4)");
    if (!c.value() && abre)
      faltas << c.key() + QStringLiteral(": registered as TrasIniciarSesion<") + c.key() +
                    QStringLiteral(">() in src/catalogo/Catalogo.cpp, which opens the session before building it, yet "
                                   "its load opens it again: take KTStuffContable::IniciarSesion() out of its load, or "
                                   "register it as [] { return new ") + c.key() +
                    QStringLiteral("; } (ARCHITECTURE.md, \"How to add a screen\", step 4)");
  }
  return faltas;
}

TEST(PantallasCatalogadas, CadaPantallaIniciaSuSesionComoLaRegistraElCatalogo) {
  const QStringList faltas = SesionesMalIniciadas(QStringLiteral(VELMAR_SOURCE_DIR));
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
}

// Planted: a screen built plainly that never opens the session, and one built after
// the session that opens it again, are named; the two done right are not.
TEST(PantallasCatalogadas, UnaPantallaPlantadaQueIniciaMalSuSesionSeNombra) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  planta::Escribir(dir.path(), QStringLiteral("src/catalogo/Catalogo.cpp"),
                   QStringLiteral("namespace Catalogo {\nvoid RegistrarPantallas() {\n"
                                  "  Registrar(QStringLiteral(\"FrmUno\"), [] { return new FrmUno; });\n"
                                  "  Registrar(QStringLiteral(\"FrmDos\"), [] { return new FrmDos; });\n"
                                  "  Registrar(QStringLiteral(\"FrmTres\"), TrasIniciarSesion<FrmTres>());\n"
                                  "  Registrar(QStringLiteral(\"FrmCuatro\"), TrasIniciarSesion<FrmCuatro>());\n}\n}\n"));
  for (const char* clase : {"FrmUno", "FrmDos", "FrmTres", "FrmCuatro"})
    planta::Escribir(dir.path(), QStringLiteral("src/a/%1.h").arg(QLatin1String(clase)),
                     QStringLiteral("class %1 : public QWidget {};\n").arg(QLatin1String(clase)));
  planta::Escribir(dir.path(), QStringLiteral("src/a/FrmUno.cpp"), QStringLiteral("void FrmUno::Cargar() { KTStuffContable::IniciarSesion(); }\n"));
  planta::Escribir(dir.path(), QStringLiteral("src/a/FrmDosCarga.cpp"), QStringLiteral("void FrmDos::Cargar() { Ver(); }\n"));
  planta::Escribir(dir.path(), QStringLiteral("src/a/FrmTres.cpp"), QStringLiteral("void FrmTres::Cargar() { Ver(); }\n"));
  planta::Escribir(dir.path(), QStringLiteral("src/a/FrmCuatroArmado.cpp"),
                   QStringLiteral("void FrmCuatro::Cargar() {\n  if (!KTStuffContable::IniciarSesion()) return;\n}\n"));
  const QStringList faltas = SesionesMalIniciadas(dir.path());
  ASSERT_EQ(faltas.size(), 2) << faltas.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(faltas.at(0).startsWith(QLatin1String("FrmCuatro: registered as TrasIniciarSesion<FrmCuatro>()")));
  EXPECT_TRUE(faltas.at(1).startsWith(QLatin1String("FrmDos: registered as [] { return new FrmDos; }")));
}

// --- What a screen's own files hold ------------------------------------------------------

// A screen whose files hold a statement, or that answers a record's toolbar without
// the record screens' base, with the reason it stays so.
struct Excepcion {
  const char* clase;
  const char* motivo;
};

const QList<Excepcion> kConSentencias = {
    {"Lib_FrmCons3", "the suite's stock-shortage report, made from the lookup dialog's own row on F12: one INSERT "
                     "of the dialog's, its values bound; the lookup keeps no store"},
    {"Lib_FrmCons3Tree", "the lookup's tree of families, read once from the suite's families view through the user's "
                         "synonym, nothing written; the lookup keeps no store"},
};

const QList<Excepcion> kRegistroSinBase = {
    {"frmPublicaciones", "a fiscal year's list of documents edited as a working copy and rewritten whole by GRABAR: "
                         "no key box and no record mode"},
};

// Whether a class derives from `base`, itself or through other classes of src/.
bool DerivaDe(const QString& clase, const QString& base, const QMap<QString, QStringList>& bases, int nivel = 0) {
  if (nivel > 20) return false;
  for (const QString& b : bases.value(clase))
    if (b == base || DerivaDe(b, base, bases, nivel + 1)) return true;
  return false;
}

// The files of a window class: the one that defines it and those of its folder named
// after it (FrmCalculo_Bienes.cpp, FrmCalculo_BienesArmado.cpp), relative to raiz; a
// file named after a longer window class (Lib_FrmCons3Tree.cpp) is that class's.
QStringList ArchivosDe(const QString& raiz, const QString& clase, const QString& definicion, const QStringList& ventanas) {
  QStringList archivos{definicion};
  const QDir carpeta(raiz + QLatin1Char('/') + QFileInfo(definicion).path());
  for (const QString& f : carpeta.entryList({clase + QStringLiteral("*.h"), clase + QStringLiteral("*.cpp")}, QDir::Files)) {
    const bool deOtra = std::any_of(ventanas.cbegin(), ventanas.cend(), [&](const QString& otra) {
      return otra.size() > clase.size() && otra.startsWith(clase) && f.startsWith(otra);
    });
    if (const QString r = QFileInfo(definicion).path() + QLatin1Char('/') + f; !deOtra && !archivos.contains(r)) archivos << r;
  }
  return archivos;
}

// What the screens' files under raiz/src hold that a screen must not: a statement's
// text (its SQL belongs in a store of its subsystem), or the record toolbar's GRABAR
// and BORRAR answered by a class that does not derive from PantallaEdicion. One line
// each, naming the file, the class and what to do; an exception that no longer
// applies is named too. The platform's own windows (the listing runner, the toolbar)
// are no screens.
QStringList FaltasDeLasPantallas(const QString& raiz, const QList<Excepcion>& conSentencias,
                                 const QList<Excepcion>& registroSinBase) {
  static const QRegularExpression sentencia(
      QStringLiteral(R"(^\s*(SELECT\s.*\bFROM\b|SELECT\s+(TOP|DISTINCT)\b|INSERT\s+INTO\s|UPDATE\s+\S+\s+SET\s|DELETE\s+FROM\s))"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  QMap<QString, QStringList> bases;
  const QMap<QString, QString> ventanas = ClasesDeVentana(raiz, &bases);
  auto exceptuada = [](const QList<Excepcion>& lista, const QString& clase) {
    for (const Excepcion& e : lista)
      if (clase == QLatin1String(e.clase)) return true;
    return false;
  };
  QStringList fuera;
  QSet<QString> conSql, sinBase;
  for (auto v = ventanas.constBegin(); v != ventanas.constEnd(); ++v) {
    if (v.value().startsWith(QLatin1String("src/platform/"))) continue;
    bool grabar = false, borrar = false;
    for (const QString& archivo : ArchivosDe(raiz, v.key(), v.value(), ventanas.keys())) {
      for (const Pieza& x : Piezas(Leer(raiz + QLatin1Char('/') + archivo))) {
        if (x.tipo != Pieza::Texto) continue;
        grabar = grabar || x.texto == QLatin1String("GRABAR");
        borrar = borrar || x.texto == QLatin1String("BORRAR");
        if (!sentencia.match(x.texto).hasMatch()) continue;
        conSql.insert(v.key());
        if (!exceptuada(conSentencias, v.key()))
          fuera << QStringLiteral("%1:%2: %3: SQL text in a screen file (\"%4\"): move the statement to a store of its "
                                  "subsystem (as AlmacenVelmar), sent through gDB(), and give the screen row values "
                                  "(ARCHITECTURE.md, \"How to add a screen\", step 2)")
                       .arg(archivo)
                       .arg(x.linea)
                       .arg(v.key(), x.texto.simplified().left(50));
      }
    }
    if (!grabar || !borrar || DerivaDe(v.key(), QStringLiteral("PantallaEdicion"), bases)) continue;
    sinBase.insert(v.key());
    if (!exceptuada(registroSinBase, v.key()))
      fuera << QStringLiteral("%1: %2: answers the toolbar's GRABAR and BORRAR but does not derive from PantallaEdicion "
                              "(src/platform/ui): a screen that edits one record by its key runs its mode, GRABAR, "
                              "BORRAR and the question before dropping typed data through it (ARCHITECTURE.md, \"How to "
                              "add a screen\", step 3)")
                   .arg(v.value(), v.key());
  }
  for (const Excepcion& e : conSentencias)
    if (!conSql.contains(QLatin1String(e.clase)))
      fuera << QStringLiteral("%1: listed in kConSentencias, but its files hold no statement: take it out").arg(QLatin1String(e.clase));
  for (const Excepcion& e : registroSinBase)
    if (!sinBase.contains(QLatin1String(e.clase)))
      fuera << QStringLiteral("%1: listed in kRegistroSinBase, but it no longer answers GRABAR and BORRAR without "
                              "PantallaEdicion: take it out")
                   .arg(QLatin1String(e.clase));
  return fuera;
}

TEST(PantallasCatalogadas, NingunaPantallaGuardaSqlNiEditaUnRegistroSinSuBase) {
  const QStringList fuera = FaltasDeLasPantallas(QStringLiteral(VELMAR_SOURCE_DIR), kConSentencias, kRegistroSinBase);
  EXPECT_TRUE(fuera.isEmpty()) << fuera.join(QLatin1Char('\n')).toStdString();
}

// A maintainer's side-table screen planted: its statement written in its own file, and
// its record toolbar answered without the base, are each named; moved to its store and
// derived from PantallaEdicion, it passes.
TEST(PantallasCatalogadas, UnaPantallaPlantadaConSqlOSinSuBaseSeNombra) {
  const QString base = QStringLiteral("#pragma once\nclass PantallaEdicion : public QWidget {};\n");
  const QString cabecera = QStringLiteral("#pragma once\nclass FrmTA_Lado : public %1 {\n  Q_OBJECT\n};\n");
  const QString teclas = QStringLiteral(
      "void FrmTA_Lado::Tecla(const QString& clave) {\n  if (clave == QLatin1String(\"GRABAR\")) Grabar();\n"
      "  else if (clave == QLatin1String(\"BORRAR\")) Borrar();\n}\n");
  const QString sql = QStringLiteral("QString Leer() {\n  return QStringLiteral(\"SELECT CUENTA FROM TA_LADO WHERE ID = ?\");\n}\n");
  const struct {
    const char* caso;
    QString derivaDe;
    QString pantalla;  // FrmTA_LadoGrilla.cpp: a file of the screen split by part
    QString almacen;   // AlmacenLado.cpp
    QStringList fuera;
  } casos[] = {
      {"SQL in the screen and no base", QStringLiteral("QWidget"), teclas + sql, QString(),
       {"src/lado/FrmTA_LadoGrilla.cpp:6: FrmTA_Lado: SQL text in a screen file (\"SELECT CUENTA FROM TA_LADO WHERE ID = "
        "?\"): move the statement to a store of its subsystem (as AlmacenVelmar), sent through gDB(), and give the "
        "screen row values (ARCHITECTURE.md, \"How to add a screen\", step 2)",
        "src/lado/FrmTA_Lado.h: FrmTA_Lado: answers the toolbar's GRABAR and BORRAR but does not derive from "
        "PantallaEdicion (src/platform/ui): a screen that edits one record by its key runs its mode, GRABAR, BORRAR and "
        "the question before dropping typed data through it (ARCHITECTURE.md, \"How to add a screen\", step 3)"}},
      {"as the page says", QStringLiteral("PantallaEdicion"), teclas, sql, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    planta::Escribir(dir.path(), QStringLiteral("src/platform/ui/PantallaEdicion.h"), base);
    planta::Escribir(dir.path(), QStringLiteral("src/lado/FrmTA_Lado.h"), cabecera.arg(c.derivaDe));
    planta::Escribir(dir.path(), QStringLiteral("src/lado/FrmTA_LadoGrilla.cpp"), c.pantalla);
    planta::Escribir(dir.path(), QStringLiteral("src/lado/AlmacenLado.cpp"), c.almacen);
    EXPECT_EQ(FaltasDeLasPantallas(dir.path(), {}, {}).join(QLatin1Char('\n')).toStdString(),
              c.fuera.join(QLatin1Char('\n')).toStdString());
  }
  // An exception whose screen no longer needs it is named.
  QTemporaryDir vacio;
  planta::Escribir(vacio.path(), QStringLiteral("src/a/Nada.h"), QStringLiteral("\n"));
  EXPECT_EQ(FaltasDeLasPantallas(vacio.path(), {{"FrmVieja", "x"}}, {}).join(QLatin1Char('\n')).toStdString(),
            "FrmVieja: listed in kConSentencias, but its files hold no statement: take it out");
}

}  // namespace
