// Test kind: screen
// The connection dialog driven offscreen: the boxes, the list of BASES.TXT, accept
// and cancel as the data-access object reads them, "Registrar" against good and bad
// embedded databases (also while the data-access object's own open waits for the
// dialog), the refusal of unsafe server text, the registration tool's argument list
// and the desktop launcher.
#include "support/AppFixture.h"

#include "app/pantallas/frmAcceso.h"
#include "data/DB_Dll.h"
#include "platform/ado/AdoTypes.h"
#include "platform/util/Utilidades.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <functional>

namespace {

// Operates the connection dialog through its own boxes and buttons and checks what reaches the
// shared data-access object gDB, the BASES.TXT list and the desktop launcher. Tests of the whole
// path give the dialog a presenter, a function that plays the user and runs when OpenServerADODB,
// IniciarSesion or frmAcceso::Mostrar brings the dialog up; others build a dialog directly.
// Answers for message boxes have to be queued before the step that shows them. The databases are
// copies of a demo file, or a folder in the place of the file when the open must fail.
class frmAccesoTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    frmAcceso::Instalar();
    // The probe test further down sets the first of these variables to keep "Registrar" away from
    // gDB, so a value inherited from the shell would alter the other registration tests.
    qunsetenv("VELMAR_REGISTRO_USUARIO");
    qunsetenv("VELMAR_REGISTRO_CLAVE");
  }

  void EscribirBases(const QString& contenido, const QString& nombre = "BASES.TXT") {
    QFile f(carpeta_ + nombre);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenido.toUtf8());
  }
  // A missing list reads as an empty text, so tests that care about the difference check that the
  // file exists.
  QString LeerBases() {
    QFile f(carpeta_ + "BASES.TXT");
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
  }
  // A catalogue the embedded engine cannot open: its file name is taken by a folder.
  void BaseRota(const QString& catalogo) { ASSERT_TRUE(QDir().mkpath(carpeta_ + catalogo + ".db")); }

  // Goes through focus, selection and real key events, as a user would, so that key filters and
  // input limits take part; setText would bypass them.
  static void Escribir(QLineEdit* caja, const QString& texto) {
    caja->setFocus();
    caja->selectAll();
    QTest::keyClick(caja, Qt::Key_Delete);
    if (!texto.isEmpty()) QTest::keyClicks(caja, texto);
  }
  static void Clic(QPushButton* boton) { QTest::mouseClick(boton, Qt::LeftButton); }
  // The rectangle of an item is in viewport coordinates, so the mouse events are sent to the
  // viewport and not to the list itself.
  static void ClicEnEntrada(QListWidget* lista, int fila, bool doble = false) {
    const QRect r = lista->visualItemRect(lista->item(fila));
    if (doble) {
      // A real double click begins with an ordinary one, so the entry is first selected and then
      // accepted.
      QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
      QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, r.center());
    } else {
      QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
    }
  }
  QStringList Entradas(QListWidget* lista) {
    QStringList t;
    for (int i = 0; i < lista->count(); ++i) t << lista->item(i)->text();
    return t;
  }
};

// --- The dialog as the data-access object shows it -----------------------------------------

TEST_F(frmAccesoTest, AceptarDevuelveLoQueSeEscribioEnLasCajas) {
  CopiarDemo("CONTAB");
  BaseRota("ROTA");
  // The first open uses this broken catalogue, which is what leads to the error box and from there
  // to the dialog.
  gDB().gDBName = "ROTA";
  gDB().gUsuario = "ADMIN";
  int mostrado = 0;
  // The presenter has to finish by accepting or cancelling, since the open that called it goes on
  // with that result.
  frmAcceso::SetPresentador([&](frmAcceso& f) {
    ++mostrado;
    // The data-access object's values are in the boxes.
    EXPECT_EQ(f.TxtDbName->text(), "ROTA");
    EXPECT_EQ(f.TxtUserId->text(), "ADMIN");
    EXPECT_EQ(f.CboPlataformaDB->currentIndex(), 0);
    Escribir(f.TxtDbName, "contab");
    Escribir(f.TxtUserId, "admin");
    Escribir(f.TxtUserPassword, "s3creta");
    Clic(f.bcAceptar);
    EXPECT_TRUE(f.isHidden());
  });
  mensajes_.answers.enqueue(vb::Yes);  // the connection error box: try again
  gDB().OpenServerADODB(false, 3, QString(), true, true);

  EXPECT_EQ(mostrado, 1);
  ASSERT_GE(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].title, " Error de Conexion a Base de Datos");
  EXPECT_TRUE(gDB().gOpenFlag);
  EXPECT_EQ(gDB().gCnn.State(), ado::adStateOpen);
  // The name stays as it was typed, in lower case, although the copied file is CONTAB.
  EXPECT_EQ(gDB().gDBName, "contab");
  EXPECT_EQ(gDB().gUsuario, "admin");
  EXPECT_EQ(gDB().gUserPassWord, "s3creta");
  EXPECT_EQ(gDB().gServidor, "");
  EXPECT_EQ(gDB().gProveedor, "SQLOLEDB");
}

TEST_F(frmAccesoTest, CancelarDejaElProgramaSinConexion) {
  BaseRota("ROTA");
  gDB().gDBName = "ROTA";
  frmAcceso::SetPresentador([&](frmAcceso& f) {
    Escribir(f.TxtDbName, "otra");
    Clic(f.bcCancelar);
    // Aceptar is the flag that tells a cancelled dialog from an accepted one, and here it must
    // still be false.
    EXPECT_FALSE(f.Aceptar);
  });
  mensajes_.answers.enqueue(vb::Yes);
  gDB().OpenServerADODB(false, 3, QString(), true, true);
  EXPECT_FALSE(gDB().gOpenFlag);
  EXPECT_EQ(gDB().gDBName, "ROTA");  // nothing read back from a cancelled dialog
  EXPECT_NE(gDB().gCnn.State(), ado::adStateOpen);
}

TEST_F(frmAccesoTest, EscapeYLaCajaDeCierreCuentanComoCancelar) {
  // Pass 0 presses Escape and pass 1 closes the window; both must make Mostrar return false.
  for (int modo = 0; modo < 2; ++modo) {
    frmAcceso::SetPresentador([&](frmAcceso& f) {
      f.show();
      if (modo == 0)
        QTest::keyClick(&f, Qt::Key_Escape);
      else
        f.close();
      EXPECT_TRUE(f.isHidden());
    });
    DatosConexion datos;
    datos.DbName = "X";
    EXPECT_FALSE(frmAcceso::Mostrar(datos)) << modo;
  }
}

