// Screen set-up, the skin of the suite, and documents opened with the desktop.
#include "app/pantallas/KTStuffContablePantallas.h"
#include "app/KTStuffContable.h"
#include "app/KTStuffContableInterno.h"

#include "app/pantallas/SkinFramework.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/util/ArchivosIni.h"
#include "platform/ui/EntornoUi.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Runtime.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QIcon>
#include <QWidget>

namespace KTStuffContable {

using namespace interno;

// --- Screen set-up and skin -----------------------------------------------------------------------------
void PrepararFormulario(QWidget* formulario) {
  // A null form is accepted and nothing is done.
  if (!formulario) return;
  const auto callado = [](const std::function<void()>& paso) { Callado(Q_FUNC_INFO, paso); };
  callado([&] {
    const QString icono = ArchivosIni::LeerValor(QStringLiteral("KT000p.INI"), QStringLiteral("Iconos"),
                                                 QStringLiteral("IconoDelSistema"),
                                                 QStringLiteral("ICONTAV"));
    // The program's resources hold no icon of that name unless one was added; a
    // missing icon leaves the screen's own.
    for (const QString& ruta : {QStringLiteral(":/") + icono, QStringLiteral(":/icons/") + icono}) {
      // The first path that exists wins, so an icon at the resource root takes precedence over one
      // of the same name under icons.
      if (QFile::exists(ruta)) {
        formulario->setWindowIcon(QIcon(ruta));
        break;
      }
    }
  });
  const QString tipo = QString::fromLatin1(formulario->metaObject()->className());
  // The main window is recognised by class or object name, in any case. It gets the icon but none
  // of the steps below.
  if (tipo.compare(QStringLiteral("FRMMDI"), Qt::CaseInsensitive) == 0 ||
      formulario->objectName().compare(QStringLiteral("FRMMDI"), Qt::CaseInsensitive) == 0)
    return;
  callado([&] { Entorno::AjustarFormulario(formulario); });
  for (const char* nombre : {"UtilTav1", "TBarRep1", "Util0011"}) {
    callado([&] {
      // A screen may lack any of these bars; the return leaves only this step and the loop goes on
      // with the next name.
      QObject* barra = formulario->findChild<QObject*>(QString::fromLatin1(nombre));
      if (!barra) return;
      if (auto* tav = qobject_cast<UtilTav*>(barra))
        tav->SetStyleBar(gBarrasPlanas);
      else
        barra->setProperty("StyleBar", gBarrasPlanas);
    });
  }
  // Pending events are handled before returning, so handlers of other windows may run during this
  // call.
  callado([] { QCoreApplication::processEvents(); });
}

ArchivoSkin SkinDeEstilo(int estilo) {
  switch (estilo) {
    case 1: return {QStringLiteral("Styles/Vista.cjstyles"), QString()};
    case 2: return {QStringLiteral("Styles/WinXP.Luna.cjstyles"), QString()};
    case 3: return {QStringLiteral("Styles/WinXP.Royale.cjstyles"), QString()};
    case 4: return {QStringLiteral("Styles/iTunes"), QStringLiteral("Normalitunes.ini")};
    // Zero and any number outside 1 to 4 end here.
    default: return {QStringLiteral("Styles/Office2007.cjstyles"), QString()};
  }
}

void AplicarSkin(QWidget* formulario) {
  if (!formulario) return;
  // The style is stored per Windows user: ana reads section ANAStyles. Without a value the default
  // "1" selects the Vista file.
  const QString seccion = Entorno::UsuarioWindows().toUpper() + QStringLiteral("Styles");
  const QString valor = ArchivosIni::LeerValor(QStringLiteral("kt000pr.ini"), seccion,
                                               QStringLiteral("Styles"), QStringLiteral("1"));
  double numero = vbrt::Val(valor);
  // The range is checked before the conversion to a 16-bit integer, which could not hold the
  // number: 40000 becomes 0 and so selects the Office2007 file.
  if (numero > 32767 || numero < -32768) numero = 0;
  gEstiloSkin = vbrt::CInt(numero);
  const ArchivoSkin skin = SkinDeEstilo(gEstiloSkin);
  SkinFramework* control = formulario->findChild<SkinFramework*>(QStringLiteral("SkinFramework1"));
  // A control already on the form is reused; a new one is created with the form as its parent.
  if (!control) control = new SkinFramework(formulario);
  // The two parts are joined without a separator, so the folder has to end in one.
  control->LoadSkin(CarpetaPrograma() + skin.Archivo, skin.Ajustes);
  control->ApplyWindow(formulario);
  // Adds the lowest bit and keeps the other options: 4 becomes 5.
  control->SetApplyOptions(control->ApplyOptions() | 1);
}

void CerrarConElPrograma(QWidget& pantalla, QCloseEvent* event, bool preguntar, const QString& pregunta,
                         const QString& titulo) {
  // No is the default button, so pressing Enter by habit keeps the screen open. With preguntar
  // false no question appears and closing proceeds.
  if (preguntar && MsgBox(pregunta, vb::YesNo | vb::Exclamation | vb::DefaultButton2, titulo) != vb::Yes) {
    event->ignore();
    return;
  }
  event->accept();
  // The screen is hidden before the program ends, so it is not left visible meanwhile.
  pantalla.hide();
  TerminarPrograma();
}

void AbrirDocumento(const QString& ruta, bool minimizado) {
  // The opener takes a file name, not a command line: a path with blanks needs no
  // quotes, and the quotes of a path that comes already quoted are not part of it.
  QString archivo = ruta;
  // The length check keeps a lone quote from counting as both the opening and the closing one.
  // "C:/a b.txt" in quotes becomes C:/a b.txt.
  if (archivo.size() >= 2 && archivo.startsWith(QLatin1Char('"')) && archivo.endsWith(QLatin1Char('"')))
    archivo = archivo.mid(1, archivo.size() - 2);
  Entorno::AbrirConPrograma(nullptr, QString(), archivo, QString(), QString(), minimizado ? 6 : 0);
}

}  // namespace KTStuffContable
