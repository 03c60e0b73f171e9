#include "app/frmAcceso.h"
#include "app/frmAccesoInterno.h"
#include "platform/util/EstadoPrograma.h"

#include "app/KTStuffContable.h"
#include "app/LBM_Common.h"
#include "data/DB_Dll.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Procedimiento.h"
#include "platform/ui/UtilidadesUi.h"
#include "platform/util/Utilidades.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace frmacceso {

// The server key of a server text: trimmed, upper case, without ":" and port.
QString ClaveServidor(const QString& servidor) {
  QString s = servidor.trimmed().toUpper();
  const int dosPuntos = s.indexOf(QLatin1Char(':'));
  if (dosPuntos >= 0) s = s.left(dosPuntos);
  return s;
}

}  // namespace frmacceso

namespace {

using frmacceso::ClaveServidor;

frmAcceso* gActual = nullptr;

frmAcceso::Presentador& PresentadorActual() {
  static frmAcceso::Presentador presentador;
  static const bool unido = EstadoPrograma::Unir([] { presentador = nullptr; });
  (void)unido;
  return presentador;
}

QPushButton* Boton(QWidget* padre, const char* nombre, const QString& texto, bool negrita) {
  auto* b = new QPushButton(texto, padre);
  b->setObjectName(QString::fromLatin1(nombre));
  b->setAutoDefault(false);  // Enter in a box never closes the dialog
  if (negrita) {
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
  }
  return b;
}

QLineEdit* Caja(QWidget* padre, const char* nombre, const QString& tip) {
  auto* c = new QLineEdit(padre);
  c->setObjectName(QString::fromLatin1(nombre));
  c->setToolTip(tip);
  return c;
}

}  // namespace

// --- The dialog ---------------------------------------------------------------------------------