// The boxes open holding the last connection's values: a box reached by code, by Tab
// or by its access key has its whole text selected, so what is typed replaces it.
TEST_F(frmAccesoTest, UnaCajaLlenaSeSeleccionaEnteraAlEntrar) {
  struct Caso {
    const char* como;
    std::function<void(frmAcceso&)> entrar;
  };
  const Caso casos[] = {
      {"por código", [](frmAcceso& f) { f.TxtDbName->setFocus(); }},
      {"con Tab", [](frmAcceso& f) {
         f.TxtUserId->setFocus(Qt::MouseFocusReason);
         // At most eight Tabs are sent, so the loop ends even if the box cannot be reached by Tab.
         for (int i = 0; i < 8 && QApplication::focusWidget() != f.TxtDbName; ++i)
           QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
       }},
      {"con su tecla", [](frmAcceso& f) { QTest::keyClick(&f, Qt::Key_B, Qt::AltModifier); }},
  };
  for (const Caso& c : casos) {
    QString tomado, seleccion;
    frmAcceso::SetPresentador([&](frmAcceso& f) {
      f.show();
      // Focus only takes effect inside the active window, and without this call the offscreen
      // window might not become it.
      QApplication::setActiveWindow(&f);
      // Placing the caret clears a selection left from opening the dialog, so the one read below
      // comes from entering the box.
      f.TxtDbName->setCursorPosition(0);
      c.entrar(f);
      seleccion = f.TxtDbName->selectedText();
      // With "VIEJA" selected as a whole the typed word replaces it; with a plain caret at 0 the
      // box would end up holding both words.
      QTest::keyClicks(f.TxtDbName, "nueva");
      tomado = f.TxtDbName->text();
      QTest::keyClick(&f, Qt::Key_Escape);
    });
    DatosConexion datos;
    datos.DbName = "VIEJA";
    frmAcceso::Mostrar(datos);
    EXPECT_EQ(seleccion, "VIEJA") << c.como;
    EXPECT_EQ(tomado, "nueva") << c.como;
  }
}

TEST_F(frmAccesoTest, LasSugerenciasSonMarcadoresYNuncaValores) {
  frmAcceso::SetPresentador([&](frmAcceso& f) {
    EXPECT_EQ(f.TxtUserId->placeholderText(), "Ingrese el usuario");
    EXPECT_EQ(f.TxtDbName->placeholderText(), "ingrese el nombre de la base de datos");
    EXPECT_EQ(f.TxtServidor->placeholderText(), "ingrese el nombre del servidor e instancia");
    EXPECT_EQ(f.TxtUserPassword->placeholderText(), "");
    EXPECT_EQ(f.TxtUserPassword->echoMode(), QLineEdit::Password);
    // A box of blanks shows its hint, and holds nothing.
    Escribir(f.TxtServidor, "   ");
    EXPECT_EQ(f.TxtServidor->text(), "");
    Escribir(f.TxtUserPassword, "  ");
    EXPECT_EQ(f.TxtUserPassword->text(), "");
    Clic(f.bcAceptar);
  });
  DatosConexion datos;
  datos.DbName = "";
  datos.Servidor = "srv";
  datos.UserId = " ";
  datos.UserPassword = "";
  // "srv" and the single blank go in as starting values; empty texts coming back show that the
  // boxes, not the old values, are what is returned.
  ASSERT_TRUE(frmAcceso::Mostrar(datos));
  EXPECT_EQ(datos.DbName, "");
  EXPECT_EQ(datos.Servidor, "");
  EXPECT_EQ(datos.UserId, "");
  EXPECT_EQ(datos.UserPassword, "");
}

TEST_F(frmAccesoTest, OracleElegidoEnElDialogoMarcaElServidor) {
  frmAcceso::SetPresentador([&](frmAcceso& f) {
    Escribir(f.TxtServidor, "ORA1");
    f.CboPlataformaDB->setCurrentIndex(1);
    Clic(f.bcAceptar);
  });
  // With true as the first argument the dialog comes before the first attempt to connect, so no
  // answer for an error box is needed to reach it.
  gDB().OpenServerADODB(true, 3, QString(), true, false);
  // The "#" before the server name is how the Oracle choice travels in gServidor, as the box
  // itself held only ORA1.
  EXPECT_EQ(gDB().gServidor, "#ORA1");
  EXPECT_EQ(gDB().gProveedor, "OraOLEDB.Oracle.1");
  EXPECT_TRUE(gDB().gConnString.startsWith("Provider=OraOLEDB.Oracle.1;Data Source="));
}

TEST_F(frmAccesoTest, LasCajasMuestranEnteroSuTextoOSuSugerencia) {
  const QString ruta = QStringLiteral("sqlite:/home/contador/empresas/VELMAR_2026.sqlite");
  frmAcceso::SetPresentador([&](frmAcceso& f) {
    f.show();
    f.TxtServidor->setText(ruta);
    // The boxes adapt their width to the text through the layout, which needs its pending events
    // handled before widths are measured.
    QApplication::processEvents();
    for (QLineEdit* caja : {f.TxtServidor, f.TxtDbName, f.TxtUserId}) {
      SCOPED_TRACE(caja->objectName().toStdString());
      const QFontMetrics fm(caja->font());
      const QString contenido = caja->text().isEmpty() ? caja->placeholderText() : caja->text();
      // The text, plus the frame and the margins the box draws around it.
      EXPECT_GE(caja->width(), fm.horizontalAdvance(contenido) + 8);
    }
    // The dialog follows its boxes and can still be resized.
    EXPECT_GE(f.width(), f.minimumSizeHint().width());
    // Equal minimum and maximum sizes would mean a fixed window.
    EXPECT_NE(f.minimumSize(), f.maximumSize());
    f.bcCancelar->click();
  });
  DatosConexion datos;
  frmAcceso::Mostrar(datos);
}

// --- The list of BASES.TXT -----------------------------------------------------------------------

