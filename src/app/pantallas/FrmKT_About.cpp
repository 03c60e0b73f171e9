/*
 * Builds the about box in code with fixed positions and keeps one shared instance behind a guarded
 * pointer. Instancia creates it on demand, and closing it deletes it, which empties the pointer so
 * that the next call builds a new one. The information button goes through StartSysInfo, which
 * splits the configured command and starts it detached.
 */
#include "app/pantallas/FrmKT_About.h"

#include "app/KTStuffContable.h"
#include "platform/util/Mensajes.h"
#include "platform/ui/UtilidadesUi.h"
#include "platform/util/ArchivosIni.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/EstadoPrograma.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStyle>

namespace {
// Holds the shared box without keeping it alive: QPointer turns null when the box is deleted, so
// Cargado stays right after a close. The static flag makes the clean-up function register only
// once, and deleting a null pointer there does nothing.
QPointer<FrmKT_About>& Referencia() {
  static QPointer<FrmKT_About> about;
  static const bool unido = EstadoPrograma::Unir([] { delete about.data(); });
  (void)unido;
  return about;
}

// Creates a label as a child of padre, which therefore deletes it. An empty style leaves the
// inherited look.
QLabel* Etiqueta(QWidget* padre, const char* nombre, const QString& texto, const QFont& letra,
                 const QRect& lugar, const QString& estilo = QString()) {
  auto* l = new QLabel(texto, padre);
  l->setObjectName(QString::fromLatin1(nombre));
  l->setFont(letra);
  l->setGeometry(lugar);
  if (!estilo.isEmpty()) l->setStyleSheet(estilo);
  return l;
}
}  // namespace

FrmKT_About::FrmKT_About(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("FrmKT_About"));
  setWindowTitle(QStringLiteral("Acerca de Ivra Gestión Contable"));
  // Closing must delete the box, as Instancia and Cargado rely on the pointer becoming null. Code
  // that keeps the returned pointer must not use it after the close.
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(450, 241);

  QFont titulo(QStringLiteral("Times New Roman"), 18, QFont::Bold, true);
  QFont compania(QStringLiteral("MS Sans Serif"), 18, QFont::Bold);
  QFont version(QStringLiteral("Arial"), 12, QFont::Bold);
  QFont chica(QStringLiteral("Arial"));
  chica.setPointSizeF(8.25);
  const QString blanca = QStringLiteral("color: white; background-color: #000080;");

  picIcon = Etiqueta(this, "picIcon", QString(), chica, QRect(10, 10, 48, 48));
  picIcon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
  picIcon->setScaledContents(true);
  lblTitle = Etiqueta(this, "lblTitle", QStringLiteral("Ivra Gestión Contable"), titulo, QRect(66, 10, 374, 34), blanca);
  lblTitle->setAlignment(Qt::AlignCenter);
  lblVersion = Etiqueta(this, "lblVersion", QString(), version, QRect(66, 48, 374, 22));
  lblDescription1 = Etiqueta(this, "lblDescription1", QStringLiteral("Movimiento de fondos mes a mes (Velmar)"),
                             chica, QRect(66, 74, 374, 16));
  lblDescription2 = Etiqueta(this, "lblDescription2", QStringLiteral("Sistema de gestión contable"), chica,
                             QRect(66, 92, 374, 16));
  lblCompania = Etiqueta(this, "lblCompania", QStringLiteral("Ivrasol"), compania, QRect(66, 112, 374, 32), blanca);
  lblCompania->setAlignment(Qt::AlignCenter);

  auto* linea = new QFrame(this);
  linea->setObjectName(QStringLiteral("Line1"));
  linea->setFrameShape(QFrame::HLine);
  linea->setFrameShadow(QFrame::Sunken);
  linea->setGeometry(6, 150, 438, 2);

  lblDisclaimer = Etiqueta(this, "lblDisclaimer",
                           QStringLiteral("Advertencia: este programa está protegido por las leyes de derechos de "
                                          "autor. Su reproducción o distribución no autorizada está prohibida."),
                           chica, QRect(10, 160, 300, 70));
  lblDisclaimer->setWordWrap(true);

  cmdOK = new QPushButton(QStringLiteral("Aceptar"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setGeometry(330, 162, 110, 28);
  cmdOK->setDefault(true);
  cmdSysInfo = new QPushButton(QStringLiteral("&Información..."), this);
  cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
  cmdSysInfo->setGeometry(330, 200, 110, 28);
  // Without this the button would become the default one on taking focus, and Enter would start
  // the program instead of closing the box.
  cmdSysInfo->setAutoDefault(false);

  connect(cmdOK, &QPushButton::clicked, this, &QDialog::close);  // Esc closes a dialog as well
  connect(cmdSysInfo, &QPushButton::clicked, this, [] { StartSysInfo(); });

  // Load: placement and version; a failure here leaves the window as it is.
  try {
    Utilidades::CentrarFormulario(this, false);
    lblVersion->setText(QStringLiteral("Versión ") + KTStuffContable::gVersion);
  } catch (...) {
    ErrorIgnorado(Q_FUNC_INFO);
  }
}

FrmKT_About* FrmKT_About::Instancia() {
  // The box has no parent, so it lives until it is closed or the registered clean-up deletes it.
  if (!Referencia()) Referencia() = new FrmKT_About;
  return Referencia();
}

bool FrmKT_About::Cargado() { return !Referencia().isNull(); }

QString FrmKT_About::ProgramaInfoSistema() {
  const QString entorno = qEnvironmentVariable("VELMAR_INFO_SISTEMA").trimmed();
  // A non-blank environment value wins and the INI file is not read; a value of blanks counts as
  // none.
  if (!entorno.isEmpty()) return entorno;
  return ArchivosIni::LeerValor(QStringLiteral("KT000p.INI"), QStringLiteral("Programas"),
                                QStringLiteral("InformacionSistema"))
      .trimmed();
}

bool FrmKT_About::StartSysInfo() {
  // Splitting honours double quotes: "C:/Mis Programas/info.exe" /a gives that path as the program
  // and /a as its argument. An empty command gives an empty list and goes straight to the message,
  // which a failed start reaches as well.
  QStringList partes = QProcess::splitCommand(ProgramaInfoSistema());
  if (!partes.isEmpty()) {
    const QString programa = partes.takeFirst();
    if (QProcess::startDetached(programa, partes)) return true;
  }
  MsgBox(QStringLiteral("La información del sistema no está disponible en este momento"), vb::OKOnly);
  return false;
}
