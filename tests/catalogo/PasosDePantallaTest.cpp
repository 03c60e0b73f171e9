// Test kind: screen
// Every screen and dialog of the catalogue, on the demo company: its load called
// KTStuffContable::PrepararFormulario(this), and every control a user reaches has its
// name. Planted screens, each with one of the two steps left out, are named with it.
#include "CatalogoFixture.h"
#include "PasosDePantalla.h"
#include "app/pantallas/KTStuffContablePantallas.h"
#include "platform/toolbar/UtilTav.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

class PasosDePantalla : public CatalogoFixture {};

TEST_F(PasosDePantalla, CadaPantallaSePreparaAlCargarseYNombraCadaControl) {
  QStringList vistas, faltas, sinPlanas;
  Catalogo::Recorrer(QStringLiteral("@DbName=VELMAR;@Usuario=ADMIN;"), [&](const QString& nombre, QWidget* ventana) {
    vistas << nombre;
    faltas << pasos_pantalla::Faltas(nombre, ventana);
    // A toolbar left alone is raised: the check sees it only while flat ones are asked for.
    if (!KTStuffContable::gBarrasPlanas) sinPlanas << nombre;
  });
  EXPECT_TRUE(sinPlanas.isEmpty()) << sinPlanas.join(QLatin1Char(' ')).toStdString();
  for (const char* nombre : {"frm_Velmar", "frm_VelmarP", "frmTA_TITCOPIADORES", "FrmTa_Bienes", "FrmDep"})
    EXPECT_TRUE(vistas.contains(QLatin1String(nombre))) << nombre;
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
}

// A screen as a maintainer might write it: a toolbar, a key box and a button.
enum class Paso { Ninguno, SinPreparar, BotonSinNombre, CajaSinNombre };

class FrmPlantada : public QWidget {
 public:
  explicit FrmPlantada(Paso falta) {
    auto* raiz = new QVBoxLayout(this);
    auto* barra = new UtilTav(this);
    barra->setObjectName(QStringLiteral("UtilTav1"));
    raiz->addWidget(barra);
    auto* caja = new QLineEdit(this);
    if (falta != Paso::CajaSinNombre) caja->setObjectName(QStringLiteral("txtCodigo"));
    raiz->addWidget(caja);
    auto* boton = new QPushButton(QStringLiteral("&Aceptar"), this);
    if (falta != Paso::BotonSinNombre) boton->setObjectName(QStringLiteral("CmdAceptar"));
    raiz->addWidget(boton);
    if (falta != Paso::SinPreparar) KTStuffContable::PrepararFormulario(this);
  }
};

TEST_F(PasosDePantalla, UnaPantallaPlantadaSinPrepararseOConUnControlSinNombreSeNombra) {
  ASSERT_TRUE(KTStuffContable::IniciarSesion(QStringLiteral("@DbName=VELMAR;@Usuario=ADMIN;")));
  const struct {
    Paso falta;
    const char* inicio;  // how its one line begins; none when empty
  } casos[] = {
      {Paso::Ninguno, ""},
      {Paso::SinPreparar, "FrmPlantada: its toolbar UtilTav1 is not drawn as KT000p.INI says, so its load never called "
                          "KTStuffContable::PrepararFormulario(this)"},
      {Paso::BotonSinNombre, "FrmPlantada: a QPushButton (\"&Aceptar\") has no name"},
      {Paso::CajaSinNombre, "FrmPlantada: a QLineEdit (\"\") has no name"},
  };
  // KT000p.INI's default asks for flat toolbars, and a toolbar left alone is raised: it is
  // caught. Asked for raised ones, a toolbar left alone looks as asked.
  for (const bool planas : {true, false}) {
    KTStuffContable::gBarrasPlanas = planas;
    for (const auto& caso : casos) {
      FrmPlantada p(caso.falta);
      p.show();
      QApplication::processEvents();
      const QStringList faltas = pasos_pantalla::Faltas(QStringLiteral("FrmPlantada"), &p);
      if (!*caso.inicio) {
        EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
        continue;
      }
      if (caso.falta == Paso::SinPreparar && !planas) {
        // The toolbar's own look is the one KT000p.INI then asks for: what is left out
        // leaves nothing to see, and nothing is named.
        EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
        continue;
      }
      ASSERT_EQ(faltas.size(), 1) << caso.inicio << "\n" << faltas.join(QLatin1Char('\n')).toStdString();
      EXPECT_TRUE(faltas.first().startsWith(QString::fromUtf8(caso.inicio)) &&
                  faltas.first().contains(QLatin1String("(ARCHITECTURE.md, \"How to add a screen\", step ")))
          << faltas.first().toStdString();
    }
  }
}

}  // namespace
