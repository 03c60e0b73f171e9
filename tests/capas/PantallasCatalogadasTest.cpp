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

#include <QDir>
#include <QDirIterator>
#include <QFile>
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

// Every window class the sources under raiz/src define, with the file that defines it.
QMap<QString, QString> ClasesDeVentana(const QString& raiz) {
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
                              "piece of a screen")
                   .arg(v.value(), v.key());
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
       {"src/b/FrmCuatro.cpp FrmCuatro: a window class neither registered in src/catalogo/Catalogo.cpp nor listed as "
        "a piece of a screen",
        "src/b/FrmTres.h FrmTres: a window class neither registered in src/catalogo/Catalogo.cpp nor listed as a "
        "piece of a screen"}},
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

}  // namespace
