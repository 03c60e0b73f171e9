// Test kind: unit
#include "PlanillaFixture.h"
#include "app/KTStuffContable.h"
#include "support/VariableDeEntorno.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace {

using R = RegPlanilla;

// Pins the fixed layout of a sheet record and the behaviour of the disk file that holds such
// records end to end. The record tests work in memory: they assign text to a field and inspect the
// raw bytes, since other code finds a field by its position alone. The file tests create a file in
// a temporary folder, append records and read them back, through the same handle, a second one or
// the page loader. Records are numbered from 1, and the file length is the only count, so a record
// of the wrong size would shift those after it.
TEST(RegPlanillaTest, LosCamposOcupanSuLugarDelRegistro) {
  struct Caso {
    R::Campo campo;
    int desde;
    int ancho;
  };
  // The fields leave no gaps: each start is the previous start plus its width, from 0 up to 291 +
  // 12 = 303, where the line ending begins. Widening one field moves all those after it.
  const Caso casos[] = {
      {R::NroPlanilla, 0, 6},        {R::PeriodosTranscurridos, 6, 4}, {R::Codigo, 10, 9},
      {R::ID, 19, 9},                {R::Cuenta_Contable, 28, 15},     {R::Cuenta_Ejercicio, 43, 15},
      {R::Cuenta_Acumulada, 58, 15}, {R::Cant_Meses, 73, 4},           {R::Ejercicio, 77, 9},
      {R::Periodo, 86, 9},           {R::Fecha_Compra, 95, 10},        {R::FECHA_CIERRE, 105, 10},
      {R::COSTO, 115, 15},           {R::Importe, 130, 15},            {R::Vida_Util, 145, 6},
      {R::COEFICIENTE, 151, 6},      {R::CA_VC, 157, 15},              {R::Valor_Recupero, 172, 15},
      {R::Valor_RecuperoOriginal, 187, 15}, {R::PORCENTAJE_DEP, 202, 6}, {R::DEP_EJERCICIO, 208, 15},
      {R::DEP_AJUSTADA, 223, 15},    {R::DEP_ACUMULADA, 238, 15},      {R::DIF_DEP_AJUSTADA, 253, 15},
      {R::Grabado, 268, 2},          {R::DadoDeBaja, 270, 2},          {R::Topeado, 272, 2},
      {R::Blanqueado, 274, 2},       {R::IDCONTROL, 276, 15},          {R::Fecha_Baja, 291, 12},
  };
  // The table has 30 rows, one fewer than the enumeration's count, so a field added there without
  // a row here stops the test.
  ASSERT_EQ(std::size(casos), std::size_t(R::CantidadCampos - 1));
  for (const Caso& c : casos) {
    SCOPED_TRACE(R::Definicion(c.campo).nombre);
    RegPlanilla r;
    // Longer than the field: cut at its width, the neighbours untouched.
    r.Asignar(c.campo, QString(c.ancho + 3, QLatin1Char('X')));
    EXPECT_EQ(r.Bytes().size(), R::Largo);
    // A new record holds no X, so the first position and the count together show that the text
    // landed in this field and did not spill over.
    EXPECT_EQ(r.Bytes().indexOf('X'), c.desde);
    EXPECT_EQ(r.Bytes().count('X'), c.ancho);
    EXPECT_EQ(r.Texto(c.campo), QString(c.ancho, QLatin1Char('X')));
    // Shorter: left-aligned and blank-padded.
    r.Asignar(c.campo, QStringLiteral("7"));
    // The field still held X's from the long text, so this also proves that a shorter value blanks
    // out the old tail.
    EXPECT_EQ(r.Bytes().mid(c.desde, c.ancho), QByteArray("7") + QByteArray(c.ancho - 1, ' '));
    EXPECT_EQ(r.Recortado(c.campo), QStringLiteral("7"));
  }
}

TEST(RegPlanillaTest, UnRegistroNuevoEsBlancoConCrLf) {
  const RegPlanilla r;
  EXPECT_EQ(r.Bytes(), QByteArray(303, ' ') + "\r\n");
  EXPECT_EQ(r.Recortado(R::CA_VC), QString());
}

TEST(RegPlanillaTest, UnTextoSeGuardaUnByteCadaCaracterSinRomperLaLinea) {
  struct Caso {
    QString texto;
    QByteArray bytes;
  };
  // Text is stored as Windows-1252. CR and LF each become a blank, as a line break inside a field
  // would split the record. What the code page lacks becomes one question mark per character: the
  // emoji, two UTF-16 units, gives one, and each unpaired surrogate gives its own.
  const Caso casos[] = {
      {QStringLiteral("Máquina Ñ"), QByteArray("M\xE1quina \xD1")},
      {QStringLiteral("€ 5 – 6"), QByteArray("\x80 5 \x96 6")},
      {QStringLiteral("línea\r\notra"), QByteArray("l\xEDnea  otra")},
      {QStringLiteral("中文😀x"), QByteArray("???x")},
      {QString(QChar(0xD83D)) + QStringLiteral("a") + QChar(0xDE00), QByteArray("?a?")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto.toStdString());
    RegPlanilla r;
    r.Asignar(R::Cuenta_Contable, c.texto);
    EXPECT_EQ(r.Bytes().size(), R::Largo);
    EXPECT_EQ(r.Bytes().mid(28, c.bytes.size()), c.bytes);
    EXPECT_EQ(r.Bytes().right(2), QByteArray("\r\n"));
    // Replaced characters cannot be recovered, so only the texts stored without loss are compared
    // on the way back.
    if (!c.texto.contains(QLatin1Char('\r')) && !c.bytes.contains('?')) {
      EXPECT_EQ(r.Recortado(R::Cuenta_Contable), c.texto);
    }
  }
}

