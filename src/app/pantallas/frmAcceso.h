#pragma once
// "Control de Acceso": the dialog in which the user corrects the connection
// parameters when the data-access object cannot connect. Beside the four boxes it
// lists the registered connections of BASES.TXT; picking one fills the boxes,
// "Registrar" tests the typed parameters and appends them to the list, "Crear Acceso
// Directo" puts a launcher of the program on the desktop.
//
// Only the data-access object shows it (DB_Dll::MostrarDialogoConexion, installed by
// Instalar()): it fills the boxes, shows the dialog modally, reads Aceptar and the
// boxes back. The dialog never keeps a connection open for good.
//
// The boxes' hints are placeholders: a box showing its hint holds the empty text.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
struct DatosConexion;
class Procedimiento;
namespace ado {
struct Error;
}

class frmAcceso : public QDialog {
  Q_OBJECT
 public:
  explicit frmAcceso(QWidget* parent = nullptr);
  ~frmAcceso() override;

  // True when the dialog was closed with "Aceptar" (or a double click on an entry).
  bool Aceptar = false;

  QLabel* Label1_0;
  QGroupBox* framAcceso;
  QLineEdit* TxtUserId;
  QLineEdit* TxtUserPassword;
  QLineEdit* TxtDbName;
  QLineEdit* TxtServidor;
  QComboBox* CboPlataformaDB;
  QLineEdit* TxtPuerto;
  QLabel* Label1_1;
  QListWidget* lstBases;
  QPushButton* bcAceptar;
  QPushButton* bcCancelar;
  QPushButton* CmdRegistrar;
  QPushButton* CmdLineaComando;

  // Loads the list from BASES.TXT and selects the first entry.
  void llenarlist();
  // Finds the entry of a display name and keeps its fields; false when none matches.
  bool DatosBase(const QString& nombre);
  // Fills the boxes from the entry selected in the list.
  void AsignarDatosBase();
  // A box holding only blanks is emptied, so its hint shows.
  void MensajeInicial(QLineEdit* caja);
  // True when a connection with these values opens (it is closed again).
  bool ExisteBaseDeDatos(const QString& servidor, const QString& base, const QString& usuario,
                         const QString& clave, const QString& proveedor);
  // Starts a program (no shell) and waits for it, letting the screen run meanwhile.
  bool EjecutarCmdRegDB(const QString& programa, const QStringList& argumentos, QString& mensajeError);
  // "Registrar": test the typed connection and append it to BASES.TXT.
  void Registrar();
  // "Crear Acceso Directo": a launcher "Zelto Avisos" of the program on the desktop,
  // started with the dialog's connection.
  void CrearAccesoDirecto();
  // That connection as the program's command line: "@Server=...;@DbName=...;@Usuario=...;"
  // (the items with a value; never the password).
  QString ArgumentosAccesoDirecto() const;

  // The server as the connection takes it: with ORACLE chosen, the server box alone;
  // for SQL Server, a port typed after ":" in the server box or in the port box (other
  // than the default 1433) joins the server as "server,port".
  QString ServidorConexion() const;

  // True with "ORACLE" chosen in the platform box.
  bool EsOracle() const;
  // True with the embedded engine's file chosen in the platform box (the third item):
  // a server text naming an SQLite file chooses it, and the port box then stands empty
  // and disabled, since a file has no port.
  bool EsSQLite() const;
  // The platform box follows the server box: an SQLite file chooses the embedded
  // engine; a server that no longer names one goes back to "SQL Server" when the
  // engine was chosen by the text alone. The port box follows the platform.
  void SeguirAlServidor();
  void AjustarPuerto();

  // The hint of a box (shown as its placeholder).
  static QString Sugerencia(const QLineEdit* caja);
  // The port shown when an entry is selected (empty until some entry or a
  // registration sets it).
  QString Puerto() const { return puerto_; }

