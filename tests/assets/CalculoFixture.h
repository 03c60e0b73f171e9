// Fixture kind: screen
#pragma once
// The calculation-sheet screen on a copy of the demo company, opened as the program
// opens it (the start-up routine first), with the settings file and the sheet files
// in the case's own folders: KT000p.INI in the program's folder, TEMP a folder of
// its own.
//
//   Ini("[]\nB.U.(TC)=FC\n");   // before the screen opens: set it in AntesDeAbrir
//   ArmarDemo();                // every asset of the demo company, sheet 1 on show
#include "app/KTStuffContable.h"
#include "assets/FrmCalculo_Bienes.h"
#include "assets/RegPlanilla.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Runtime.h"
#include "schema/DemoEmpresa.h"
#include "support/FormularioDemoFixture.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>

// The screen as the program builds it: the start-up routine runs before its load.
class PantallaCalculo : public FrmCalculo_Bienes {
 public:
  PantallaCalculo() : FrmCalculo_Bienes(IniciarSesion()) {}

 private:
  static QWidget* IniciarSesion() {
    EXPECT_TRUE(KTStuffContable::IniciarSesion());
    return nullptr;
  }
};

class CalculoFixture : public FormularioDemoFixture<PantallaCalculo> {
 protected:
  std::unique_ptr<PantallaCalculo> Crear() { return std::make_unique<PantallaCalculo>(); }
  void AntesDeAbrir() override {
    temp_.reset();  // puts back what was there before the fixture's own
    temp_ = std::make_unique<VariableDeEntorno>("TEMP", temporales.path().toLocal8Bit());
    vbrt::SetRegionalSeparators(QLatin1Char('.'), QLatin1Char(','));
  }

  static QString Empresa() { return QString::fromUtf8(DemoEmpresa::kNombreEmpresa); }
  QString RutaIni() const { return carpeta_ + QStringLiteral("KT000p.INI"); }
  void Ini(const QByteArray& contenido) {
    QFile f(RutaIni());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenido);
  }
  QByteArray LeerIni() const {
    QFile f(RutaIni());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QLineEdit* Campo(int i) { return frm_->txtFields[i]; }
  QTableWidget* Grilla() { return frm_->MSFlexGrid1; }
  QString Celda(int fila, int columna) {
    const QTableWidgetItem* item = Grilla()->item(fila, columna);
    return item ? item->text() : QString();
  }
  int UltimaFila() { return Grilla()->rowCount() - 1; }

  // Every asset account of the demo company, the sheets built.
  void ArmarDemo() {
    Campo(0)->setText(QString::fromLatin1(DemoEmpresa::cuentas::Rodados));
    Campo(2)->setText(QString::fromLatin1(DemoEmpresa::cuentas::Muebles));
    frm_->ArmarPlanillas();
    EXPECT_TRUE(mensajes_.shown.isEmpty()) << Textos().join('|').toStdString();
    mensajes_.shown.clear();
  }

  void Configuracion(const QString& clave, const QString& valor) {
    gDB().gCnn.Execute(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = ? WHERE CLAVE = ?"),
                       {Variant(valor), Variant(clave)});
  }

  QTemporaryDir temporales;
};