class ArchivoPlanillaTest : public PlanillaFixture {};

TEST_F(ArchivoPlanillaTest, LaCantidadEsElLargoDivididoPorElRegistro) {
  ArchivoPlanilla a;
  const QString ruta = a.Crear(carpeta.path(), QTime(9, 5, 1));
  EXPECT_EQ(a.CantidadRegistros(), 0);
  a.Agregar(ARegistro({.nro = QStringLiteral("1")}));
  a.Agregar(ARegistro({.nro = QStringLiteral("2")}));
  EXPECT_EQ(a.CantidadRegistros(), 2);
  a.Cerrar();
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray todo = f.readAll();
  EXPECT_EQ(todo.size(), 2 * R::Largo);
  EXPECT_EQ(todo.split('\n').first().size(), 304);  // 303 characters and the CR
  // The number fills 6 bytes and the periods 4, so the code starts at byte 10; the last two values
  // are the fixture's defaults.
  EXPECT_TRUE(todo.startsWith("1     1   B0001"));
}

TEST_F(ArchivoPlanillaTest, LoQueEscribeUnManejadorLoVeOtroEnElActo) {
  ArchivoPlanilla generacion;
  const QString ruta = generacion.Crear(carpeta.path(), QTime(9, 5, 1));
  ArchivoPlanilla pagina;
  // Opened while the file is still empty, so the count of 1 below must come from the file's
  // present length and not from one remembered at opening.
  pagina.Abrir(ruta);
  generacion.Agregar(ARegistro({.costo = QStringLiteral("100")}));
  ASSERT_EQ(pagina.CantidadRegistros(), 1);
  EXPECT_EQ(pagina.Leer(1).Recortado(R::COSTO), QStringLiteral("100"));
  RegPlanilla r = pagina.Leer(1);
  r.Asignar(R::COSTO, QStringLiteral("250.5"));
  pagina.Escribir(1, r);
  EXPECT_EQ(generacion.Leer(1).Recortado(R::COSTO), QStringLiteral("250.5"));

  // A page loads and writes back while the generation still holds the file.
  generacion.Agregar(ARegistro({.nro = QStringLiteral("2"), .coef = QStringLiteral("1.25")}));
  planilla.ArchivoPlanillas = ruta;
  planilla.CantidadPlanillas = 2;
  planilla.Cargar_Pagina(QStringLiteral("2"));
  EXPECT_EQ(generacion.Leer(2).Recortado(R::CA_VC), QStringLiteral("125.00"));
}

TEST_F(ArchivoPlanillaTest, DosNombresDelMismoSegundoDifierenYNingunoSeReemplaza) {
  const QTime hora(14, 7, 59);
  QSet<QString> nombres;
  // Keeps the six files open together, so each new name is chosen while the earlier ones are in
  // use.
  std::vector<std::unique_ptr<ArchivoPlanilla>> abiertos;
  for (int i = 0; i < 6; ++i) {
    abiertos.push_back(std::make_unique<ArchivoPlanilla>());
    const QString ruta = abiertos.back()->Crear(carpeta.path(), hora);
    // The name is a tilde, the time as HHMMSS, and one digit that tells apart files of the same
    // second.
    EXPECT_TRUE(QFileInfo(ruta).fileName().contains(QRegularExpression(QStringLiteral("^~140759[1-6]\\.TVM$"))))
        << ruta.toStdString();
    abiertos.back()->Agregar(RegPlanilla());
    nombres.insert(ruta);
  }
  EXPECT_EQ(nombres.size(), 6);
  // Every digit of that second taken: the next second, the others kept whole.
  ArchivoPlanilla septimo;
  const QString ruta = septimo.Crear(carpeta.path(), hora);
  // 14:07:59 plus one second carries into the minute, giving 140800 and not 140760.
  EXPECT_TRUE(QFileInfo(ruta).fileName().startsWith(QStringLiteral("~140800")));
  EXPECT_EQ(QFileInfo(ruta).absolutePath(), QDir(carpeta.path()).absolutePath());
  // One record each: a file created again over an old one would have lost it.
  for (const QString& n : nombres) EXPECT_EQ(QFileInfo(n).size(), R::Largo);
}

TEST_F(ArchivoPlanillaTest, LaCarpetaEsTempLaDelProgramaOLaTemporal) {
  QTemporaryDir programa;
  KTStuffContable::SetCarpetaPrograma(programa.path());
  {
    VariableDeEntorno temp("TEMP", carpeta.path().toLocal8Bit());
    EXPECT_EQ(ArchivoPlanilla::Carpeta(), carpeta.path() + QLatin1Char('/'));
  }
  {
    // A TEMP of blanks alone counts as not set, so the program folder is next in line.
    VariableDeEntorno temp("TEMP", "   ");
    EXPECT_EQ(ArchivoPlanilla::Carpeta(), programa.path() + QLatin1Char('/'));
    // A program folder that cannot take the file: the user's temporary folder.
    KTStuffContable::SetCarpetaPrograma(programa.filePath(QStringLiteral("no-existe")));
    EXPECT_EQ(ArchivoPlanilla::Carpeta(), QDir::tempPath() + QLatin1Char('/'));
  }
  // The program folder is static state and would outlast this test, pointing later ones at a
  // directory that is deleted when the test ends.
  KTStuffContable::SetCarpetaPrograma(QString());
}

}  // namespace