frmAcceso::frmAcceso(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmAcceso"));
  setWindowTitle(QStringLiteral("Control de Acceso"));
  setModal(true);
  QPalette blanco = palette();
  blanco.setColor(QPalette::Window, Qt::white);
  setPalette(blanco);
  setAutoFillBackground(true);

  QFont negrita = font();
  negrita.setBold(true);
  Label1_0 = new QLabel(QStringLiteral("Complete los datos de conexion"), this);
  Label1_0->setObjectName(QStringLiteral("Label1_0"));
  Label1_0->setFont(negrita);
  Label1_0->setAlignment(Qt::AlignCenter);
  Label1_1 = new QLabel(QStringLiteral("Conexiones registradas"), this);
  Label1_1->setObjectName(QStringLiteral("Label1_1"));
  Label1_1->setFont(negrita);
  Label1_1->setAlignment(Qt::AlignCenter);

  framAcceso = new QGroupBox(this);
  framAcceso->setObjectName(QStringLiteral("framAcceso"));
  TxtUserId = Caja(framAcceso, "TxtUserId", QStringLiteral("Ingrese el nombre de usuario"));
  TxtUserId->setText(QStringLiteral(" "));
  TxtUserPassword = Caja(framAcceso, "TxtUserPassword", QStringLiteral("Ingrese la contraseña"));
  TxtUserPassword->setEchoMode(QLineEdit::Password);
  TxtDbName = Caja(framAcceso, "TxtDbName", QStringLiteral("ingrese el nombre de la base de datos"));
  TxtServidor = Caja(framAcceso, "TxtServidor", QStringLiteral("ingrese el nombre del servidor e instancia"));
  CboPlataformaDB = new QComboBox(framAcceso);
  CboPlataformaDB->setObjectName(QStringLiteral("CboPlataformaDB"));
  CboPlataformaDB->addItems({QStringLiteral("SQL Server"), QStringLiteral("ORACLE")});
  TxtPuerto = Caja(framAcceso, "TxtPuerto", QStringLiteral("Ingrese el Puerto "));
  TxtPuerto->setText(QStringLiteral("1433"));
  for (QLineEdit* caja : {TxtUserId, TxtUserPassword, TxtDbName, TxtServidor})
    caja->setPlaceholderText(Sugerencia(caja));

  auto* marco = new QGridLayout(framAcceso);
  marco->addWidget(TxtUserId, 0, 0, 1, 2);
  marco->addWidget(TxtUserPassword, 1, 0, 1, 2);
  marco->addWidget(TxtDbName, 2, 0, 1, 2);
  marco->addWidget(TxtServidor, 3, 0, 1, 2);
  marco->addWidget(CboPlataformaDB, 4, 0);
  marco->addWidget(TxtPuerto, 4, 1);

  lstBases = new QListWidget(this);
  lstBases->setObjectName(QStringLiteral("lstBases"));

  bcAceptar = Boton(this, "bcAceptar", QStringLiteral("Aceptar"), true);
  bcCancelar = Boton(this, "bcCancelar", QStringLiteral("Cancelar"), true);
  CmdRegistrar = Boton(this, "CmdRegistrar", QStringLiteral("Registrar"), false);
  CmdLineaComando = Boton(this, "CmdLineaComando", QStringLiteral("Crear Acceso Directo"), false);

  auto* izquierda = new QVBoxLayout;
  izquierda->addWidget(Label1_0);
  izquierda->addWidget(framAcceso);
  auto* derecha = new QVBoxLayout;
  derecha->addWidget(Label1_1);
  derecha->addWidget(lstBases);
  auto* arriba = new QHBoxLayout;
  arriba->addLayout(izquierda, 1);
  arriba->addLayout(derecha, 1);
  auto* botones = new QHBoxLayout;
  for (QPushButton* b : {bcAceptar, bcCancelar, CmdRegistrar, CmdLineaComando}) botones->addWidget(b);
  auto* todo = new QVBoxLayout(this);
  todo->addLayout(arriba);
  todo->addLayout(botones);
  resize(452, 224);

  connect(bcAceptar, &QPushButton::clicked, this, &frmAcceso::Aceptado);
  connect(bcCancelar, &QPushButton::clicked, this, &frmAcceso::reject);
  connect(lstBases, &QListWidget::currentRowChanged, this, [this](int fila) {
    if (fila >= 0) AsignarDatosBase();
  });
  connect(lstBases, &QListWidget::itemClicked, this, [this] { AsignarDatosBase(); });
  connect(lstBases, &QListWidget::itemDoubleClicked, this, [this] {
    AsignarDatosBase();
    Aceptado();
  });
  lstBases->installEventFilter(this);
  TxtUserId->installEventFilter(this);
  for (QLineEdit* caja : {TxtDbName, TxtServidor, TxtUserPassword, TxtUserId}) {
    connect(caja, &QLineEdit::textChanged, this, [this, caja] { MensajeInicial(caja); });
  }
  connect(CmdRegistrar, &QPushButton::clicked, this, &frmAcceso::Registrar);
  connect(CmdLineaComando, &QPushButton::clicked, this, &frmAcceso::CrearAccesoDirecto);

  // Load.
  Utilidades::CentrarFormulario(this, false);
  llenarlist();
  for (QLineEdit* caja : {TxtUserId, TxtUserPassword, TxtDbName, TxtServidor}) MensajeInicial(caja);
}

frmAcceso::~frmAcceso() {
  if (gActual == this) gActual = nullptr;
}

void frmAcceso::Aceptado() {
  Aceptar = true;
  done(QDialog::Accepted);  // hides: the caller still reads the boxes
}

void frmAcceso::reject() {
  Aceptar = false;
  QDialog::reject();
}

bool frmAcceso::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lstBases && event->type() == QEvent::KeyPress) {
    // The key moves the selection first; the boxes follow the entry it lands on.
    const bool resultado = QDialog::eventFilter(watched, event);
    if (lstBases->currentRow() >= 0) AsignarDatosBase();
    return resultado;
  }
  if (watched == TxtUserId && event->type() == QEvent::FocusIn) MensajeInicial(TxtUserId);
  return QDialog::eventFilter(watched, event);
}

QString frmAcceso::Sugerencia(const QLineEdit* caja) {
  const QString nombre = caja ? caja->objectName() : QString();
  if (nombre == QLatin1String("TxtUserId")) return QStringLiteral("Ingrese el usuario");
  if (nombre == QLatin1String("TxtDbName")) return QStringLiteral("ingrese el nombre de la base de datos");
  if (nombre == QLatin1String("TxtServidor")) return QStringLiteral("ingrese el nombre del servidor e instancia");
  return QString();
}

