// Test kind: unit
#include "platform/util/ArchivosIni.h"
#include "RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Binary mode keeps the line endings exactly as given, and the QFile destructor closes the file
// before the caller reads it. The function returns void because ASSERT_TRUE needs that; a failure
// there leaves this helper, not the calling test.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// A file that cannot be opened reads as empty, the same as one with no bytes.
QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// Holds the forms the reader must cope with: blanks around the equals sign, an empty value, quotes
// that protect outer blanks, both comment marks and a section with an empty name. It ends its
// lines in CRLF, which a rewrite must keep.
const QByteArray kIni =
    "; comentario del archivo\r\n"
    "[Iconos]\r\n"
    "IconoDelSistema = ICONTAV2\r\n"
    "\r\n"
    "[PC1|juan]\r\n"
    "FlatToolbars=0\r\n"
    "Vacio=\r\n"
    "Citado=\"  con blancos  \"\r\n"
    "# otro comentario\r\n"
    "\r\n"
    "[]\r\n"
    "B.U.(TC)=  FA\r\n";

// Gives each test two empty temporary folders. Files are searched for in programa and then
// usuario, and a new one is created in usuario. The folders are set through a static call, so
// SetUp replaces those of the previous test, which are already deleted.
class ArchivosIniTest : public ::testing::Test {
 protected:
  QTemporaryDir programa, usuario;
  void SetUp() override { ArchivosIni::SetCarpetas({programa.path(), usuario.path()}, usuario.path()); }
  QString EnPrograma(const char* name) { return QDir(programa.path()).filePath(U(name)); }
  QString EnUsuario(const char* name) { return QDir(usuario.path()).filePath(U(name)); }
};

TEST_F(ArchivosIniTest, LeeSeccionesYClavesEnMayusculasOMinusculas) {
  WriteBytes(EnPrograma("KT000p.INI"), kIni);
  struct Case {
    // "def" is the default handed to LeerValor, so expecting it means the key was not found. Vacio
    // expects "" instead: a key present with no value does not fall back to the default.
    const char *file, *section, *key, *expected;
  } cases[] = {
      {"kt000p.ini", "iconos", "ICONODELSISTEMA", "ICONTAV2"},
      {"KT000P.INI", "Iconos", "IconoDelSistema", "ICONTAV2"},
      {"KT000p.INI", "pc1|JUAN", "flattoolbars", "0"},
      {"KT000p.INI", "PC1|juan", "Vacio", ""},
      {"KT000p.INI", "PC1|juan", "Citado", "  con blancos  "},
      {"KT000p.INI", "", "b.u.(tc)", "FA"},
      {"KT000p.INI", "PC1|juan", "IconoDelSistema", "def"},  // a key of another section
      {"KT000p.INI", "Nada", "FlatToolbars", "def"},
      {"otro.ini", "Iconos", "IconoDelSistema", "def"},
      {"KT000p.INI", "PC1|juan", "otro comentario", "def"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " [" + c.section + "] " + c.key);
    EXPECT_EQ(ArchivosIni::LeerValor(U(c.file), U(c.section), U(c.key), U("def")), U(c.expected));
  }
}

TEST_F(ArchivosIniTest, EscribirConservaLasDemasLineas) {
  WriteBytes(EnPrograma("KT000p.INI"), kIni);
  // Section and key match whatever their case, and the line keeps the file's own spelling:
  // FlatToolbars=1, not FLATTOOLBARS=1.
  ASSERT_TRUE(ArchivosIni::GrabarValor(U("kt000p.ini"), U("pc1|JUAN"), U("FLATTOOLBARS"), U("1")));
  // A new key goes after the last non-blank line of its section, so the blank line before the next
  // header stays where it was.
  ASSERT_TRUE(ArchivosIni::GrabarValor(U("kt000p.ini"), U("PC1|juan"), U("Nueva"), U("x")));
  // An unknown section is added at the end of the file.
  ASSERT_TRUE(ArchivosIni::GrabarValor(U("kt000p.ini"), U("EMPRESA S.A."), U("LIMPIA TEMPORALES"), U("NO")));
  // The outer blanks of the value make it be written in quotes; without them a read would trim it
  // to FB.
  ASSERT_TRUE(ArchivosIni::GrabarValor(U("kt000p.ini"), U(""), U("B.U.(TC)"), U(" FB ")));
  const QByteArray expected =
      "; comentario del archivo\r\n"
      "[Iconos]\r\n"
      "IconoDelSistema = ICONTAV2\r\n"
      "\r\n"
      "[PC1|juan]\r\n"
      "FlatToolbars=1\r\n"
      "Vacio=\r\n"
      "Citado=\"  con blancos  \"\r\n"
      "# otro comentario\r\n"
      "Nueva=x\r\n"
      "\r\n"
      "[]\r\n"
      "B.U.(TC)=\" FB \"\r\n"
      "[EMPRESA S.A.]\r\n"
      "LIMPIA TEMPORALES=NO\r\n";
  EXPECT_EQ(ReadBytes(EnPrograma("KT000p.INI")), expected);
  // The file was found in programa, so it is rewritten there and no copy appears in usuario.
  EXPECT_FALSE(QFile::exists(EnUsuario("kt000p.ini")));
  EXPECT_EQ(ArchivosIni::LeerValor(U("KT000P.ini"), U("empresa s.a."), U("limpia temporales")), U("NO"));
  EXPECT_EQ(ArchivosIni::LeerValor(U("KT000P.ini"), U(""), U("B.U.(TC)")), U(" FB "));
}