TEST_F(frmAccesoTest, SinBasesTxtLaListaQuedaVaciaYElPuertoEn1433) {
  // The constructor itself reads the list and fills the boxes, so this test and others like it
  // need neither Mostrar nor a presenter.
  frmAcceso f;
  EXPECT_EQ(f.lstBases->count(), 0);
  EXPECT_EQ(f.lstBases->currentRow(), -1);
  EXPECT_EQ(f.TxtPuerto->text(), "1433");
  EXPECT_EQ(f.windowTitle(), "Control de Acceso");
}

TEST_F(frmAccesoTest, LaListaMuestraElCampoUnoYSeleccionaLaPrimera) {
  // Found whatever the letter case of the file's name; blank names are not listed;
  // duplicates are listed as often as they stand.
  EscribirBases(
      "CONTAB / SRV01,contab,contab," + Utilidades::Codificar("contab") + ",Srv01:1500\r\n"
      " ,x,x,x,x\r\n"
      "VENTAS / SRV02,ventas,ventas," + Utilidades::Codificar("ventas") + ",SRV02\r\n"
      "CONTAB / SRV01,contab,contab,c,Srv01:1500\r\n",
      "bases.txt");
  // Four lines are written and three are listed, since the one with a blank name is skipped. Row 0
  // is chosen at once, and its last field Srv01:1500 is split at the colon into the server and
  // port boxes.
  frmAcceso f;
  EXPECT_EQ(Entradas(f.lstBases), QStringList({"CONTAB / SRV01", "VENTAS / SRV02", "CONTAB / SRV01"}));
  EXPECT_EQ(f.lstBases->currentRow(), 0);
  EXPECT_EQ(f.TxtServidor->text(), "SRV01");  // without the port, upper case
  EXPECT_EQ(f.TxtPuerto->text(), "1500");
  EXPECT_EQ(f.TxtDbName->text(), "contab");
  EXPECT_EQ(f.TxtUserId->text(), "");
}

TEST_F(frmAccesoTest, ElegirUnaEntradaLlenaLasCajasYAceptarLasDevuelve) {
  CopiarDemo("VENTAS");
  EscribirBases("CONTAB / SRV01,contab,contab,c,Srv01:1500\r\n"
                "VENTAS / ,ventas,ventas,v,\r\n");
  gDB().gUsuario = "ADMIN";
  // An old password is set so that the empty one at the end proves that choosing an entry discards
  // it.
  gDB().gUserPassWord = "vieja";
  frmAcceso::SetPresentador([&](frmAcceso& f) {
    // Goes to the second row, because the first is already chosen when the dialog opens and its
    // port 1500 is in the box.
    ClicEnEntrada(f.lstBases, 1);
    EXPECT_EQ(f.TxtDbName->text(), "ventas");
    EXPECT_EQ(f.TxtServidor->text(), "");
    EXPECT_EQ(f.TxtUserId->text(), "");        // the user and password are emptied
    EXPECT_EQ(f.TxtUserPassword->text(), "");
    EXPECT_EQ(f.TxtPuerto->text(), "1433");    // no port of its own: the default, not the last seen
    Escribir(f.TxtUserId, "ADMIN");
    Clic(f.bcAceptar);
  });
  gDB().OpenServerADODB(true, 3, QString(), true, true);
  EXPECT_TRUE(gDB().gOpenFlag);
  EXPECT_EQ(gDB().gCnn.State(), ado::adStateOpen);
  EXPECT_EQ(gDB().gDBName, "ventas");
  EXPECT_EQ(gDB().gServidor, "");
  EXPECT_EQ(gDB().gUsuario, "ADMIN");
  EXPECT_EQ(gDB().gUserPassWord, "");
}

TEST_F(frmAccesoTest, DobleClicEnUnaEntradaAcepta) {
  EscribirBases("CONTAB / SRV01,contab,contab,c,Srv01:1500\r\nVENTAS / SRV02,ventas,ventas,v,srv02\r\n");
  frmAcceso::SetPresentador([&](frmAcceso& f) {
    // The name is set before the double click to show that selecting the entry empties it before
    // the dialog is accepted.
    f.TxtUserId->setText("alguien");
    ClicEnEntrada(f.lstBases, 1, true);
    EXPECT_TRUE(f.isHidden());
  });
  DatosConexion datos;
  ASSERT_TRUE(frmAcceso::Mostrar(datos));
  EXPECT_EQ(datos.DbName, "ventas");
  EXPECT_EQ(datos.Servidor, "srv02");  // an entry without a port keeps its server as stored
  EXPECT_EQ(datos.UserId, "");
  EXPECT_EQ(datos.UserPassword, "");
}

TEST_F(frmAccesoTest, UnaLineaCortaCorreLosCamposSiguientes) {
  EscribirBases("A / S,a,a\r\nB / T,b,b,x,t\r\n");
  // Fields are read five at a time without regard to line ends. The first line has three, so it
  // takes "B / T" and "b" from the next one; the remaining b, x, t form a second entry filled up
  // with two empty fields.
  const auto entradas = LBM_Common::LeerBases(carpeta_ + "BASES.TXT");
  ASSERT_EQ(entradas.size(), 2);
  EXPECT_EQ(entradas[0], QStringList({"A / S", "a", "a", "B / T", "b"}));
  EXPECT_EQ(entradas[1], QStringList({"b", "x", "t", "", ""}));
}

TEST_F(frmAccesoTest, GrabarConexionEscribeLaLineaYSeLeeDeVuelta) {
  // The name, database and server fields are trimmed before writing, and the fourth is stored
  // encoded by Utilidades::Codificar.
  LBM_Common::GrabarConexion("CONTAB / SRV01", " contab", "contab ", "contab", " Srv01:1500 ");
  EXPECT_EQ(LeerBases(), "CONTAB / SRV01,contab,contab," + Utilidades::Codificar("contab") + ",Srv01:1500\r\n");
  frmAcceso f;
  ASSERT_EQ(f.lstBases->count(), 1);
  EXPECT_EQ(f.TxtServidor->text(), "SRV01");
  EXPECT_EQ(f.TxtPuerto->text(), "1500");
  ASSERT_TRUE(f.DatosBase("CONTAB / SRV01"));
  EXPECT_FALSE(f.DatosBase("contab / srv01"));  // the display name is compared exactly
}