void frmAcceso::MensajeInicial(QLineEdit* caja) {
  // The hint is a placeholder, never the box's value: a box of blanks is emptied so
  // that its hint shows (the password box has no hint, and is emptied the same way).
  if (!caja) return;
  if (!caja->text().isEmpty() && caja->text().trimmed().isEmpty()) caja->clear();
}

void frmAcceso::llenarlist() {
  Procedimiento p(QStringLiteral("FormLoad"), [](const VbError& e, const QString& rutina) {
    return LBM_Common::ReportarError(e, vb::CajaError, rutina);
  });
  rutaBases_ = RutaBases();
  if (!KTStuffContable::ExisteArchivo(rutaBases_)) {
    lstBases->clear();
    return;
  }
  QList<QStringList> entradas;
  p.Paso([&] { lstBases->clear(); });
  p.Paso([&] { entradas = LBM_Common::LeerBases(rutaBases_); });
  if (p.Abandonado()) return;
  for (const QStringList& entrada : entradas) {
    if (!entrada.at(0).trimmed().isEmpty()) lstBases->addItem(entrada.at(0));
  }
  if (lstBases->count() > 0) lstBases->setCurrentRow(0);
}

bool frmAcceso::DatosBase(const QString& nombre) {
  if (!KTStuffContable::ExisteArchivo(rutaBases_)) return false;
  bool hallada = false;
  Procedimiento p(QStringLiteral("DatosBase"));
  p.Paso([&] {
    const QString buscado = nombre.trimmed();
    for (const QStringList& entrada : LBM_Common::LeerBases(rutaBases_)) {
      if (entrada.at(0).trimmed() == buscado) {
        servidorEntrada_ = entrada.at(4);
        baseEntrada_ = entrada.at(1);
        campo3Entrada_ = entrada.at(2);
        campo4Entrada_ = Utilidades::Decodificar(entrada.at(3));
        hallada = true;
        return;
      }
    }
  });
  return hallada;
}

void frmAcceso::AsignarDatosBase() {
  const QString seleccion = lstBases->currentItem() ? lstBases->currentItem()->text().trimmed() : QString();
  DatosBase(seleccion);
  QString servidor = servidorEntrada_;
  const int dosPuntos = servidor.indexOf(QLatin1Char(':'));
  if (dosPuntos >= 0) {
    puerto_ = servidor.mid(dosPuntos + 1);
    servidor = ClaveServidor(servidor);
  }
  TxtServidor->setText(servidor);
  TxtUserId->setText(QString());
  TxtUserPassword->setText(QString());
  TxtDbName->setText(baseEntrada_);
  TxtPuerto->setText(puerto_);
}

// --- The program around the dialog ------------------------------------------------------------------

frmAcceso* frmAcceso::Actual() { return gActual; }

void frmAcceso::SetPresentador(Presentador presentador) { PresentadorActual() = std::move(presentador); }

bool frmAcceso::Mostrar(DatosConexion& datos) {
  frmAcceso dialogo;
  dialogo.TxtDbName->setText(datos.DbName);
  dialogo.TxtServidor->setText(datos.Servidor);
  dialogo.TxtUserId->setText(datos.UserId);
  dialogo.TxtUserPassword->setText(datos.UserPassword);
  dialogo.CboPlataformaDB->setCurrentIndex(datos.Plataforma > 0 ? 1 : 0);

  frmAcceso* anterior = gActual;  // "Registrar" may bring up a dialog over this one
  gActual = &dialogo;
  if (PresentadorActual())
    PresentadorActual()(dialogo);
  else
    dialogo.exec();
  gActual = anterior;

  if (dialogo.Aceptar) {
    datos.DbName = dialogo.TxtDbName->text();
    datos.Servidor = dialogo.TxtServidor->text();
    datos.UserId = dialogo.TxtUserId->text();
    datos.UserPassword = dialogo.TxtUserPassword->text();
    datos.Plataforma = dialogo.CboPlataformaDB->currentIndex();
  }
  return dialogo.Aceptar;
}

void frmAcceso::Instalar() {
  DB_Dll::MostrarDialogoConexion = &frmAcceso::Mostrar;
  DB_Dll::OcultarDialogoConexion = [] {
    if (gActual) gActual->hide();
  };
}