  // --- The program around the dialog ---------------------------------------------------
  // Connects the data-access object's connection dialog to this one.
  static void Instalar();
  // What the data-access object calls: fills a new dialog, shows it, reads it back.
  static bool Mostrar(DatosConexion& datos);
  // The dialog being shown by Mostrar, or nullptr.
  static frmAcceso* Actual();
  // How Mostrar shows the dialog: modally (exec) unless replaced. A test hands a
  // function that drives the dialog instead; nullptr restores the modal display.
  using Presentador = std::function<void(frmAcceso&)>;
  static void SetPresentador(Presentador presentador);

  // BASES.TXT: where it is read (the settings-file search folders, name in any
  // letter case); where a first entry creates it when it exists nowhere.
  static QString RutaBases();
  // Server text that may reach the registration tool and BASES.TXT: no ";", quotes,
  // blanks, commas or characters a shell would act on.
  static bool ServidorAceptable(const QString& servidor);
  // Database text that fits a BASES.TXT field and the tool's argument.
  static bool BaseAceptable(const QString& base);
  // The account the registration probe uses (VELMAR_REGISTRO_USUARIO and
  // VELMAR_REGISTRO_CLAVE, else section "RegistroConexiones", keys "Usuario" and
  // "Clave" of KT000p.INI); the probe is skipped when no user is configured.
  static void CuentaSondeo(QString& usuario, QString& clave);
  // The registration tool in the program's folder ("ODBC" or "ODBC.exe", any letter
  // case), empty when there is none.
  static QString HerramientaRegistro();

 protected:
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The constructor's steps: the connection boxes with their captions, the layout of
  // the whole, and the signals.
  void CrearDatosConexion();
  void Disponer();
  void Conectar();
  void Aceptado();
  // The boxes and the platform as the user left them.
  struct Tecleado {
    QString usuario, clave, base, servidor, puerto;
    int plataforma = 0;
  };
  Tecleado LeerTecleado() const;
  void RestaurarTecleado(const Tecleado& t);
  // Registrar's steps. The server and database names refused when they could change
  // the tool's argument or the entry's line.
  bool NombresAceptables();
  // The entry's name and the server it is kept with, the boxes trimmed and the port
  // read; false, told, when the entry is there already.
  bool LeerRegistro(Procedimiento& p, QString& nombre, QString& servidorRegistro);
  // The typed connection opened as "Aceptar" opens it, and kept when it opens; false,
  // told, when it does not.
  bool ProbarRegistro(Procedimiento& p, const QString& nombre, const QString& servidorRegistro,
                      const QString& servidorConexion, const QString& proveedor, bool& registrada);
  // The registration tool, the connection closed, the list read again.
  void TerminarRegistro(const QString& nombre, const QString& servidorRegistro, bool registrada,
                        const Tecleado& tecleado);
  // Shown where cancelling leaves the program without a connection, so it ends: the
  // user is asked first.
  bool preguntarAlCancelar_ = false;
  QString rutaBases_;
  // The entry last found by DatosBase.
  QString servidorEntrada_, baseEntrada_, campo3Entrada_, campo4Entrada_;
  QString puerto_;
  QString puertoGuardado_;     // the port shown before an SQLite file emptied the box
  bool sqlitePorTexto_ = false;  // the platform box shows SQLite because of the server text
};

namespace LBM_Common {
// BASES.TXT as GrabarConexion appends to it; blank until its first use.
extern QString gArchivoBases;
// Appends one entry to BASES.TXT: display name, database as typed (fields 2 and 3),
// the fourth text encoded, and the server text (with any ":" and port).
void GrabarConexion(const QString& nombre, const QString& campo2, const QString& campo3,
                    const QString& campo4, const QString& servidor);
// Reads BASES.TXT as a stream of fields separated by commas or line ends, five per
// entry; a short last entry gets empty fields.
QList<QStringList> LeerBases(const QString& ruta);
}  // namespace LBM_Common