TEST_F(frmAccesoTest, UnaListaQueNoSePuedeEscribirSigueEnLaCarpetaDelUsuario) {
  EscribirBases("CONTAB / SRV01,contab,contab,c,Srv01:1500\r\n");
  QFile::setPermissions(carpeta_ + "BASES.TXT", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  QFile prueba(carpeta_ + "BASES.TXT");
  // A user such as root can write in spite of the read-only permissions, and then the situation
  // under test cannot be produced.
  if (prueba.open(QIODevice::Append)) GTEST_SKIP() << "this user writes read-only files";
  const QString usuario = dir_.path() + "/usuario";
  // The first argument lists the folders to search and the second names the one that takes what
  // cannot be written in place.
  ArchivosIni::SetCarpetas({carpeta_, usuario}, usuario);
  LBM_Common::GrabarConexion("NUEVA / SRV02", "nueva", "nueva", "nueva", "srv02");
  QFile copia(usuario + "/BASES.TXT");
  ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
  // The copy begins with the entries of the list that could not be changed, so moving to the
  // user's folder loses none of them.
  EXPECT_EQ(QString::fromUtf8(copia.readAll()), "CONTAB / SRV01,contab,contab,c,Srv01:1500\r\n"
                                                "NUEVA / SRV02,nueva,nueva," + Utilidades::Codificar("nueva") +
                                                    ",srv02\r\n");
  frmAcceso f;
  // The user's copy stands in for the program's list and is not merged with it; otherwise CONTAB
  // would appear twice.
  EXPECT_EQ(Entradas(f.lstBases), QStringList({"CONTAB / SRV01", "NUEVA / SRV02"}));
}

// --- "Registrar" -------------------------------------------------------------------------------

TEST_F(frmAccesoTest, RegistrarContraUnaBaseBuenaAgregaLaEntrada) {
  CopiarDemo("CONTAB");
  frmAcceso f;
  // The blanks around the name are dropped, and with no server the display name becomes just
  // "CONTAB /".
  Escribir(f.TxtDbName, " contab ");
  Escribir(f.TxtServidor, "");
  Escribir(f.TxtUserId, "ADMIN");
  Escribir(f.TxtPuerto, "");
  Clic(f.CmdRegistrar);

  ASSERT_EQ(mensajes_.shown.size(), 1) << Textos().join("\n").toStdString();
  EXPECT_EQ(mensajes_.shown[0].text, "La conexión CONTAB / quedó registrada.");
  EXPECT_EQ(mensajes_.shown[0].style, vb::Information);
  // The last field is empty because there is neither a server nor a port to store.
  EXPECT_EQ(LeerBases(), "CONTAB /,contab,contab," + Utilidades::Codificar("contab") + ",\r\n");
  // The connection values are the registered ones; the connection is closed again
  // until the caller opens it from the boxes.
  EXPECT_TRUE(gDB().gOpenFlag);
  EXPECT_EQ(gDB().gDBName, "contab");
  EXPECT_EQ(gDB().gUsuario, "ADMIN");
  EXPECT_EQ(gDB().gServidor, "");
  EXPECT_NE(gDB().gCnn.State(), ado::adStateOpen);
  // The list is read again with the new entry chosen; the boxes keep what was typed.
  EXPECT_EQ(Entradas(f.lstBases), QStringList({"CONTAB /"}));
  EXPECT_EQ(f.lstBases->currentRow(), 0);
  EXPECT_EQ(f.TxtDbName->text(), "contab");
  EXPECT_EQ(f.TxtUserId->text(), "ADMIN");
  // The port box was emptied before registering, yet the dialog still answers with the default
  // port.
  EXPECT_EQ(f.Puerto(), "1433");
  // Registering does not accept the dialog; the user still has to confirm the connection.
  EXPECT_FALSE(f.Aceptar);
}

TEST_F(frmAccesoTest, RegistrarContraUnaBaseMalaAvisaYNoEscribe) {
  BaseRota("ROTA");
  frmAcceso f;
  Escribir(f.TxtDbName, "ROTA");
  Escribir(f.TxtServidor, "");
  Escribir(f.TxtUserId, "ADMIN");
  Clic(f.CmdRegistrar);

  // One box, in Spanish, saying what failed; the engine's own text under "Detalles".
  ASSERT_EQ(mensajes_.shown.size(), 1) << Textos().join("\n").toStdString();
  EXPECT_EQ(mensajes_.shown[0].title, "AVISO AL OPERADOR");
  EXPECT_TRUE(mensajes_.shown[0].text.startsWith("No se pudo conectar a la base de datos.")) << Textos().join("\n").toStdString();
  EXPECT_FALSE(mensajes_.shown[0].detalles.isEmpty());
  EXPECT_EQ(mensajes_.shown[0].style, vb::Exclamation);
  EXPECT_FALSE(QFile::exists(carpeta_ + "BASES.TXT"));
  EXPECT_FALSE(gDB().gOpenFlag);
  // After a failed try gDB keeps the values that were tried, though it is marked as not open.
  EXPECT_EQ(gDB().gDBName, "ROTA");
}

TEST_F(frmAccesoTest, UnErrorAlGrabarSeMuestraYLaConexionSeCierraIgual) {
  CopiarDemo("CONTAB");
  ASSERT_TRUE(QDir().mkpath(carpeta_ + "BASES.TXT"));  // the list cannot be written
  frmAcceso f;
  Escribir(f.TxtDbName, "contab");
  Escribir(f.TxtServidor, "");
  Escribir(f.TxtUserId, "ADMIN");
  Clic(f.CmdRegistrar);
  ASSERT_EQ(mensajes_.shown.size(), 1) << Textos().join("\n").toStdString();
  EXPECT_EQ(mensajes_.shown[0].text,
            "SQL Server start failed.  \rSQL-DMO error:   75 Error de acceso a la ruta o el archivo");
  EXPECT_EQ(mensajes_.shown[0].style, vb::OKOnly);
  // The connection was opened for the test of the entry, so the path that fails while saving has
  // to close it too.
  EXPECT_NE(gDB().gCnn.State(), ado::adStateOpen);
  EXPECT_EQ(f.lstBases->count(), 0);
}

TEST_F(frmAccesoTest, RegistrarUnaConexionYaRegistradaSeRechaza) {
  EscribirBases("CONTAB / SRV01,contab,contab,c,Srv01:1500\r\n");
  frmAcceso f;
  Escribir(f.TxtDbName, "Contab");
  // Same server in another letter case and with another port: neither difference makes it a new
  // connection, as the refusal below shows.
  Escribir(f.TxtServidor, "srv01:1600");
  gDB().gDBName = "antes";
  Clic(f.CmdRegistrar);
  ASSERT_EQ(mensajes_.shown.size(), 1);
  EXPECT_EQ(mensajes_.shown[0].text, "La conexion que intenta registrar ya existe ");
  EXPECT_EQ(mensajes_.shown[0].title, "Atencion");
  EXPECT_EQ(gDB().gDBName, "antes");  // nothing was tried
  // One line end means the list still holds only its original entry.
  EXPECT_EQ(LeerBases().count("\r\n"), 1);
}

TEST_F(frmAccesoTest, RegistrarDespuesDeElegirOtraEntradaNoLaTomaPorRepetida) {
  CopiarDemo("NUEVA");
  EscribirBases("CONTAB / SRV01,contab,contab,c,Srv01:1500\r\n");
  frmAcceso f;  // the first entry is selected and remembered
  Escribir(f.TxtDbName, "nueva");
  Escribir(f.TxtServidor, "");
  Escribir(f.TxtUserId, "ADMIN");
  Clic(f.CmdRegistrar);
  EXPECT_EQ(Textos(), QStringList({"La conexión NUEVA / quedó registrada."}));
  EXPECT_EQ(Entradas(f.lstBases), QStringList({"CONTAB / SRV01", "NUEVA /"}));
  // The list is filled again and the selection moves from the first entry to the new one.
  EXPECT_EQ(f.lstBases->currentRow(), 1);
  EXPECT_EQ(f.TxtDbName->text(), "nueva");
}

TEST_F(frmAccesoTest, ElTextoDelServidorConCaracteresPeligrososSeRechaza) {
  // Each text carries a character that means something to a shell, a connection string or a list,
  // including the blank, the comma and the braces.
  const QStringList peligrosos = {"srv;DROP",  "srv\"x",   "srv'x",  "srv$(id)", "srv`id`", "srv|sh",
                                  "srv&calc",  "srv>out",  "a b",    "srv,2",    "{srv}",   "srv*"};
  for (const QString& servidor : peligrosos) {
    mensajes_.shown.clear();
    frmAcceso f;
    Escribir(f.TxtDbName, "contab");
    f.TxtServidor->setText(servidor);
    // A marker value: if it is still there after the click, the server was refused before the
    // connection values were touched.
    gDB().gServidor = "antes";
    Clic(f.CmdRegistrar);
    ASSERT_EQ(mensajes_.shown.size(), 1) << servidor.toStdString();
    EXPECT_TRUE(mensajes_.shown[0].text.startsWith("El nombre del servidor no puede contener"))
        << servidor.toStdString();
    EXPECT_EQ(gDB().gServidor, "antes") << servidor.toStdString();
    EXPECT_FALSE(QFile::exists(carpeta_ + "BASES.TXT")) << servidor.toStdString();
  }
  // The refusal must not go too far: an instance backslash, a port after a colon, the Oracle "#",
  // dots, hyphens, underscores and an empty name are accepted.
  for (const char* servidor : {"SRV\\INST", "srv01:1500", "#ORA1", "", "10.0.0.5", "mi-servidor_2"})
    EXPECT_TRUE(frmAcceso::ServidorAceptable(servidor)) << servidor;
  // In a database name ";" would end the connection item and "," would end the field in BASES.TXT.
  EXPECT_FALSE(frmAcceso::BaseAceptable("con;tab"));
  EXPECT_FALSE(frmAcceso::BaseAceptable("con,tab"));
  EXPECT_TRUE(frmAcceso::BaseAceptable("contab"));
}

TEST_F(frmAccesoTest, LaHerramientaDeRegistroRecibeUnaListaDeArgumentos) {
  CopiarDemo("CONTAB");
  const QString salida = carpeta_ + "argumentos.txt";
  QFile script(carpeta_ + "ODBC");
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  // Stands in for the tool: it writes the number of arguments and then one argument per line. The
  // output goes to a temporary name and is renamed when complete, so the wait below cannot find a
  // half-written file.
  script.write(("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + salida + ".tmp'\nmv '" + salida + ".tmp' '" +
                salida + "'\n")
                   .toUtf8());
  script.close();
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  frmAcceso f;
  Escribir(f.TxtDbName, "contab");
  Escribir(f.TxtServidor, "");
  Escribir(f.TxtUserId, "ADMIN");
  Clic(f.CmdRegistrar);
  // The tool runs as a separate process, so its output may come after the click has returned; the
  // wait gives up after 20 seconds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(salida); }, 20000));
  QFile leido(salida);
  ASSERT_TRUE(leido.open(QIODevice::ReadOnly));
  // The leading 1 proves that the whole text arrived as a single argument, with its semicolons
  // intact.
  EXPECT_EQ(QString::fromUtf8(leido.readAll()), "1\nServer=;DB=contab;\n");
}

TEST_F(frmAccesoTest, LaSondaConCuentaConfiguradaRegistraSinTocarLosValoresDelPrograma) {
  CopiarDemo("CONTAB");
  qputenv("VELMAR_REGISTRO_USUARIO", "sonda");
  // This marker must still be there at the end: with an account configured for the probe, the test
  // of the connection does not go through the program's own values.
  gDB().gDBName = "otra";
  frmAcceso f;
  Escribir(f.TxtDbName, "contab");
  Escribir(f.TxtServidor, "");
  Clic(f.CmdRegistrar);
  qunsetenv("VELMAR_REGISTRO_USUARIO");
  EXPECT_EQ(Textos(), QStringList({"La conexión CONTAB / quedó registrada."}));
  EXPECT_EQ(Entradas(f.lstBases), QStringList({"CONTAB /"}));
  EXPECT_EQ(gDB().gDBName, "otra");
  EXPECT_NE(gDB().gCnn.State(), ado::adStateOpen);
}

TEST_F(frmAccesoTest, RegistrarMientrasLaAperturaDeAfueraEspera) {
  // Start-up fails on a broken database; the user registers a good one from the
  // dialog (a nested open), then accepts it: the outer open connects with it.
  CopiarDemo("CONTAB");
  BaseRota("ROTA");
  gDB().gDBName = "ROTA";
  gDB().gUsuario = "ADMIN";
  frmAcceso::SetPresentador([&](frmAcceso& f) {
    // Actual gives the dialog being shown, and must be null again once the outer open has
    // returned.
    EXPECT_EQ(frmAcceso::Actual(), &f);
    Escribir(f.TxtDbName, "contab");
    Escribir(f.TxtUserId, "ADMIN");
    // This opens and closes a connection while the outer open is still waiting for the dialog's
    // result, so the nested call must not disturb the outer one.
    Clic(f.CmdRegistrar);
    EXPECT_NE(gDB().gCnn.State(), ado::adStateOpen);  // the registration closed it again
    EXPECT_EQ(Entradas(f.lstBases), QStringList({"CONTAB /"}));
    Escribir(f.TxtUserId, "ADMIN");
    Clic(f.bcAceptar);
  });
  mensajes_.answers.enqueue(vb::Yes);
  gDB().OpenServerADODB(false, 3, QString(), true, true);
  // One box is the connection error of the first open and the other the notice that the entry was
  // registered.
  ASSERT_EQ(mensajes_.shown.size(), 2) << Textos().join("\n").toStdString();
  EXPECT_TRUE(gDB().gOpenFlag);
  EXPECT_EQ(gDB().gCnn.State(), ado::adStateOpen);
  EXPECT_EQ(gDB().gDBName, "contab");
  EXPECT_EQ(gDB().gUsuario, "ADMIN");
  EXPECT_EQ(frmAcceso::Actual(), nullptr);
}

TEST_F(frmAccesoTest, ElArranqueSinConexionOfreceElDialogo) {
  CopiarDemo("CONTAB");
  BaseRota("ROTA");
  frmAcceso::SetPresentador([&](frmAcceso& f) {
    EXPECT_EQ(f.TxtDbName->text(), "ROTA");
    Escribir(f.TxtDbName, "CONTAB");
    Clic(f.bcAceptar);
  });
  mensajes_.answers.enqueue(vb::Yes);
  // The command line names the broken database, so start-up fails once, asks, and goes on with the
  // name typed in the dialog.
  ASSERT_TRUE(KTStuffContable::IniciarSesion("@DbName=ROTA;@Usuario=ADMIN;"));
  EXPECT_EQ(finales_, 0);
  EXPECT_EQ(gDB().gDBName, "CONTAB");
  EXPECT_EQ(gDB().gCnn.State(), ado::adStateOpen);
  // The access row is in the database chosen in the dialog, so the session was recorded after the
  // change.
  EXPECT_EQ(Filas(carpeta_ + "CONTAB.db", "SELECT NombreUsuario FROM Control_Acceso").size(), 1);
}

// --- Desktop launcher ----------------------------------------------------------------------------

TEST_F(frmAccesoTest, CrearAccesoDirectoEscribeElLanzadorEnElEscritorio) {
  // The old HOME is kept to be put back on both ways out: before the skip, and right after the
  // clicks, ahead of assertions that could leave the test early.
  const QByteArray home = qgetenv("HOME");
  qputenv("HOME", dir_.path().toLocal8Bit());
  const QString escritorio = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  if (!escritorio.startsWith(dir_.path())) {
    qputenv("HOME", home);
    GTEST_SKIP() << "the desktop folder is not under HOME here";
  }
  frmAcceso f;
  Escribir(f.TxtServidor, "srv01");
  Escribir(f.TxtPuerto, "1500");
  Escribir(f.TxtDbName, "contab");
  Escribir(f.TxtUserId, "admin");
  Escribir(f.TxtUserPassword, "secreta");
  Clic(f.CmdLineaComando);
  Clic(f.CmdLineaComando);  // an existing launcher is overwritten
  qputenv("HOME", home);

  QFile lanzador(escritorio + "/Zelto Avisos.desktop");
  ASSERT_TRUE(lanzador.open(QIODevice::ReadOnly));
  const QString texto = QString::fromUtf8(lanzador.readAll());
  EXPECT_TRUE(texto.startsWith("[Desktop Entry]\n"));
  EXPECT_TRUE(texto.contains("\nName=Zelto Avisos\n"));
  // The program starts with the dialog's connection, never with its password.
  EXPECT_TRUE(texto.contains("\nExec=\"" + carpeta_ + "velmar\" \"@Server=srv01,1500;@DbName=contab;@Usuario=admin;\"\n"))
      << texto.toStdString();
  EXPECT_FALSE(texto.contains("secreta"));
  // A single heading after two clicks shows that the second write replaced the file and did not
  // append to it.
  EXPECT_EQ(texto.count("[Desktop Entry]"), 1);
  EXPECT_TRUE(lanzador.permissions() & QFile::ExeOwner);
  EXPECT_TRUE(mensajes_.shown.isEmpty());
}

TEST_F(frmAccesoTest, LosArgumentosDelAccesoDirectoSonLosDelDialogo) {
  // The default port 1433 is left out. A port written with the server wins over the box, so
  // srv01:1600 with 1500 gives srv01,1600. Oracle gets its "#" and no port, and an empty server
  // drops its item together with the port.
  const struct {
    int plataforma;
    const char *servidor, *puerto, *base, *usuario, *esperado;
  } casos[] = {
      {0, "srv01", "1433", "contab", "admin", "@Server=srv01;@DbName=contab;@Usuario=admin;"},
      {0, "srv01:1600", "1500", "contab", "", "@Server=srv01,1600;@DbName=contab;"},
      {1, "ora1", "1500", "ORABASE", "u", "@Server=#ora1;@DbName=ORABASE;@Usuario=u;"},
      {0, "", "1500", "VELMAR", "ADMIN", "@DbName=VELMAR;@Usuario=ADMIN;"},
  };
  for (const auto& c : casos) {
    frmAcceso f;
    f.CboPlataformaDB->setCurrentIndex(c.plataforma);
    f.TxtServidor->setText(c.servidor);
    f.TxtPuerto->setText(c.puerto);
    f.TxtDbName->setText(c.base);
    f.TxtUserId->setText(c.usuario);
    f.TxtUserPassword->setText("secreta");
    // The password box is filled in each case, and the exact comparison also proves that it is
    // never passed on.
    EXPECT_EQ(f.ArgumentosAccesoDirecto(), c.esperado) << c.servidor;
  }
}

TEST_F(frmAccesoTest, ElPuertoSoloTomaDigitos) {
  frmAcceso f;
  // The letters and the quote are refused one by one as they are typed, leaving 1, 2 and 3.
  Escribir(f.TxtPuerto, "abc12'x3");
  EXPECT_EQ(f.TxtPuerto->text(), "123");
}

TEST_F(frmAccesoTest, RegistrarConOracleProbaraConOracle) {
  frmAcceso f;
  f.CboPlataformaDB->setCurrentIndex(1);
  Escribir(f.TxtServidor, "ora1");
  Escribir(f.TxtDbName, "ORABASE");
  Escribir(f.TxtUserId, "u");
  Clic(f.CmdRegistrar);
  // The try is expected to fail here; what counts is that it was made with the Oracle provider and
  // with the database name as data source.
  EXPECT_EQ(gDB().gProveedor, "OraOLEDB.Oracle.1");
  EXPECT_EQ(gDB().gServidor, "#ora1");
  EXPECT_TRUE(gDB().gConnString.startsWith("Provider=OraOLEDB.Oracle.1;Data Source=ORABASE;"))
      << gDB().gConnString.toStdString();
  EXPECT_EQ(mensajes_.shown.last().title, "AVISO AL OPERADOR");
  // What was typed stays, the platform included.
  EXPECT_EQ(f.CboPlataformaDB->currentIndex(), 1);
  EXPECT_EQ(f.TxtUserId->text(), "u");
}

TEST_F(frmAccesoTest, RegistrarConPuertoProbaraEnEsePuerto) {
  frmAcceso f;
  Escribir(f.TxtServidor, "127.0.0.1");
  // The test relies on nothing answering on port 1 of the local machine.
  Escribir(f.TxtPuerto, "1");
  Escribir(f.TxtDbName, "contab");
  Escribir(f.TxtUserId, "sa");
  Clic(f.CmdRegistrar);
  // Server and port are joined with a comma, the form the SQL Server provider takes.
  EXPECT_EQ(gDB().gServidor, "127.0.0.1,1");
  EXPECT_EQ(gDB().gProveedor, "SQLOLEDB");
  ASSERT_EQ(mensajes_.shown.size(), 1) << Textos().join("\n").toStdString();
  EXPECT_TRUE(mensajes_.shown.last().text.startsWith("No se pudo conectar a la base de datos.\n\n"))
      << mensajes_.shown.last().text.toStdString();
  EXPECT_FALSE(mensajes_.shown.last().detalles.isEmpty());
  EXPECT_EQ(f.TxtPuerto->text(), "1");
  EXPECT_FALSE(QFile::exists(carpeta_ + "BASES.TXT"));
}

TEST_F(frmAccesoTest, ElReintentoConservaPlataformaYPuerto) {
  const struct {
    int plataforma;
    const char *servidor, *puerto;
  } casos[] = {{1, "ora1", ""}, {0, "127.0.0.1", "1"}};
  for (const auto& c : casos) {
    int vez = 0;
    frmAcceso::SetPresentador([&](frmAcceso& f) {
      // The first showing fills the boxes and accepts values that cannot connect; the second
      // checks what the dialog offers after that failure.
      if (vez++ == 0) {
        f.CboPlataformaDB->setCurrentIndex(c.plataforma);
        Escribir(f.TxtServidor, c.servidor);
        if (*c.puerto) Escribir(f.TxtPuerto, c.puerto);
        Escribir(f.TxtDbName, "otra");
        Clic(f.bcAceptar);
        return;
      }
      EXPECT_EQ(f.CboPlataformaDB->currentIndex(), c.plataforma) << c.servidor;
      // The box shows the server as it was typed, without the "#" or the ",port" that gServidor
      // carries.
      EXPECT_EQ(f.TxtServidor->text(), c.servidor);
      if (*c.puerto) { EXPECT_EQ(f.TxtPuerto->text(), c.puerto); }
      Clic(f.bcCancelar);
    });
    mensajes_.answers.clear();
    mensajes_.answers << vb::Yes << vb::Yes;  // try again; then yes, leave without a connection
    gDB().OpenServerADODB(true, 3, QString(), true, true);
    EXPECT_EQ(vez, 2) << c.servidor;
    EXPECT_FALSE(gDB().gOpenFlag);
    // The provider left by the Oracle case would otherwise be the starting point of the next one.
    gDB().gProveedor.clear();
  }
}

TEST_F(frmAccesoTest, CancelarCuandoNoHayConexionPreguntaAntesDeTerminar) {
  frmAcceso::SetPresentador([&](frmAcceso& f) {
    int rechazos = 0;
    // Counts real rejections, which tells a dialog that only asked from one that closed.
    QObject::connect(&f, &QDialog::rejected, [&] { ++rechazos; });
    mensajes_.answers << vb::No;
    Clic(f.bcCancelar);
    ASSERT_EQ(mensajes_.shown.size(), 1);
    EXPECT_EQ(mensajes_.shown[0].text,
              "Sin una conexión a la base de datos el programa no puede continuar y terminará.\r\n"
              "¿Desea cancelar y salir del programa?");
    EXPECT_EQ(mensajes_.shown[0].style, vb::YesNo | vb::Question);
    EXPECT_EQ(rechazos, 0);  // "No": the dialog stays
    mensajes_.answers << vb::Yes;
    f.show();
    // Escape takes the same path as the button, question included, and "Yes" lets it close.
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(rechazos, 1);
    EXPECT_TRUE(f.isHidden());
  });
  DatosConexion datos;
  EXPECT_FALSE(frmAcceso::Mostrar(datos));
}

TEST_F(frmAccesoTest, EnterSobreUnBotonLoPulsa) {
  frmAcceso::SetPresentador([&](frmAcceso& f) {
    f.show();
    f.bcAceptar->setFocus();
    // The key goes to the button that has the focus, so the button itself must react to Enter.
    QTest::keyClick(f.bcAceptar, Qt::Key_Return);
    EXPECT_TRUE(f.isHidden());
  });
  DatosConexion datos;
  EXPECT_TRUE(frmAcceso::Mostrar(datos));
}

// Every server form the README names reaches the data-access object as typed: a
// "sqlite:" path or a file path keeps its ":" and ",", a host takes its port.
TEST_F(frmAccesoTest, CadaFormaDeServidorLlegaComoSeDocumenta) {
  struct Caso {
    const char* servidor;
    const char* puerto;
    bool oracle;
    const char* conexion;
  } casos[] = {
      {"", "1433", false, ""},
      {"sqlite:/datos/contab.db", "1433", false, "sqlite:/datos/contab.db"},
      {"sqlite:relativa.sqlite3", "1500", false, "sqlite:relativa.sqlite3"},
      {"/datos/a,b.db", "1433", false, "/datos/a,b.db"},
      {"C:/datos/contab.sqlite", "1433", false, "C:/datos/contab.sqlite"},
      {"srv01", "1433", false, "srv01"},
      {"srv01:1500", "1433", false, "srv01,1500"},
      {"srv01", "1500", false, "srv01,1500"},
      {"srv01,1600", "1433", false, "srv01,1600"},
      {"srv01\\INST", "1433", false, "srv01\\INST"},
      {"ora1", "1433", true, "ora1"},
  };
  for (const Caso& c : casos) {
    frmAcceso f;
    Escribir(f.TxtServidor, c.servidor);
    Escribir(f.TxtPuerto, c.puerto);
    if (c.oracle) f.CboPlataformaDB->setCurrentIndex(1);
    // A host takes the port box only when it names no port itself and the box differs from 1433:
    // srv01 with 1500 gives srv01,1500, while srv01:1500 with 1433 gives the same text from its
    // own port.
    EXPECT_EQ(f.ServidorConexion(), QString(c.conexion)) << c.servidor;
    // A file shows the embedded engine as its platform, and no port.
    const bool archivo = QString(c.conexion).startsWith("sqlite:") || QString(c.conexion).contains(".");
    EXPECT_EQ(f.EsSQLite(), archivo && !c.oracle) << c.servidor;
    EXPECT_EQ(f.TxtPuerto->isEnabled(), !f.EsSQLite()) << c.servidor;
    if (f.EsSQLite()) {
      EXPECT_TRUE(f.TxtPuerto->text().isEmpty()) << c.servidor;
    }
  }
  // Shown again after a failed try, a file keeps its "," and the port box its value.
  QString visto, puerto;
  frmAcceso::SetPresentador([&](frmAcceso& f) {
    visto = f.TxtServidor->text();
    puerto = f.TxtPuerto->text();
    f.bcAceptar->click();
  });
  DatosConexion datos;
  datos.Servidor = "sqlite:/datos/a,b.db";
  ASSERT_TRUE(frmAcceso::Mostrar(datos));
  EXPECT_EQ(visto, "sqlite:/datos/a,b.db");
  EXPECT_EQ(puerto, "");
  EXPECT_EQ(datos.Servidor, "sqlite:/datos/a,b.db");
  // The presenter holds references to local variables, so it is removed before they disappear.
  frmAcceso::SetPresentador(nullptr);
}

// The platform box follows the server box: an SQLite file is the embedded engine and
// has no port; a server that names none is back on SQL Server's port.
TEST_F(frmAccesoTest, UnArchivoSqliteMuestraSuPlataformaYNingunPuerto) {
  frmAcceso f;
  Escribir(f.TxtServidor, "sqlite:/datos/contab.db");
  EXPECT_EQ(f.CboPlataformaDB->currentText(), "SQLite (archivo)");
  EXPECT_TRUE(f.TxtPuerto->text().isEmpty());
  EXPECT_FALSE(f.TxtPuerto->isEnabled());
  // Leaving the file name behind must undo what it did: platform, default port and the enabled
  // state of the box.
  Escribir(f.TxtServidor, "srv01");
  EXPECT_EQ(f.CboPlataformaDB->currentText(), "SQL Server");
  EXPECT_EQ(f.TxtPuerto->text(), "1433");
  EXPECT_TRUE(f.TxtPuerto->isEnabled());
  // Chosen by hand, the engine takes a file named without "sqlite:" or an extension.
  Escribir(f.TxtServidor, "/datos/contab");
  f.CboPlataformaDB->setCurrentIndex(2);
  // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the signal
  // is sent by hand to imitate one.
  emit f.CboPlataformaDB->activated(2);
  // Neither the prefix nor an extension was typed; the prefix is added because of the platform
  // chosen.
  EXPECT_EQ(f.ServidorConexion(), "sqlite:/datos/contab");
  EXPECT_TRUE(f.TxtPuerto->text().isEmpty());

  // Shown by the data-access object for a file, read back on the platform it knows.
  QString plataforma, puerto;
  frmAcceso::SetPresentador([&](frmAcceso& d) {
    plataforma = d.CboPlataformaDB->currentText();
    puerto = d.TxtPuerto->text();
    d.bcAceptar->click();
  });
  DatosConexion datos;
  datos.Servidor = "sqlite:/datos/contab.db";
  ASSERT_TRUE(frmAcceso::Mostrar(datos));
  EXPECT_EQ(plataforma, "SQLite (archivo)");
  EXPECT_EQ(puerto, "");
  // The box shows the SQLite entry, yet the value handed back is 0: the "sqlite:" at the start of
  // the server text is what marks the file.
  EXPECT_EQ(datos.Plataforma, 0);
  EXPECT_EQ(datos.Servidor, "sqlite:/datos/contab.db");
  frmAcceso::SetPresentador(nullptr);
}

// A "sqlite:" file is registered whole: its entry names the file, and picking it
// later gives the same text back, letter case and all.
TEST_F(frmAccesoTest, RegistrarUnArchivoSqliteGuardaLaRutaEntera) {
  CopiarDemo("CONTAB");
  const QString servidor = "sqlite:" + carpeta_ + "CONTAB.db";
  frmAcceso f;
  Escribir(f.TxtDbName, "contab");
  Escribir(f.TxtServidor, servidor);
  Escribir(f.TxtUserId, "ADMIN");
  // A port is typed on purpose: the stored line must end with the bare path, so it is dropped for
  // a file.
  Escribir(f.TxtPuerto, "1500");
  Clic(f.CmdRegistrar);
  ASSERT_EQ(mensajes_.shown.size(), 1) << Textos().join("\n").toStdString();
  EXPECT_TRUE(mensajes_.shown[0].text.endsWith("quedó registrada.")) << Textos().join("\n").toStdString();
  EXPECT_TRUE(LeerBases().endsWith("," + servidor + "\r\n")) << LeerBases().toStdString();
  // Only the display name is raised to upper case; the server field keeps the path as typed, which
  // matters where file names are case-sensitive.
  EXPECT_EQ(Entradas(f.lstBases), QStringList({"CONTAB / " + servidor.toUpper()}));
  // Fills the boxes from the chosen entry again, so the text compared next comes from the stored
  // list and not from the earlier typing.
  f.AsignarDatosBase();
  EXPECT_EQ(f.TxtServidor->text(), servidor);
  EXPECT_EQ(f.ServidorConexion(), servidor);
}

}  // namespace