TEST_F(ArchivosIniTest, ArchivoHalladoEnLaSegundaCarpetaYCreadoEnLaDelUsuario) {
  WriteBytes(EnUsuario("kt000pr.ini"), "[juan]\nEstilo=3\n");
  EXPECT_EQ(ArchivosIni::LeerValor(U("KT000PR.INI"), U("JUAN"), U("estilo")), U("3"));
  ASSERT_TRUE(ArchivosIni::GrabarValor(U("KT000PR.INI"), U("JUAN"), U("estilo"), U("4")));
  // A file with bare LF endings keeps them, as the CRLF one does.
  EXPECT_EQ(ReadBytes(EnUsuario("kt000pr.ini")), QByteArray("[juan]\nEstilo=4\n"));

  // A file in neither folder has an empty path; the write that follows creates it in the user's
  // folder.
  EXPECT_EQ(ArchivosIni::RutaArchivo(U("nuevo.ini")), QString());
  ASSERT_TRUE(ArchivosIni::GrabarValor(U("nuevo.ini"), U("S"), U("K"), U("V")));
  EXPECT_TRUE(QFile::exists(EnUsuario("nuevo.ini")));
  EXPECT_EQ(ArchivosIni::LeerValor(U("NUEVO.INI"), U("s"), U("k")), U("V"));
}

TEST_F(ArchivosIniTest, UnArchivoLatin1SeLeeYSeReescribeEnLatin1) {
  // The literal is split after \xd1 because the a that follows is a hex digit and would be taken
  // into the escape.
  WriteBytes(EnPrograma("viejo.ini"), QByteArray("[Secci\xf3n]\nA\xf1o=2024 \xd1" "and\xfa\n"));
  EXPECT_EQ(ArchivosIni::LeerValor(U("viejo.ini"), U("SECCIÓN"), U("AÑO")), U("2024 Ñandú"));
  ASSERT_TRUE(ArchivosIni::GrabarValor(U("viejo.ini"), U("sección"), U("Otro"), U("ñ")));
  // The new ñ is written as the single byte F1; in UTF-8 it would be two, leaving the file in
  // mixed encodings.
  EXPECT_EQ(ReadBytes(EnPrograma("viejo.ini")), QByteArray("[Secci\xf3n]\nA\xf1o=2024 \xd1" "and\xfa\nOtro=\xf1\n"));
}

TEST_F(ArchivosIniTest, UnaRutaExplicitaSeUsaTalCual) {
  // Sub does not exist yet, so the write has to create the folder too.
  const QString path = EnUsuario("Sub/Mio.ini");
  ASSERT_TRUE(ArchivosIni::GrabarValor(path, U("a"), U("b"), U("c")));
  EXPECT_EQ(ArchivosIni::LeerValor(EnUsuario("Sub/MIO.INI"), U("A"), U("B")), U("c"));
}

}  // namespace

TEST_F(ArchivosIniTest, LaSeccionVaciaEsElParDeCorchetesYLasClavesAntesDelPrimerEncabezadoNoSonDeElla) {
  WriteBytes(EnPrograma("KT000p.INI"), "LimpiarInis=SI\n[Empresa]\nLIMPIA TEMPORALES=SI\n");
  // LimpiarInis=SI is in the file but above any header, so it belongs to no section and the
  // default NO comes back.
  EXPECT_EQ(ArchivosIni::LeerValor(U("KT000p.INI"), U(""), U("LimpiarInis"), U("NO")), U("NO"));
  ASSERT_TRUE(ArchivosIni::GrabarValor(U("KT000p.INI"), U(""), U("LimpiarInis"), U("SI")));
  // A section name of blanks alone counts as the empty one: the key lands under the same [] pair.
  ASSERT_TRUE(ArchivosIni::GrabarValor(U("KT000p.INI"), U("  "), U("B.U.(TC)"), U("FC")));
  EXPECT_EQ(ReadBytes(EnPrograma("KT000p.INI")),
            QByteArray("LimpiarInis=SI\n[Empresa]\nLIMPIA TEMPORALES=SI\n[]\nLimpiarInis=SI\nB.U.(TC)=FC\n"));
  EXPECT_EQ(ArchivosIni::LeerValor(U("KT000p.INI"), U(""), U("B.U.(TC)")), U("FC"));
}

TEST_F(ArchivosIniTest, UnSaltoDeLineaEnUnValorOSeccionNoAgregaUnaLineaPropia) {
  // Written raw, this value would add an [Empresa] section with a key of its own. Each CR or LF
  // becomes one blank instead, so CRLF leaves two: "FC  [Empresa] LIMPIA TEMPORALES=SI".
  ASSERT_TRUE(ArchivosIni::GrabarValor(U("KT000p.INI"), U(""), U("B.U.(TC)"), U("FC\r\n[Empresa]\nLIMPIA TEMPORALES=SI")));
  ASSERT_TRUE(ArchivosIni::GrabarValor(U("KT000p.INI"), U("Otra\n[Empresa]"), U("Clave"), U("1")));
  EXPECT_EQ(ArchivosIni::LeerValor(U("KT000p.INI"), U("Empresa"), U("LIMPIA TEMPORALES"), U("NO")), U("NO"));
  EXPECT_EQ(ArchivosIni::LeerValor(U("KT000p.INI"), U(""), U("B.U.(TC)")), U("FC  [Empresa] LIMPIA TEMPORALES=SI"));
  // The same name, break included, finds the section again, so reading and writing treat it alike.
  EXPECT_EQ(ArchivosIni::LeerValor(U("KT000p.INI"), U("Otra\n[Empresa]"), U("Clave")), U("1"));
  // Two headers and two keys make four lines; a break let through would raise the count.
  EXPECT_EQ(ReadBytes(EnUsuario("KT000p.INI")).count('\n'), 4);
}
