/*
 * Builds the banner with fixed positions over a gradient and manages its single shared instance.
 * Instancia creates it on demand; Descargar, a click or a key all end in Cerrar, which forgets the
 * shared pointer, hides the window and leaves its deletion to the event loop. A later Instancia
 * therefore builds a new banner.
 */
#include "app/pantallas/Frm_Splash.h"

#include "app/KTStuffContable.h"
#include "platform/ui/Degradado.h"
#include "platform/ui/UtilidadesUi.h"
#include "platform/util/EstadoPrograma.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QStyle>

namespace {
// Guarded pointer to the shared banner; it turns null by itself if the window is deleted
// elsewhere. The clean-up is registered once, on first use, and does nothing when no banner
// exists.
QPointer<Frm_Splash>& Referencia() {
  static QPointer<Frm_Splash> splash;
  static const bool unido = EstadoPrograma::Unir([] { delete splash.data(); });
  (void)unido;
  return splash;
}

QLabel* Etiqueta(QWidget* padre, const char* nombre, const QString& texto, const QFont& letra,
                 const QRect& lugar, bool esTitulo = false) {
  auto* l = new QLabel(texto, padre);
  l->setObjectName(QString::fromLatin1(nombre));
  l->setFont(letra);
  l->setGeometry(lugar);
  // The titles stand on the pale end of the gradient: white there could not be read,
  // so they take the gradient's own deep blue, with a light halo where it turns blue.
  if (esTitulo) {
    l->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128);"));
    // The effect belongs to the label once set, so it needs no deletion of its own.
    auto* halo = new QGraphicsDropShadowEffect(l);
    halo->setColor(QColor(255, 255, 255, 200));
    halo->setOffset(1, 1);
    halo->setBlurRadius(3);
    l->setGraphicsEffect(halo);
  }
  l->setAttribute(Qt::WA_TransparentForMouseEvents);  // a click anywhere reaches the window
  return l;
}
}  // namespace

Frm_Splash::Frm_Splash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::CustomizeWindowHint | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("Frm_Splash"));
  setFixedSize(496, 205);

  QFont titulo(QStringLiteral("Times New Roman"), 18, QFont::Bold, true);
  QFont compania(QStringLiteral("MS Sans Serif"), 18, QFont::Bold);
  QFont version(QStringLiteral("Arial"), 12, QFont::Bold);
  QFont chica(QStringLiteral("Arial"));
  chica.setPointSizeF(8.25);

  lblProducto = Etiqueta(this, "lblProducto", QStringLiteral("Ivra Gestión Contable - Velmar"), titulo,
                         QRect(16, 10, 464, 36), true);
  imgLogo = Etiqueta(this, "imgLogo", QString(), chica, QRect(16, 110, 80, 80));
  imgLogo->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(80, 80));
  imgLogo->setScaledContents(true);
  lblCompania = Etiqueta(this, "lblCompania", QStringLiteral("Ivrasol"), compania, QRect(110, 56, 370, 34), true);
  lblVersion = Etiqueta(this, "lblVersion", QString(), version, QRect(240, 96, 240, 24));
  lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblLetraChica1 = Etiqueta(this, "lblLetraChica1", QStringLiteral("Movimiento de fondos mes a mes"), chica,
                            QRect(110, 128, 370, 16));
  lblLetraChica2 = Etiqueta(this, "lblLetraChica2", QStringLiteral("Sistema de gestión contable"), chica,
                            QRect(110, 146, 370, 16));
  lblAdvertencia = Etiqueta(this, "lblAdvertencia",
                            QStringLiteral("Aviso legal y derechos: vea «Acerca de Ivra Gestión Contable»."),
                            chica, QRect(110, 176, 370, 16));

  // Load: version, gradient, paint.
  lblVersion->setText(QStringLiteral("Versión ") + KTStuffContable::gVersion);
  // The label shrinks to its text and is then moved so that its right edge stays at 480, in line
  // with the titles. A width of 120 puts it at x = 360.
  lblVersion->adjustSize();
  lblVersion->move(480 - lblVersion->width(), lblVersion->y());
  // Degradado receives the window, colours and direction in separate calls, and Pintar takes no
  // arguments, so it has to come after them.
  Degradado::SetFormulario(this);
  Degradado::SetColorHasta(QColor(0, 0, 255));
  Degradado::SetColorDesde(QColor(255, 240, 240));
  Degradado::SetDireccion(0);
  Degradado::Pintar();  // the gradient stays in the palette and is drawn on every paint
  Utilidades::CentrarFormulario(this, false);
}

Frm_Splash* Frm_Splash::Instancia() {
  if (!Referencia()) Referencia() = new Frm_Splash;
  return Referencia();
}

bool Frm_Splash::Cargado() { return !Referencia().isNull(); }

void Frm_Splash::Descargar() {
  // Reads the reference directly instead of calling Instancia, which would build a banner just to
  // take it down.
  if (Frm_Splash* splash = Referencia()) splash->Cerrar();
}

void Frm_Splash::Cerrar() {
  // The reference is cleared first because deleteLater only schedules the deletion; until then
  // Instancia would hand out a window about to disappear. The comparison protects the shared
  // banner when another instance, built through the public constructor, closes itself.
  if (Referencia() == this) Referencia() = nullptr;
  hide();
  // Cerrar runs inside this window's own mouse and key handlers, so deleting it directly would
  // destroy the object while its event is still being handled.
  deleteLater();
}

void Frm_Splash::mousePressEvent(QMouseEvent*) { Cerrar(); }

void Frm_Splash::keyPressEvent(QKeyEvent*) { Cerrar(); }
